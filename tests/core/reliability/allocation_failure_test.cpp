// Out of memory in the middle of a read: each reader ends in the result it
// gives for a file or folder that cannot be read, and no file changes.
// Every large allocation of each reader fails once in turn.
#include "favorites/favorites_file.h"
#include "fixtures/allocation_failure.h"
#include "fixtures/game_helper.h"
#include "fixtures/hostile_support.h"
#include "fixtures/test_support.h"
#include "mods/mod_scan.h"
#include "presets/preset_file.h"
#include "presets/preset_list.h"
#include "session/session.h"
#include "storage/quoted_lines.h"
#include "storage/settings_files.h"
#include "storage/text_file.h"
#include "system/paths.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace morvane {
namespace {

using test::failEachLargeAllocation;
using test::TempDir;

// Many short entries: the list's own buffers outgrow the threshold too.
std::string manyFavorites(std::size_t count) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back("10.0." + std::to_string(i));
    return quotedLines(entries);
}

// Covers reading the list and appending to it. A list that was not read must not look empty and
// writable, or the next save would lose the entries in the file.
TEST(OutOfMemory, FavoritesAreReadAsUnreadableAndNeverSavedOver) {
    TempDir dir;
    constexpr std::size_t kEntries = 200000;
    const std::string bytes = manyFavorites(kEntries);
    // The 200000 entries come to about 2.9 million bytes, well above the 1 MiB threshold, so
    // reading the file needs a block large enough to be failed.
    ASSERT_GT(bytes.size(), std::size_t{2} << 20);
    test::writeBytes(dir / "favorites.lst", bytes);

    FavoritesSnapshot read;
    const std::size_t failing = failEachLargeAllocation(
        std::size_t{1} << 20, [&] { read = readFavoritesSnapshot(dir.str()); },
        [&](bool failed) {
            if (failed) {
                EXPECT_TRUE(read.entries.empty());
                // Empty entries alone would look like a new list; this flag is what keeps it from
                // being saved.
                EXPECT_FALSE(read.appendable) << "an append would drop the entries not read";
            } else {
                EXPECT_EQ(read.entries.size(), kEntries);
                EXPECT_TRUE(read.appendable);
            }
        });
    // Guards the test itself: if fewer allocations were failed, the checks above would have proved
    // little.
    EXPECT_GE(failing, 2u) << "the read and the list each take a large block";

    bool threw = false;
    failEachLargeAllocation(
        std::size_t{1} << 20,
        [&] {
            // The action runs once for each failure, so the flag has to start afresh each time.
            threw = false;
            try {
                appendFavorite(dir.str(), "new");
            } catch (const FileError& e) {
                threw = true;
                EXPECT_FALSE(e.missing());
            }
        },
        [&](bool failed) {
            // An exception must come exactly when an allocation failed: a silent failure is as
            // wrong as a needless error.
            EXPECT_EQ(threw, failed);
            // The file ends without a line break, so an append adds the break first and then the
            // quoted entry.
            EXPECT_EQ(test::readBytes(dir / "favorites.lst"),
                      failed ? bytes : bytes + "\r\n\"new\"");
            // Puts the first content back after a successful append, so that a further run would
            // start from the same bytes.
            test::writeBytes(dir / "favorites.lst", bytes);
        });
    EXPECT_EQ(test::entryCount(dir.str()), 1u) << "no temporary left";
}

