// Hostile files through the main window's handlers: each ends in the
// launcher's own message or result, never a crash or a hang, and no file
// changes that should not.
#include "favorites/favorites_file.h"
#include "fixtures/game_helper.h"
#include "fixtures/hostile_support.h"
#include "fixtures/name_list_support.h"
#include "fixtures/ui_fixture.h"
#include "forms/file_list.h"
#include "forms/text_conversion.h"
#include "info/readme_viewer.h"
#include "install/game_directory_window.h"
#include "storage/quoted_lines.h"

#include <QAbstractButton>

namespace morvane::test {
namespace {

using HostileWindowTest = WindowTest;
using V = std::vector<std::string>;

// Copies kNine and swaps one value, so a row damages just the field it is about. Index 0 ends up
// in Combo1 and index 3 in Text2; the index is not range-checked.
V nineWith(std::size_t index, std::string value) {
    V values = kNine;
    values[index] = std::move(value);
    return values;
}

// The two refusals differ in what was wrong: kBadHeader answers a file whose first lines are not
// the expected ones, kFailed one that was refused for its size or went wrong among its values.
const QString kBadHeader = QStringLiteral("Invalid or corrupted preset file!");
const QString kFailed = QStringLiteral("Error while loading preset!");

// Declared ahead because the two types need each other: a row's check takes the fixture, and the
// fixture is parameterised on the row.
class HostilePresetTest;

// One row of the table. The name becomes part of the gtest test name, so it must be unique and
// made of letters, digits and underscores. Both function pointers take lambdas without captures,
// so a row cannot carry state of its own.
struct HostilePreset {
    const char* name;
    const char* what;
    std::string (*bytes)(); // made when the row runs: some are large
    QString message;        // empty: loaded without a message
    void (*check)(const HostilePresetTest& t);
};

// The using lines make these accessors public, because the checks in the table are plain functions
// outside the class. They get a const fixture and so can look at the controls through const
// accessors alone.
class HostilePresetTest : public WindowTest, public ::testing::WithParamInterface<HostilePreset> {
  public:
    using WindowTest::check;
    using WindowTest::combo;
    using WindowTest::text;
};

// gtest finds this by argument-dependent lookup; without it a failing row would be printed as raw
// bytes.
void PrintTo(const HostilePreset& row, std::ostream* out) {
    *out << row.name;
}

// Must stay below kBadHeader and kFailed: the rows copy those strings during static
// initialisation, which runs in order of definition within a file.
const HostilePreset kHostilePresets[] = {
    {"A100MbPresetFile", "a 100 MB preset file",
     [] { return presetWith(nineWith(3, std::string(100u << 20, 'a'))); }, kFailed,
     [](const HostilePresetTest& t) {
         // Past its cap the file is refused whole, before any value.
         EXPECT_EQ(t.text("Text2")->text(), "");
         EXPECT_EQ(t.combo("Combo1")->currentText(), "");
     }},
    {"BinaryGarbage", "binary garbage", [] { return garbage(1 << 20, 3); }, kBadHeader,
     [](const HostilePresetTest& t) { EXPECT_EQ(t.text("Text2")->text(), ""); }},
    {"NulBytesInTheHeader", "NUL bytes in the header",
     [] { return std::string("\"Morvane\0Launcher Profile\"\r\n\"1.0\"", 34); }, kBadHeader,
     [](const HostilePresetTest&) {}},
    {"NulBytesInAValue",
     "NUL bytes in a value",
     [] { return presetWith(nineWith(3, std::string("+a\0b", 4))); },
     {},
     [](const HostilePresetTest& t) {
         // The length is given because a plain C string would end at the NUL and compare just
         // "+a".
         EXPECT_EQ(t.text("Text2")->text(), QString::fromLatin1("+a\0b", 4));
     }},
    {"AQuoteNeverClosed", "a quote never closed",
     [] { return std::string("\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"my mod\r\n1\r\n0"); },
     kFailed,
     [](const HostilePresetTest& t) {
         // The open quote swallows the line breaks and the values after them, so only the start of
         // the text is compared. Combo1 is filled before the load gives up; what was read up to
         // then is not rolled back.
         EXPECT_TRUE(t.combo("Combo1")->currentText().startsWith("my mod"));
         EXPECT_EQ(t.check("Check1")->checkState(), Qt::Unchecked) << "not read";
     }},
    {"CrWithoutLf",
     "CR without LF",
     [] { return presetWith(kNine, "\r"); },
     {},
     [](const HostilePresetTest& t) {
         EXPECT_EQ(t.check("Check1")->checkState(), Qt::Checked);
         EXPECT_EQ(t.combo("Combo2")->currentText(), "srv");
     }},
    {"LfWithoutCr",
     "LF without CR",
     [] { return presetWith(kNine, "\n"); },
     {},
     [](const HostilePresetTest& t) {
         EXPECT_EQ(t.check("Check2")->checkState(), Qt::Unchecked);
         EXPECT_EQ(t.text("Text2")->text(), "+exec a.cfg");
     }},
    {"ALineOfAMillionCharacters", "a line of a million characters",
     [] { return presetWith(nineWith(0, std::string(1000000, 'M'))); }, kFailed,
     [](const HostilePresetTest& t) {
         // Unlike the unclosed quote, the overlong first value is not put into the box at all, not
         // even cut short, and the load stops there.
         EXPECT_EQ(t.combo("Combo1")->currentText(), "");
         EXPECT_EQ(t.check("Check1")->checkState(), Qt::Unchecked) << "not read";
     }},
    {"InvalidUtf8",
     "invalid UTF-8",
     [] { return presetWith(nineWith(3, "\xc3\x28 \xff \xed\xa0\x80")); },
     {},
     [](const HostilePresetTest& t) {
         // Compared as bytes after the way back from QString: a cut two-byte sequence, a byte
         // UTF-8 never uses and an encoded surrogate. A conversion that put replacement characters
         // in their place would fail here.
         EXPECT_EQ(toLocal(t.text("Text2")->text()), "\xc3\x28 \xff \xed\xa0\x80");
     }},
};

TEST_P(HostilePresetTest, LoadsOrGivesItsMessage) {
    const HostilePreset& row = GetParam();
    open();
    auto* list = get<FileList>("File1");
    // Lives to the end of the test, so it covers making the bytes, both loads and the checks.
    HangGuard guard(row.what, 60);
    // Written after the window opened, hence the press of Command5 before the list is searched for
    // the new name.
    writeBytes(programDir / "hostile.lpr", row.bytes());
    press("Command5");
    const int found = list->row(QStringLiteral("hostile.lpr"));
    ASSERT_GE(found, 0);
    list->setCurrentIndex(list->model()->index(found, 0));
    press("Command2"); // reset the options to the window's start values
    // The controls get the opposite of what a good file holds: kNine checks Check1, clears Check2
    // and fills the texts. A control that still has its value from here was therefore not read,
    // which is what the rows' checks rely on.
    check("Check1")->setCheckState(Qt::Unchecked);
    check("Check2")->setCheckState(Qt::Checked);
    combo("Combo1")->setEditText({});
    text("Text2")->clear();
    combo("Combo2")->setEditText({});
    // The first load may already have given the row's message; left in the record, it would be
    // counted twice below.
    prompts.calls.clear();

    const auto before = snapshot(programDir.path());
    press("Command2");
    // Compares the whole list, so a second message for the same file fails as well.
    EXPECT_EQ(prompts.messages(), row.message.isEmpty() ? QStringList{} : QStringList{row.message});
    row.check(*this);
    EXPECT_EQ(snapshot(programDir.path()), before) << "loading changed a file";
}

// The row's name ends the test's name, as in
// HostileWindowTest/HostilePresetTest.LoadsOrGivesItsMessage/BinaryGarbage.
INSTANTIATE_TEST_SUITE_P(HostileWindowTest, HostilePresetTest, ::testing::ValuesIn(kHostilePresets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileWindowTest, MillionFavouritesFillTheListAndTakeOneMore) {
    V entries;
    for (int i = 0; i < 1000000; ++i)
        entries.push_back("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256));
    const std::string bytes = quotedLines(entries);
    writeBytes(programDir / "favorites.lst", bytes);
    // With this file there it is not a first start, which would write exepath.set and make the
    // snapshots differ.
    writeBytes(programDir / "exepath.set", "/games/morvane");
    HangGuard guard("a favourites file of a million entries", 60);
    auto before = snapshot(programDir.path());
    open();
    EXPECT_EQ(combo("Combo2")->count(), 1000000);
    // The last entry has i = 999999 = 3906 * 256 + 63. The third part runs past 255, which is no
    // matter here: the entries need to be distinct texts, not valid addresses.
    EXPECT_EQ(combo("Combo2")->itemText(999999), "10.0.3906.63");
    combo("Combo2")->setEditText("new server");
    get<QAbstractButton>("Command9")->click();
    // The new entry is appended: the line break comes first because the file does not end in one,
    // and the million entries before it keep their bytes.
    EXPECT_EQ(file("favorites.lst"), bytes + "\r\n\"new server\"");
    EXPECT_EQ(combo("Combo2")->count(), 1000001);
    EXPECT_EQ(combo("Combo2")->itemText(1000000), "new server");
    auto after = snapshot(programDir.path());
    // Changed on purpose and compared above, so it is taken out of both sides.
    before.erase("favorites.lst");
    after.erase("favorites.lst");
    EXPECT_EQ(after, before);
}

TEST_F(HostileWindowTest, GarbageSettingsFilesStartTheWindowAndStayAsTheyAre) {
#ifdef _WIN32
#endif
    for (const char* name : {"favorites.lst", "other.set"})
        writeBytes(programDir / name, garbage(64 << 10, 11));
    // No more bytes than the path box holds characters.
    const std::string exePath = garbage(32767, 11);
    writeBytes(programDir / "exepath.set", exePath);
    HangGuard guard("garbage settings files", 60);
    auto before = snapshot(programDir.path());
    open();
    EXPECT_EQ(toLocal(text("Text1")->text()), exePath) << "taken whole";
    // The expected count comes from parsing the same garbage again, so garbage() must give equal
    // bytes for equal arguments. The number itself does not matter.
    EXPECT_EQ(combo("Combo2")->count(),
              static_cast<int>(favoritesFromText(garbage(64 << 10, 11)).size()));
    // The start-up scan completes the game directory with a separator and
    // saves other.set; nothing else is written.
    auto after = snapshot(programDir.path());
    before.erase("other.set");
    after.erase("other.set");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(file("other.set").find(toLocal(text("Text5")->text())) != std::string::npos);
}

// The rest is POSIX's: symlink loops, file names Windows refuses or reads
// otherwise (quotes, "*", "|", blanks at the end), named pipes and devices in
// a file's place, and names that are not UTF-8.
#ifndef _WIN32
TEST_F(HostileWindowTest, ModScanThroughLoopsAndShellCharacters) {
    TempDir game;
    for (const char* mod : {"my mod", "it's \"q\"", "$(touch M)", "; | & `x` *"})
        writeBytes(game / (std::string(mod) + "/a.pk4"), "x");
    // Two kinds of loop: "loop" leads back to the game directory and can be entered again and
    // again, while "self" names itself and cannot be resolved at all.
    std::filesystem::create_directory_symlink(game.path(), game.path() / "loop");
    std::filesystem::create_directory_symlink("self", game.path() / "self");
    writeBytes(programDir / "exepath.set", "/games/morvane");
    // Ends in a separator already, so the start-up scan has nothing to complete and other.set
    // stays out of the differences.
    const std::string dir = game.str() + "/";
    writeBytes(programDir / "other.set", "\"0\"\r\n\"" + dir + "\"\r\n\"\"");
    HangGuard guard("a game directory with symlink loops", 60);
    const auto before = snapshot(programDir.path());
    open();
    // Neither link is listed as a mod, and the quotes, blanks and shell characters come through
    // unchanged.
    EXPECT_EQ(items("Combo1"), (QStringList{"$(touch M)", "; | & `x` *", "it's \"q\"", "my mod"}));
    get<QAbstractButton>("Command13")->click();
    EXPECT_EQ(prompts.messages(), QStringList{q("4 folders found in " + dir + " directory")});

    // The game-directory window walks into the loop as deep as asked.
    press("Command14");
    auto* dirs = window->findChild<DirectoryList*>(QStringLiteral("Dir1"));
    ASSERT_NE(dirs, nullptr);
    // Three steps through the link end in the game directory again, so the listing must hold
    // "loop" once more.
    EXPECT_TRUE(dirs->open(q(game.str() + "/loop/loop/loop")));
    EXPECT_FALSE(dirs->findItems(QStringLiteral("loop"), Qt::MatchEndsWith).isEmpty());
    EXPECT_FALSE(dirs->open(q(game.str() + "/self")));
    window->findChild<GameDirectoryWindow*>()->close();
    EXPECT_EQ(snapshot(programDir.path()), before);
    // A shell given the folder name "$(touch M)" would have left this file in the working
    // directory.
    EXPECT_FALSE(exists("M"));
}

struct HostileName {
    const char* name;
    std::string preset;
    bool saved;
};

void PrintTo(const HostileName& row, std::ostream* out) {
    *out << row.name;
}

// The long name is 251 characters plus the 4 of ".lpr", which makes 255, the usual limit for one
// file name.
const HostileName kHostileNames[] = {
    {"ShellCharacters", "it's a $(touch M) ; & `x` preset", true},
    {"BlanksAround", "  blanks  around  ", true},
    {"Quotes", "a \"quoted\" name", false},
    {"AnAsterisk", "a*b", false},
    {"APipe", "x | rm -rf y", false},
    {"AsLongAsAFileNameCanBe", std::string(251, 'n'), true}, // with ".lpr"
    {"ClimbingOut", "../up", false},
    // Dot names are hidden from the list: never to be loaded or deleted.
    {"ADotName", ".x", false},
    {"Dot", ".", false},
    {"DotDot", "..", false},
};

class HostilePresetName : public WindowTest, public ::testing::WithParamInterface<HostileName> {};

TEST_P(HostilePresetName, IsSavedOrRefusedAsItsFileNameAllows) {
    const HostileName& row = GetParam();
    open();
    prompts.calls.clear();
    // Queued before the click, since the name prompt is answered while the click is handled.
    prompts.inputAnswers.push_back(q(row.preset));
    get<QAbstractButton>("Command3")->click();
    // For "../up" this path lies outside programDir, just where a name that climbed out would
    // land. For "." it is "..lpr", and for ".." it is "...lpr".
    const std::string path = programDir / (row.preset + ".lpr");
    EXPECT_EQ(exists(path), row.saved);
    EXPECT_EQ(prompts.messages(),
              row.saved ? QStringList{} : QStringList{"Error while saving preset!"});
    if (row.saved) {
        EXPECT_TRUE(items("File1").contains(q(row.preset) + ".lpr"));
    }
    // Looked for in both folders a shell might have run in.
    EXPECT_FALSE(exists("M"));
    EXPECT_FALSE(exists(programDir / "M"));
}

INSTANTIATE_TEST_SUITE_P(HostileWindowTest, HostilePresetName, ::testing::ValuesIn(kHostileNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileWindowTest, PipesInTheFilesPlacesDoNotStallTheWindow) {
    writeBytes(programDir / "exepath.set", "/games/morvane");
    // Opening a named pipe to read normally blocks until something opens it to write, so a plain
    // open of favorites.lst or readme.txt would hang the window.
    for (const char* name : {"favorites.lst", "readme.txt", "endless"})
        ASSERT_EQ(::mkfifo((programDir / name).c_str(), 0644), 0);
    const EndlessPipe endless(programDir / "endless");
    std::filesystem::create_symlink("endless", programDir.path() / "other.set");
    HangGuard guard("a named pipe or an endless one in a file's place", 60);
    const auto before = snapshot(programDir.path());
    open();
    EXPECT_TRUE(items("Combo2").isEmpty());
    EXPECT_TRUE(text("Text5")->text().isEmpty());
    // The pipe in place of favorites.lst brings no message at the start; the unreadable other.set
    // leaves the game path empty, which accounts for the second one.
    EXPECT_EQ(prompts.messages(),
              (QStringList{"Cannot read " + q(programDir / "other.set") + ": Not a regular file",
                           "Game path not set!"}));
    combo("Combo2")->setEditText("srv");
    get<QAbstractButton>("Command9")->click();
    EXPECT_EQ(openReadme(), nullptr);
    // Two messages came from the start, so the save to the favourites and the readme together add
    // exactly one.
    EXPECT_EQ(prompts.messages().size(), 3);
    action("quit")->trigger();
    EXPECT_EQ(snapshot(programDir.path()), before)
        << "the pipe and the link stay as they were, also on the way out";

    // An exepath.set that cannot be read is no first start: it is kept.
    window.reset();
    prompts.calls.clear();
    // mkfifo fails when the name exists, so the regular file has to go first.
    std::filesystem::remove(programDir / "exepath.set");
    ASSERT_EQ(::mkfifo((programDir / "exepath.set").c_str(), 0644), 0);
    open();
    // Only the first message is compared, as other.set still leads to the endless pipe. value(0)
    // gives an empty string for an empty list, where an index would be out of range.
    EXPECT_EQ(prompts.messages().value(0),
              "Cannot read " + q(programDir / "exepath.set") + ": Not a regular file");
    EXPECT_EQ(text("Text1")->text(), "");
    action("quit")->trigger();
    EXPECT_EQ(std::filesystem::status(programDir / "exepath.set").type(),
              std::filesystem::file_type::fifo);
}

// Names that are not UTF-8 (old archives, other systems) pass through the
// window's boxes and lists byte for byte.
TEST_F(HostileWindowTest, NamesThatAreNotUtf8KeepTheirBytes) {
    // A hex escape takes in as many hex digits as follow it, so the character after one must not
    // be a digit or a letter from a to f; the blank and the slash end them here.
    const std::string game = programDir / "games/caf\xe9 \xff\xfe/";
    const std::string presets = programDir / "presets \xc3\x28";
    writeBytes(game + "m\xe9od/a.pk4", "x");
    writeBytes(presets + "/p\xe9.lpr", presetWith(nineWith(0, "m\xe9od")));
    const std::string exe = programDir / "bin \xed\xa0\x80/morvane";
    installGame(exe);
    writeBytes(programDir / "exepath.set", exe);
    const std::string settings = "\"0\"\r\n\"" + game + "\"\r\n\"" + presets + "\"";
    writeBytes(programDir / "other.set", settings);
    open();
    EXPECT_EQ(toLocal(text("Text5")->text()), game);
    EXPECT_EQ(toLocal(text("Text1")->text()), exe);
    EXPECT_EQ(items("Combo1").size(), 1);
    ASSERT_EQ(items("File1").size(), 1);

    auto* list = get<FileList>("File1");
    list->setCurrentIndex(list->model()->index(0, 0));
    get<QAbstractButton>("Command2")->click();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(" | ").toStdString();
    EXPECT_EQ(toLocal(combo("Combo1")->currentText()), "m\xe9od");

    // Made before the click so that it is in place when the game starts.
    GameRecorder recorder;
    get<QAbstractButton>("Command1")->click();
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u) << prompts.messages().join(" | ").toStdString();
    EXPECT_EQ(runs[0].args.at(2), "m\xe9od");

    // Saving without a change writes back the same bytes.
    prompts.questionAnswers = {false};
    // Command11 saves and then asks whether to quit; answering no keeps the window open for the
    // delete below.
    get<QAbstractButton>("Command11")->click();
    EXPECT_EQ(file("other.set"), settings);
    EXPECT_EQ(file("exepath.set"), exe);

    prompts.questionAnswers = {true};
    // The row is picked again so that the delete has a selected preset to work on.
    list->setCurrentIndex(list->model()->index(0, 0));
    get<QAbstractButton>("Command6")->click();
    EXPECT_FALSE(exists(presets + "/p\xe9.lpr")) << "the preset list deletes what it shows";
}

#endif

} // namespace
} // namespace morvane::test
