// The reading ahead at start-up on as few threads as the processors allow:
// the window comes up the same however many there are, and the temporaries
// of crashed saves are cleared all the same.
#include "fixtures/ui_fixture.h"
#include "main/font_configuration.h"
#include "session/startup_read_ahead.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#ifdef __linux__
#include <sched.h>
#endif

namespace morvane::test {
namespace {

#ifdef __linux__

// This process on its first `count` allowed processors while it lives.
class Confined {
  public:
    explicit Confined(int count) {
        EXPECT_EQ(sched_getaffinity(0, sizeof all_, &all_), 0);
        cpu_set_t some;
        CPU_ZERO(&some);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
            if (CPU_ISSET(cpu, &all_)) {
                CPU_SET(cpu, &some);
                ++taken;
            }
        EXPECT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
    }
    ~Confined() { sched_setaffinity(0, sizeof all_, &all_); }
    Confined(const Confined&) = delete;
    Confined& operator=(const Confined&) = delete;

  private:
    cpu_set_t all_;
};

class ReadAheadThreadsTest : public WindowTest {
  protected:
    TempDir presets, game;
    const std::string old = ".other.set~0123456789abcdef.saving";

    void SetUp() override {
        writeBytes(presets / "a.lpr", "x");
        writeBytes(game / "mymod/pak.pk4", "x");
        writeBytes(programDir / "favorites.lst", "\"srv1\"");
        writeBytes(programDir / "exepath.set", "/games/morvane");
        writeBytes(programDir / "other.set",
                   "\"1\"\r\n\"" + game.str() + "\"\r\n\"" + presets.str() + "\"");
    }
    void leaveStaleTemporaries() {
        for (const TempDir* dir : {&programDir, &presets}) {
            writeBytes(*dir / old, "torn");
            std::filesystem::last_write_time(
                *dir / old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
        }
    }
    // The preset list, the mods and the favourites the window came up with,
    // read ahead on `processors` processors when that is not 0.
    QStringList start(
        int processors, const std::function<void()>& between = [] {}) {
        std::optional<StartupReadAhead> readAhead;
        if (processors > 0) {
            const Confined confined(processors);
            readAhead.emplace(programDir.str());
        }
        between();
        // As the program does before it builds its window.
        if (readAhead) readAhead->waitForQtsPart();
        open(false);
        if (readAhead) session->setReadAhead(&*readAhead);
        window->load();
        const QStringList got{items("File1").join('|'), items("Combo1").join('|'),
                              items("Combo2").join('|')};
        window.reset();
        readAhead.reset();
        return got;
    }
};

TEST_F(ReadAheadThreadsTest, SameWindowAndClearedFoldersOnOneTwoAndAllProcessors) {
    const QStringList plain = start(0);
    EXPECT_EQ(plain, (QStringList{"a.lpr", "mymod", "srv1"}));
    for (const int processors : {1, 2, CPU_SETSIZE}) {
        SCOPED_TRACE(std::to_string(processors) + " processors");
        leaveStaleTemporaries();
        EXPECT_EQ(start(processors), plain);
        EXPECT_FALSE(exists(programDir / old));
        EXPECT_FALSE(exists(presets / old));
    }
}

// On a single processor nothing is read before the load sequence asks for
// it: what changed in between is read as it is then.
TEST_F(ReadAheadThreadsTest, OneProcessorReadsEachListWhenAsked) {
    const QStringList got = start(1, [this] {
        writeBytes(programDir / "favorites.lst", "\"new\"");
        writeBytes(presets / "b.lpr", "x");
        writeBytes(game / "newmod/pak.pk4", "x");
    });
    EXPECT_EQ(got, (QStringList{"a.lpr|b.lpr", "mymod|newmod", "new"}));
}

// A first start asks for no preset list; on a single processor, where the
// list was never read, its folder and the settings folder are cleared all
// the same.
TEST_F(ReadAheadThreadsTest, OneProcessorFirstStartStillClearsTheTemporaries) {
    std::filesystem::remove(programDir / "exepath.set");
    leaveStaleTemporaries();
    start(1);
    EXPECT_FALSE(exists(programDir / old));
    EXPECT_FALSE(exists(presets / old));
}

// With no game directory there is no scan for a reader to wait for: on two
// processors the one reader goes on to clear the settings folder at once,
// not when the program ends.
TEST_F(ReadAheadThreadsTest, NoGameDirectoryLeavesNoReaderWaiting) {
    writeBytes(programDir / "other.set", "\"1\"\r\n\"\"\r\n\"" + presets.str() + "\"");
    leaveStaleTemporaries();
    const Confined confined(2);
    StartupReadAhead readAhead(programDir.str());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !exists(programDir / old); }, 10000));
}