TEST(OutOfMemory, SettingsPresetsAndFoldersEndInTheirUnreadableResult) {
    const std::string longValue(900000, 'g');
    // A check of what one read gave, told afterwards whether an allocation failed.
    using Outcome = std::function<void(bool failed)>;
    // One reader to test. size is the threshold from which allocations are failed. setUp writes
    // the files while memory is still plentiful; read then runs once per failure and returns the
    // check to make, because whether an allocation failed is known only afterwards.
    struct Row {
        const char* what;
        std::size_t size;
        std::function<void(const TempDir&)> setUp;
        std::function<Outcome(const TempDir&)> read;
    };
    const Row rows[] = {
        {"other.set with a long game directory", 256 << 10,
         [&](const TempDir& d) {
             saveOtherSettings(d.str(), {true, longValue, "p"});
         },
         [&](const TempDir& d) -> Outcome {
             try {
                 // The text is moved into the check, since a copy of its 900000 characters would
                 // be one more large allocation within the measured read.
                 std::string got = readOtherSettings(d.str()).gameDirectory;
                 return [&, got = std::move(got)](bool failed) {
                     EXPECT_FALSE(failed);
                     EXPECT_EQ(got, longValue);
                 };
             } catch (const FileError& e) {
                 // Both values are copied out, as the exception is gone by the time the check
                 // runs.
                 return [missing = e.missing(), reason = e.reason()](bool failed) {
                     EXPECT_TRUE(failed);
                     EXPECT_FALSE(missing) << "taken for a missing file, it would be written";
#ifdef _WIN32
                     EXPECT_FALSE(reason.empty()); // the system's words, or the C library's
#else
                     EXPECT_EQ(reason, std::strerror(ENOMEM));
#endif
                 };
             }
         }},
        {"a preset with a long value", 256 << 10,
         [&](const TempDir& d) {
             LaunchOptions o;
             o.additional = longValue;
             saveFile(presetPathFor(d.str(), "p"), formatPreset(o));
         },
         [](const TempDir& d) -> Outcome {
             const PresetLoad got =
                 loadPreset(presetPathFor(d.str(), "p"), kPresetFormatVersion,
                            [](PresetField, const std::string&, CheckState) { return true; });
             return [got](bool failed) {
                 EXPECT_EQ(got, failed ? PresetLoad::Failed : PresetLoad::Loaded);
             };
         }},
        {"a preset folder of many names", 32 << 10,
         [](const TempDir& d) {
             for (int i = 0; i < 3000; ++i)
                 test::writeBytes(d / ("preset " + std::to_string(i) + ".lpr"), "");
         },
         [](const TempDir& d) -> Outcome {
             const auto names = listPresets(d.str());
             // Keeps "no list" apart from a list of length 0: a failure must give the former, and
             // not the names found so far.
             const auto count = names ? std::optional<std::size_t>(names->size()) : std::nullopt;
             return [count](bool failed) {
                 if (failed)
                     EXPECT_EQ(count, std::nullopt) << "as a folder that cannot be listed";
                 else
                     EXPECT_EQ(count, 3000u);
             };
         }},
        {"a game folder of many mods", 16 << 10,
         [](const TempDir& d) {
             for (int i = 0; i < 3000; ++i)
                 test::writeBytes(d / ("mod " + std::to_string(i) + "/a.pk4"), "");
         },
         [](const TempDir& d) -> Outcome {
             const std::size_t count = findMods(d.str() + std::string(1, kSeparator)).size();
             // findMods has no separate error result, so a failure shows as no mods at all; a
             // partial count would be wrong.
             return [count](bool failed) { EXPECT_EQ(count, failed ? 0u : 3000u); };
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        row.setUp(dir);
        // Taken after setUp and compared after all runs, so a reader that writes, renames or
        // leaves a file behind is caught.
        const auto before = test::snapshot(dir.path());
        Outcome outcome;
        const std::size_t failing = failEachLargeAllocation(
            row.size, [&] { outcome = row.read(dir); }, [&](bool failed) { outcome(failed); });
        // A threshold above the reader's largest block would let the row pass without failing
        // anything.
        EXPECT_GT(failing, 0u) << "no large allocation failed: the row tests nothing";
        EXPECT_EQ(test::snapshot(dir.path()), before);
    }
}

// What the session tells, and nothing else.
class ToldView final : public SessionView {
  public:
    std::vector<SessionMessage> told;
    void tell(const SessionNote& note) override { told.push_back(note.message); }
    // Answers no to whatever the session asks, so a start cannot wait for a player.
    bool ask(SessionQuestion) override { return false; }
    std::size_t shownLength(std::string_view text) const override { return text.size(); }
};

// Out of memory on the way to the start: the start fails with the message a
// bad path gets, and nothing is started; with the memory it needs, it starts.
TEST(OutOfMemory, TheStartFailsWithItsMessageAndStartsNothing) {
    test::GameRecorder recorder;
    TempDir dir;
    const std::string game = dir / (std::string("morvane") + test::kProgramSuffix);
    test::installGame(game);
    ToldView view;
    Session session(dir.str(), dir.str(), view);
    // The path is valid, so BadStart below can come from the failed allocation alone.
    session.setText(SessionText::ExePath, game);
    // Long enough that its copies and the line are large blocks.
    session.setText(SessionText::Additional, "+set long " + std::string(20000, 'a'));
    // Starts recorded so far. The recorder counts over all runs, so each check compares with this
    // number instead of with zero.
    std::size_t runs = 0;
    bool started = false;
    const std::size_t failing = failEachLargeAllocation(
        std::size_t{16} << 10,
        [&] {
            // One session and view serve all runs; messages from the run before would spoil the
            // comparison.
            view.told.clear();
            started = session.startGame();
        },
        [&](bool failed) {
            if (failed) {
                EXPECT_FALSE(started);
                // Exactly one message is expected, so a second note about the same failure would
                // also fail the test.
                EXPECT_EQ(view.told, std::vector<SessionMessage>{SessionMessage::BadStart});
                EXPECT_EQ(recorder.collect().size(), runs) << "nothing started";
            } else {
                EXPECT_TRUE(started);
                EXPECT_TRUE(view.told.empty());
                // The game is a process of its own and may report a little after startGame
                // returns, hence the wait for one more record.
                EXPECT_EQ(recorder.wait(runs + 1).size(), runs + 1);
            }
            runs = recorder.collect().size();
        });
    EXPECT_GE(failing, 2u) << "the options and the line each take a large block";
}

} // namespace
} // namespace morvane
