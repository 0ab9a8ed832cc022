// A start with too little memory for a large favourites file: the window
// opens with the list empty, the file is kept, and the launcher runs on. Every
// large allocation of the start, a "Save to favorites" and the quit fails once
// in turn, with the start-up read-ahead and without.
#include "fixtures/allocation_failure.h"
#include "fixtures/ui_fixture.h"
#include "forms/text_conversion.h"
#include "session/startup_read_ahead.h"
#include "storage/quoted_lines.h"

#include <QAbstractButton>
#include <optional>

namespace morvane::test {
namespace {

using OutOfMemoryTest = WindowTest;

TEST_F(OutOfMemoryTest, NoRoomForTheFavoritesLeavesTheListEmptyAndTheFileWhole) {
    constexpr int kEntries = 200000;
    std::vector<std::string> entries;
    for (int i = 0; i < kEntries; ++i)
        entries.push_back("10.1." + std::to_string(i));
    // Too long for the box: the list shown is a copy without it.
    entries.push_back(std::string(32768, 'o'));
    const std::string favorites = quotedLines(entries);
    ASSERT_GT(favorites.size(), std::size_t{2} << 20);
    TempDir game;
    writeBytes(game / "mymod/a.pk4", "x");
    const std::string other =
        quotedLines({"0", game.str() + toLocal(nativeSep()), programDir.str()});
    writeBytes(programDir / "exepath.set", "/games/morvane");
    writeBytes(programDir / "other.set", other);
    writeBytes(programDir / "favorites.lst", favorites);

    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read by the load sequence");
        int shownAtStart = -1, shownAfterSave = -1;
        const std::size_t failing = failEachLargeAllocation(
            std::size_t{1} << 20,
            [&] {
                std::optional<StartupReadAhead> readAhead;
                if (ahead) readAhead.emplace(programDir.str());
                open(false);
                if (ahead) session->setReadAhead(&*readAhead);
                window->load();
                readAhead.reset();
                shownAtStart = combo("Combo2")->count();
                QTest::keyClicks(combo("Combo2")->lineEdit(), "new");
                press("Command9");
                shownAfterSave = combo("Combo2")->count();
                action("quit")->trigger();
                window.reset();
            },
            [&](bool failed) {
                const std::string now = file("favorites.lst");
                const bool appended = now == favorites + "\r\n\"new\"";
                EXPECT_TRUE(appended || now == favorites) << "the file is kept whole";
                EXPECT_TRUE(shownAtStart == 0 || shownAtStart == kEntries) << shownAtStart;
                // The list after the save is the file's, or empty: never one
                // that a later save would contradict.
                EXPECT_TRUE(shownAfterSave == 0 || shownAfterSave == kEntries + (appended ? 1 : 0))
                    << shownAfterSave;
                if (!failed) {
                    EXPECT_EQ(shownAtStart, kEntries);
                    EXPECT_TRUE(appended);
                }
                // The launcher ran on to its quit, which wrote its settings.
                EXPECT_EQ(file("other.set"), other);
                EXPECT_EQ(file("exepath.set"), "/games/morvane");
                EXPECT_EQ(prompts.messages(), QStringList{}) << "the scan found its mod quietly";
                EXPECT_EQ(programEnds, 1);
                programEnds = 0;
                prompts.calls.clear();
                writeBytes(programDir / "favorites.lst", favorites);
            });
        EXPECT_GE(failing, 3u) << "the read, the list and the save each take a large block";
    }
}

} // namespace
} // namespace morvane::test
