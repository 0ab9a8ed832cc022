// Hostile files and directories through the core readers: each ends in the
// reader's own result, never a crash or a hang, and no file changes that
// should not.
#include "favorites/favorites_file.h"
#include "fixtures/game_helper.h"
#include "fixtures/hostile_support.h"
#include "fixtures/name_list_support.h"
#include "launch/command_line.h"
#include "launch/process_start.h"
#include "mods/mod_scan.h"
#include "presets/preset_file.h"
#include "presets/preset_list.h"
#include "storage/quoted_lines.h"
#include "storage/settings_files.h"
#include "storage/text_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace morvane {
namespace {

#ifndef _WIN32

using test::garbage;
using test::kNine;
using test::presetWith;
using test::TempDir;
using test::writeBytes;
using V = std::vector<std::string>;

// Two header lines that match the "1.0" which load() passes on, each ended by CR LF, so a row can
// append a broken value part straight after them.
const std::string kHead = "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n";

// Outcome and values are kept side by side because a load can hand over values and still fail;
// rows check how far it got.
struct Loaded {
    PresetLoad outcome;
    V values;
};

// Loads a preset and collects every value the reader hands over, in the order it arrives. The
// callback accepts everything by returning true, so a Failed outcome never comes from the test's
// side.
Loaded load(const std::string& path) {
    Loaded out;
    out.outcome =
        loadPreset(path, "1.0", [&](PresetField f, const std::string& text, CheckState n) {
            // A check field carries its state in n rather than in text, so it is stored as the
            // decimal number of that state. All values are then strings and compare directly with
            // kNine.
            out.values.push_back(isCheckField(f) ? std::to_string(checkNumber(n)) : text);
            return true;
        });
    return out;
}

// One hostile case. setUp builds the files in a fresh directory, check runs the readers on them,
// and the test body compares the directory before and after check.
struct Row {
    // Becomes the last part of the GoogleTest name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    const char* what;
    std::function<void(const TempDir& dir)> setUp;
    std::function<void(const TempDir& dir)> check;
    std::vector<std::string> mayChange; // names under the directory, each checked by the row
    // Set for rows that depend on permission bits, which do not hold root back. A row that leaves
    // it out gets false.
    bool unprivileged = false;
};

// Rows share nothing, as each runs in its own TempDir. An empty mayChange list also claims that
// the readers, and any append that is refused, leave the whole directory as setUp made it.
const Row kRows[] = {
    {"FilesFarPastTheirCaps",
     "files far past their caps",
     [](const TempDir& d) {
         V values = kNine;
         // 100u << 20 is 104,857,600 characters in a single value; the other eight stay ordinary,
         // so size alone has to make this load fail.
         values[3] = std::string(100u << 20, 'a');
         writeBytes(d / "big.lpr", presetWith(values));
         // A little past each cap: a far larger sparse file takes real room
         // where the file system reserves it (NTFS).
         for (const char* name : {"exepath.set", "other.set"}) {
             writeBytes(d / name, "");
             // Growing the empty file fills it with zero bytes up to 4096 past the cap, without
             // the test writing them out.
             std::filesystem::resize_file(d / name, kValueFileCap + 4096);
         }
         writeBytes(d / "favorites.lst", "");
         std::filesystem::resize_file(d / "favorites.lst", kFavoritesCap + 4096);
     },
     [](const TempDir& d) {
         const Loaded got = load(d / "big.lpr");
         EXPECT_EQ(got.outcome, PresetLoad::Failed);
         EXPECT_EQ(got.values, V{}) << "refused before any value";
         EXPECT_THROW(readExePath(d.str()), FileError);
         EXPECT_THROW(readOtherSettings(d.str()), FileError);
         // Read up to the cap: NUL bytes with no line end are one entry.
         const auto favorites = readFavorites(d.str());
         // An ASSERT, because the next line indexes the first entry and must not run on an empty
         // list.
         ASSERT_EQ(favorites.size(), 1u);
         EXPECT_EQ(favorites[0].size(), kFavoritesCap);
         // Reading copes with an oversized favourites file by stopping at the cap, but appending
         // has to refuse. The unchanged snapshot then shows that the refusal did not cut the file
         // down.
         EXPECT_THROW(appendFavorite(d.str(), "x"), FileError);
     },
     {}},
    {"BinaryGarbage",
     "binary garbage",
     [](const TempDir& d) {
         for (const char* name : {"g.lpr", "favorites.lst", "other.set", "exepath.set"})
             writeBytes(d / name, garbage(1 << 20, 7));
     },
     [](const TempDir& d) {
         EXPECT_EQ(load(d / "g.lpr").outcome, PresetLoad::BadHeader);
         const auto favorites = readFavorites(d.str());
         EXPECT_FALSE(favorites.empty());
         // Parsing the same bytes from memory must give the same entries as reading them from the
         // file.
         EXPECT_EQ(favoritesFromText(garbage(1 << 20, 7)), favorites);
         const auto settings = readOtherSettings(d.str());
         EXPECT_FALSE(settings.closeAfterStart.has_value());
         EXPECT_EQ(readExePath(d.str()), garbage(1 << 20, 7));
         // Listing goes by name and not by content: g.lpr is listed although loading it ends in
         // BadHeader.
         EXPECT_EQ(listPresets(d.str()), V{"g.lpr"});
     },
     {}},
    {"NulBytes",
     "NUL bytes",
     [](const TempDir& d) {
         writeBytes(d / "header.lpr", std::string("\"Morvane\0Launcher Profile\"\r\n\"1.0\"", 34));
         V values = kNine;
         // The explicit length is needed because a string built from a plain literal stops at the
         // first NUL. Here "my", the NUL and "mod" make 2 + 1 + 3 = 6; without the 6 the value
         // would be just "my".
         values[0] = std::string("my\0mod", 6);
         values[8] = std::string("\0", 1);
         writeBytes(d / "values.lpr", presetWith(values));
         writeBytes(d / "favorites.lst", std::string("\"a\0b\"\r\n\"\0\"", 11));
         writeBytes(d / "exepath.set", std::string("/games/\0morvane", 15));
     },
     [](const TempDir& d) {
         EXPECT_EQ(load(d / "header.lpr").outcome, PresetLoad::BadHeader);
         const Loaded got = load(d / "values.lpr");
         EXPECT_EQ(got.outcome, PresetLoad::Loaded);
         ASSERT_EQ(got.values.size(), 9u);
         EXPECT_EQ(got.values[0], std::string("my\0mod", 6));
         EXPECT_EQ(got.values[8], std::string("\0", 1));
         EXPECT_EQ(readFavorites(d.str()), (V{std::string("a\0b", 3), std::string("\0", 1)}));
         EXPECT_EQ(readExePath(d.str()), std::string("/games/\0morvane", 15));
     },
     {}},
    {"AQuoteNeverClosed",
     "a quote never closed",
     [](const TempDir& d) {
         writeBytes(d / "middle.lpr", kHead + "\"my mod\r\n1\r\n0");
         // Cuts the final byte off an otherwise good preset. The load must still succeed with all
         // nine values unchanged.
         writeBytes(d / "last.lpr", presetWith(kNine).substr(0, presetWith(kNine).size() - 1));
         writeBytes(d / "favorites.lst", "\"a\"\r\n\"b, c\r\n");
         writeBytes(d / "other.set", "\"1\"\r\n\"/games");
     },
     [](const TempDir& d) {
         // The quote runs to the end of the file, so the mod takes the rest.
         const Loaded middle = load(d / "middle.lpr");
         EXPECT_EQ(middle.outcome, PresetLoad::Failed);
         // The one value is handed over before the load fails, since nothing is left in the file
         // for the other eight.
         EXPECT_EQ(middle.values, V{"my mod\r\n1\r\n0"});
         const Loaded last = load(d / "last.lpr");
         EXPECT_EQ(last.outcome, PresetLoad::Loaded);
         EXPECT_EQ(last.values, kNine);
         // A favourites file cut inside an entry gives the entries before it.
         EXPECT_EQ(readFavorites(d.str()), V{"a"});
         const auto settings = readOtherSettings(d.str());
         EXPECT_EQ(settings.closeAfterStart, true);
         // Unlike the favourites, the settings keep a value whose quote is still open at the end
         // of the file. The third line is absent, so the preset directory comes back empty.
         EXPECT_EQ(settings.gameDirectory, "/games");
         EXPECT_EQ(settings.presetDirectory, "");
     },
     {}},
    {"CrWithoutLf",
     "CR without LF",
     [](const TempDir& d) {
         writeBytes(d / "cr.lpr", presetWith(kNine, "\r"));
         writeBytes(d / "favorites.lst", "\"a\"\r\"b\"\r");
         writeBytes(d / "other.set", "\"0\"\r\"/g/\"\r\"/p\"");
     },
     [](const TempDir& d) {
         EXPECT_EQ(load(d / "cr.lpr").values, kNine);
         EXPECT_EQ(readFavorites(d.str()), (V{"a", "b"}));
         // The third value is the telling one: it comes out right only if both lone CRs before it
         // ended a line.
         EXPECT_EQ(readOtherSettings(d.str()).presetDirectory, "/p");
     },
     {}},
    {"LfWithoutCr",
     "LF without CR",
     [](const TempDir& d) {
         writeBytes(d / "lf.lpr", presetWith(kNine, "\n"));
         // The doubled LF makes a blank line between the entries, which must not turn into an
         // empty favourite.
         writeBytes(d / "favorites.lst", "\"a\"\n\n\"b\"\n");
         writeBytes(d / "other.set", "\"1\"\n\"/g/\"\n\"/p\"\n");
     },
     [](const TempDir& d) {
         EXPECT_EQ(load(d / "lf.lpr").values, kNine);
         EXPECT_EQ(readFavorites(d.str()), (V{"a", "b"}));
         EXPECT_EQ(readOtherSettings(d.str()).gameDirectory, "/g/");
     },
     {}},
    {"ALineOfAMillionCharacters",
     "a line of a million characters",
     [](const TempDir& d) {
         V values = kNine;
         values[0] = std::string(1000000, 'M');
         writeBytes(d / "long.lpr", presetWith(values));
         writeBytes(d / "favorites.lst", std::string(1000000, 's'));
         // A path made of blanks only; the check expects its full length back, so the reader must
         // not trim it.
         writeBytes(d / "exepath.set", std::string(1000000, ' '));
     },
     [](const TempDir& d) {
         const Loaded got = load(d / "long.lpr");
         EXPECT_EQ(got.outcome, PresetLoad::Loaded);
         EXPECT_EQ(got.values.at(0).size(), 1000000u);
         EXPECT_EQ(readFavorites(d.str()), V{std::string(1000000, 's')});
         EXPECT_EQ(readExePath(d.str()).size(), 1000000u);
     },
     {}},
    {"InvalidUtf8",
     "invalid UTF-8",
     [](const TempDir& d) {
         V values = kNine;
         values[0] = "\xff\xfe mod";
         // Three kinds of malformed UTF-8: a lead byte without its continuation, an overlong form
         // and an encoded surrogate. The reader has to pass the bytes through, neither repairing
         // nor rejecting them.
         values[3] = "\xc3\x28 \xc0\xaf \xed\xa0\x80";
         writeBytes(d / "\xff\xfe.lpr", presetWith(values));
         // A three-byte sequence cut after two bytes, then a continuation byte on its own.
         writeBytes(d / "favorites.lst", "\"\xe2\x82\"\r\n\"\x80\"");
     },
     [](const TempDir& d) {
         EXPECT_EQ(listPresets(d.str()), V{"\xff\xfe.lpr"});
         const Loaded got = load(d / "\xff\xfe.lpr");
         EXPECT_EQ(got.outcome, PresetLoad::Loaded);
         ASSERT_EQ(got.values.size(), 9u);
         EXPECT_EQ(got.values[0], "\xff\xfe mod");
         EXPECT_EQ(got.values[3], "\xc3\x28 \xc0\xaf \xed\xa0\x80");
         EXPECT_EQ(readFavorites(d.str()), (V{"\xe2\x82", "\x80"}));
     },
     {}},
    {"AFavouritesFileOfAMillionEntries",
     "a favourites file of a million entries",
     [](const TempDir& d) {
         V entries;
         for (int i = 0; i < 1000000; ++i)
             entries.push_back("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256));
         writeBytes(d / "favorites.lst", quotedLines(entries));
     },
     [](const TempDir& d) {
         const std::string before = test::readBytes(d / "favorites.lst");
         const auto entries = readFavorites(d.str());
         ASSERT_EQ(entries.size(), 1000000u);
         // The last index is 999999: 999999 / 256 is 3906 and the remainder is 63. The entries
         // only need to be distinct, not valid addresses.
         EXPECT_EQ(entries.back(), "10.0.3906.63");
         appendFavorite(d.str(), "new server");
         // The file has no line end after its last entry, so the append has to write CR LF first.
         // Everything already there stays byte for byte.
         EXPECT_EQ(test::readBytes(d / "favorites.lst"), before + "\r\n\"new server\"");
     },
     {"favorites.lst"}},
    {"AGameDirectoryWithSymlinkLoops",
     "a game directory with symlink loops",
     [](const TempDir& d) {
         writeBytes(d / "game/mod/a.pk4", "x");
         // Leads back to its own parent, so a scan that followed links downwards without limit
         // would never finish.
         std::filesystem::create_directory_symlink(d.path() / "game", d.path() / "game/loop");
         std::filesystem::create_directory_symlink("self", d.path() / "game/self");
         std::filesystem::create_symlink("pong", d.path() / "game/ping");
         std::filesystem::create_symlink("ping", d.path() / "game/pong");
         // Resolves to ping, then pong, then ping again, so it has a preset's name but never
         // reaches a file.
         std::filesystem::create_symlink("ping", d.path() / "game/ping.lpr");
         std::filesystem::create_directory_symlink(d.path() / "game/loop/loop/mod",
                                                   d.path() / "game/deep");
     },
     [](const TempDir& d) {
         // deep resolves through loop twice and ends at game/mod, so it counts as a mod under the
         // link's own name. loop, self, ping and pong must be left out without ending the scan.
         EXPECT_EQ(findMods(d / "game/"), (V{"deep", "mod"}));
         EXPECT_EQ(listPresets(d / "game"), V{}) << "a link that leads nowhere is no preset";
         EXPECT_EQ(load(d / "game/ping.lpr").outcome, PresetLoad::Failed);
     },
     {}},
    {"AnUnlistableSubDirectory",
     "an unlistable sub-directory",
     [](const TempDir& d) {
         writeBytes(d / "game/mod/a.pk4", "x");
         writeBytes(d / "game/locked/b.pk4", "x");
         writeBytes(d / "game/locked/p.lpr", presetWith(kNine));
         // The check runs as a user without privileges, who must be able to enter the temporary
         // directory itself. Only locked is closed, and that comes last because files are first
         // written into it.
         std::filesystem::permissions(d.path(), std::filesystem::perms(0755));
         ::chmod((d / "game/locked").c_str(), 0);
     },
     [](const TempDir& d) {
         EXPECT_EQ(findMods(d / "game/"), V{"mod"});
         // nullopt means the directory could not be listed, which differs from the empty list
         // given for a directory without presets.
         EXPECT_EQ(listPresets(d / "game/locked"), std::nullopt);
         EXPECT_EQ(load(d / "game/locked/p.lpr").outcome, PresetLoad::Failed);
     },
     {},
     true},
    {"NamesWithBlanksQuotesAndShellCharacters",
     "names with blanks, quotes and shell characters",
     [](const TempDir& d) {
         // If any of these names reached a shell, touch M would create a file named M in the
         // working directory, and the test looks for that file afterwards.
         for (const char* mod : {"my mod", "it's \"q\"", "$(touch M)", "; | & `x` *"})
             writeBytes(d / (std::string("game \"Gold\" $(touch M) ;/") + mod + "/a.pk4"), "x");
         writeBytes(d / "it's \"q\" $(touch M) ;.lpr", presetWith(kNine));
         writeBytes(d / "a b | c.lpr", presetWith(kNine));
         test::installGame(d / "My \"Games\" $(touch M) ;/morvane");
     },
     [](const TempDir& d) {
         EXPECT_EQ(findMods(d / "game \"Gold\" $(touch M) ;/"),
                   (V{"$(touch M)", "; | & `x` *", "it's \"q\"", "my mod"}));
         EXPECT_EQ(listPresets(d.str()), (V{"a b | c.lpr", "it's \"q\" $(touch M) ;.lpr"}));
         EXPECT_EQ(load(d / "it's \"q\" $(touch M) ;.lpr").values, kNine);

         test::GameRecorder recorder;
         LaunchOptions o;
         // The program path holds blanks, quotes and shell characters too, and must still reach
         // the start as one path.
         o.exePath = d / "My \"Games\" $(touch M) ;/morvane";
         o.mod = "$(touch M)";
         o.additional = "; touch M | `touch M`";
         o.server = "a&&b";
         startDetached(buildCommandLine(o));
         const auto runs = recorder.wait(1);
         ASSERT_EQ(runs.size(), 1u);
         // Values are split at blanks and nothing else is interpreted: the mod "$(touch M)"
         // arrives as two arguments, the additional text as six, and "a&&b" stays whole. The +seta
         // entries come from options left at their defaults.
         EXPECT_EQ(runs[0].args, (V{"+set",        "fs_game",
                                    "$(touch",     "M)",
                                    "+seta",       "r_fullscreen",
                                    "1",           "+vid_restart",
                                    "+seta",       "net_allowCheats",
                                    "1",           ";",
                                    "touch",       "M",
                                    "|",           "`touch",
                                    "M`",          "+seta",
                                    "g_skipIntro", "1",
                                    "+connect",    "a&&b"}));
         EXPECT_FALSE(test::exists("M"));
     },
     {}},
    {"ANamedPipeOrAnEndlessOneInAFilesPlace",
     "a named pipe or an endless one in a file's place",
     [](const TempDir& d) {
         // A blocking open of a pipe for reading waits until someone opens it for writing. Nothing
         // writes to the first three, so a reader that opens them plainly would hang.
         for (const char* name : {"exepath.set", "favorites.lst", "fifo.lpr", "endless"})
             ASSERT_EQ(::mkfifo((d / name).c_str(), 0644), 0);
         // A relative link target is resolved from the link's own directory, so this reaches the
         // endless pipe beside it.
         std::filesystem::create_symlink("endless", d.path() / "other.set");
         std::filesystem::create_symlink(d / "endless", d.path() / "zero.lpr");
     },
     [](const TempDir& d) {
         // Stays in scope for the whole check, so that both links to the pipe have it at their end
         // while the readers run.
         const test::EndlessPipe endless(d / "endless");
         EXPECT_THROW(readExePath(d.str()), FileError);
         EXPECT_EQ(readFavorites(d.str()), V{});
         // The read above gives an empty list for the pipe, but an append must report the failure
         // instead of treating the file as empty.
         EXPECT_THROW(appendFavorite(d.str(), "x"), FileError);
         EXPECT_THROW(readOtherSettings(d.str()), FileError) << "not taken for a missing file";
         EXPECT_EQ(load(d / "fifo.lpr").outcome, PresetLoad::Failed);
         EXPECT_EQ(load(d / "zero.lpr").outcome, PresetLoad::Failed);
         EXPECT_EQ(listPresets(d.str()), V{}) << "only regular files are presets";
     },
     {}},
};

// GoogleTest finds this through the namespace of Row and uses it in messages; otherwise it would
// print the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class HostileInput : public ::testing::TestWithParam<Row> {};

// Setup comes before the first snapshot, so only changes made while check runs count.
TEST_P(HostileInput, CoreReadersEndInTheirOwnResult) {
    const Row& row = GetParam();
    TempDir dir;
    row.setUp(dir);
    auto before = test::snapshot(dir.path());
    {
        // Covers the check alone: the block ends the guard before the second snapshot is taken. A
        // reader that blocks is then reported under the row's description.
        test::HangGuard guard(row.what, 60);
        if (row.unprivileged) {
            // Any result other than Passed fails the row.
            EXPECT_EQ(test::runUnprivileged([&] { row.check(dir); }), test::Unprivileged::Passed);
        } else {
            row.check(dir);
        }
    }
    auto after = test::snapshot(dir.path());
    // Names are taken out of both snapshots, so a permitted file may differ while everything else
    // must still match.
    for (const auto& name : row.mayChange) {
        before.erase(name);
        after.erase(name);
    }
    EXPECT_EQ(before, after) << "a file changed that should not";
    // The path is relative, so this looks in the working directory, outside the snapshots. It is
    // checked for every row, not just the one with shell characters.
    EXPECT_FALSE(test::exists("M")) << "a shell ran";
}

// The generator uses the row's name in place of an index, so a single case can be picked with a
// filter on that name.
INSTANTIATE_TEST_SUITE_P(Core, HostileInput, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

#endif

} // namespace
} // namespace morvane