// The part of Qt's start done ahead runs on a reader, never on the window's
// thread, which would only have waited for it; with no reader, it is left
// to Qt.
TEST_F(ReadAheadThreadsTest, QtsPartRunsOnAReaderAndNotOnOneProcessor) {
    for (const int processors : {1, 2, CPU_SETSIZE}) {
        SCOPED_TRACE(std::to_string(processors) + " processors");
        std::mutex mutex;
        std::vector<std::thread::id> ranOn;
        {
            const Confined confined(processors);
            StartupReadAhead readAhead(programDir.str(), {}, [&] {
                const std::lock_guard<std::mutex> lock(mutex);
                ranOn.push_back(std::this_thread::get_id());
            });
        }
        if (processors == 1) {
            EXPECT_TRUE(ranOn.empty());
        } else {
            ASSERT_EQ(ranOn.size(), 1u);
            EXPECT_NE(ranOn[0], std::this_thread::get_id());
        }
    }
}

// Before its first font use the window's thread waits for Qt's part that a
// reader is doing, here one made slow; one that no reader has begun is left
// to Qt and never begun after. Once it is done there is nothing to wait for.
TEST_F(ReadAheadThreadsTest, WindowsThreadWaitsForQtsPartOnAReader) {
    using namespace std::chrono_literals;
    for (const int processors : {1, 2, CPU_SETSIZE}) {
        SCOPED_TRACE(std::to_string(processors) + " processors");
        std::atomic<bool> began{false}, ended{false};
        std::optional<StartupReadAhead> readAhead;
        {
            const Confined confined(processors);
            readAhead.emplace(programDir.str(), std::string(), [&] {
                began = true;
                std::this_thread::sleep_for(300ms);
                ended = true;
            });
        }
        if (processors > 1) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return began.load(); }, 10000));
        }
        readAhead->waitForQtsPart();
        EXPECT_EQ(ended.load(), processors > 1) << "the window's thread went on while it ran";
        readAhead->waitForQtsPart();
        readAhead.reset();
        EXPECT_EQ(began.load(), processors > 1) << "begun after the window's thread went on";
    }
}

// The font configuration is fontconfig's wherever Qt's Gui is built with it,
// as Debian's is: loaded by name from the library already in the process.
TEST(FontConfiguration, LoadsTheFontconfigQtUses) {
    EXPECT_TRUE(loadFontConfiguration());
}

#endif

// The real read-ahead, counting the mod listings it handed on and those it
// had none for, which the load then lists itself.
class CountedReadAhead final : public SessionReadAhead {
  public:
    explicit CountedReadAhead(SessionReadAhead& real) : real_(real) {}
    FavoritesSnapshot favorites() override { return real_.favorites(); }
    std::optional<NameList> presets(const std::string& directory) override {
        return real_.presets(directory);
    }
    std::optional<NameList> mods(const std::string& gameDirectory) override {
        std::optional<NameList> got = real_.mods(gameDirectory);
        ++(got ? handedOn : missed);
        return got;
    }
    void startMods() override { real_.startMods(); }
    void whenModsRead(std::function<void()> done) override { real_.whenModsRead(std::move(done)); }
    int handedOn = 0;
    int missed = 0;

  private:
    SessionReadAhead& real_;
};

// The load gives a game folder stored without its closing separator that
// separator before it lists it: the read-ahead's listing is of that same
// folder, taken, and the folder is not listed a second time.
using ReadAheadTest = WindowTest;

TEST_F(ReadAheadTest, ModListingIsTakenForAGameFolderStoredWithoutItsSeparator) {
    TempDir game;
    writeBytes(game / "mymod/pak.pk4", "x");
    writeBytes(programDir / "exepath.set", "/games/morvane");
    writeBytes(programDir / "other.set", "\"0\"\r\n\"" + game.str() + "\"\r\n\"\"");
    StartupReadAhead readAhead(programDir.str());
    CountedReadAhead counted(readAhead);
    open(false);
    session->setReadAhead(&counted);
    window->load();
    EXPECT_EQ(text("Text5")->text(), q(game.str()) + nativeSep());
    EXPECT_EQ(items("Combo1"), QStringList{"mymod"});
    EXPECT_EQ(counted.handedOn, 1);
    EXPECT_EQ(counted.missed, 0) << "listed again by the load";
    window.reset();
}

} // namespace
} // namespace morvane::test
