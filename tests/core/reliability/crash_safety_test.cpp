#include "favorites/favorites_file.h"
#include "fixtures/name_list_support.h"
#include "fixtures/test_support.h"
#include "presets/preset_file.h"
#include "storage/quoted_lines.h"
#include "storage/settings_files.h"
#include "storage/text_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include "fixtures/child_signal.h"

#include <chrono>
#include <csignal>
#include <set>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#endif

namespace morvane {
namespace {

#ifndef _WIN32

constexpr std::size_t kFavoritesBeforeClearing = 24;

std::string favoriteNumber(std::size_t i) {
    return i % 2 == 0 ? "10.0.0.1" : "morvane.example.net:27666, second";
}

std::string favoritesAfter(std::size_t count) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back(favoriteNumber(i));
    return quotedLines(entries);
}

// The next step of the favourites: one more entry, or an empty file again
// once there are enough.
void nextFavoritesSave(const std::string& programDir, std::size_t count) {
    if (count < kFavoritesBeforeClearing)
        appendFavorite(programDir, favoriteNumber(count));
    else
        saveFile(favoritesFileOf(programDir), "");
}

std::size_t favoritesCount(const std::string& bytes) {
    for (std::size_t n = 0; n <= kFavoritesBeforeClearing; ++n)
        if (bytes == favoritesAfter(n)) return n;
    return kFavoritesBeforeClearing + 1; // none the saver can write
}

struct Contents {
    OtherSettings settings[2];
    std::string preset[2];
};

Contents alternatives() {
    Contents c;
    c.settings[0] = {true, "/games/Morvane One/", std::string(3000, 'p')};
    c.settings[1] = {false, "C:\\Games\\Morvane\\", "/presets, second/"};
    LaunchOptions a;
    a.mod = "first";
    a.additional = std::string(200000, 'x'); // large enough to take several writes
    LaunchOptions b;
    b.mod = "second mod";
    b.enableConsole = CheckState::Ticked;
    b.fullscreen = CheckState::Greyed;
    b.server = "10.0.0.2";
    c.preset[0] = formatPreset(a);
    c.preset[1] = formatPreset(b);
    return c;
}

// Saves the three files over and over with alternating contents until killed.
// One byte on `started` tells the parent that the saving begins.
[[noreturn]] void saveForever(const std::string& programDir, const std::string& presetPath,
                              const Contents& c, std::size_t favorites, int started) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::write(started, "s", 1) != 1) ::_exit(4);
    try {
        for (std::size_t i = 0;; ++i) {
            saveOtherSettings(programDir, c.settings[i % 2]);
            saveFile(presetPath, c.preset[i % 2]);
            nextFavoritesSave(programDir, favorites);
            favorites = favorites < kFavoritesBeforeClearing ? favorites + 1 : 0;
        }
    } catch (...) {
        ::_exit(3);
    }
}

TEST(CrashSafety, KilledSavesLeaveEveryFileOldOrNewAndWhole) {
    test::TempDir dir;
    const std::string programDir = dir.str();
    const std::string presetPath = dir / "killed.lpr";
    const std::string settingsPath = otherSettingsFileOf(programDir);
    const std::string favoritesPath = favoritesFileOf(programDir);
    const Contents c = alternatives();
    const std::set<std::string> settingsBytes{formatOtherSettings(c.settings[0]),
                                              formatOtherSettings(c.settings[1])};
    const std::set<std::string> presetBytes{c.preset[0], c.preset[1]};

    saveOtherSettings(programDir, c.settings[0]);
    saveFile(presetPath, c.preset[0]);
    saveFile(favoritesPath, "");
    std::size_t favorites = 0;

    // Kills fall anywhere within about two rounds of saving, however fast
    // this machine saves.
    const auto saveStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {
        saveOtherSettings(programDir, c.settings[0]);
        saveFile(presetPath, c.preset[0]);
        saveFile(favoritesPath, "");
    }
    const auto saveRound = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - saveStart) /
                           3;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delayMicroseconds(0, 2 * saveRound.count() + 100);
    int roundsWithProgress = 0;
    int roundsWithTemporary = 0;
    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) saveForever(programDir, presetPath, c, favorites, started[1]);
        ::close(started[1]);
        char byte = 0;
        const bool began = ::read(started[0], &byte, 1) == 1;
        ::close(started[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ASSERT_TRUE(test::signalChild(child, SIGKILL));
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(began && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saver stopped by itself in round " << round;

        // A saver killed while it held the favourites' lock leaves its lock
        // file; the next save that takes the lock removes it.
        const bool lockLeft = test::exists(programDir + "/.settings.lock");
        const std::size_t temporaries = test::entryCount(programDir) - 3 - lockLeft;
        roundsWithTemporary += temporaries > 0;
        const std::string settings = test::readBytes(settingsPath);
        ASSERT_TRUE(settingsBytes.count(settings)) << "other.set torn in round " << round;
        ASSERT_TRUE(presetBytes.count(test::readBytes(presetPath)))
            << "preset torn in round " << round;
        const std::size_t now = favoritesCount(test::readBytes(favoritesPath));
        ASSERT_LE(now, kFavoritesBeforeClearing) << "favorites.lst torn in round " << round;
        roundsWithProgress += now != favorites;
        favorites = now;
        // What the files hold reads back as what was saved.
        EXPECT_EQ(readFavorites(programDir).size(), favorites);
        EXPECT_EQ(loadPresetText(test::readBytes(presetPath), "1.0",
                                 [](auto, auto&, auto) { return true; }),
                  PresetLoad::Loaded);

        // The next save of each file goes through and leaves nothing beside it.
        const OtherSettings& next = c.settings[round % 2];
        saveOtherSettings(programDir, next);
        saveFile(presetPath, c.preset[round % 2]);
        nextFavoritesSave(programDir, favorites);
        favorites = favorites < kFavoritesBeforeClearing ? favorites + 1 : 0;
        ASSERT_EQ(test::readBytes(settingsPath), formatOtherSettings(next));
        ASSERT_EQ(test::readBytes(presetPath), c.preset[round % 2]);
        ASSERT_EQ(test::readBytes(favoritesPath), favoritesAfter(favorites));
        // The killed saver's lock stays until a favourite is appended again.
        const bool lockStays = test::exists(programDir + "/.settings.lock");
        ASSERT_TRUE(lockLeft || !lockStays) << "a save left its lock in round " << round;
        ASSERT_EQ(test::entryCount(programDir), 3u + temporaries + lockStays)
            << "a save that went through left a temporary in round " << round;
        // What a kill left is removed once it is old enough; a start of the
        // launcher an hour later looks like this.
        removeStaleTemporaries(programDir, std::chrono::seconds(-1));
        ASSERT_EQ(test::entryCount(programDir), 3u + lockStays) << "in round " << round;
    }
    // The saver really ran between the kills; how often a kill left a
    // temporary depends on the machine and is only reported.
    EXPECT_GT(roundsWithProgress, 0);
    RecordProperty("rounds_with_a_temporary_left", roundsWithTemporary);
    std::cout << "saves went on in " << roundsWithProgress << " and a kill left a temporary in "
              << roundsWithTemporary << " of " << kRounds << " rounds\n";
}

// Two launchers quitting at once save the same files at the same moment.
// Each save has a temporary of its own, so every read in between finds the
// old or the new file whole, and neither save fails.
TEST(CrashSafety, TwoLaunchersSavingOneFileNeverTearIt) {
    test::TempDir dir;
    const std::string path = dir / "other.set";
    const std::string versions[] = {formatOtherSettings({true, std::string(300000, 'a'), "p"}),
                                    formatOtherSettings({false, "b", std::string(200000, 'q')})};
    saveFile(path, versions[0]);
    constexpr int kSaves = 200;
    pid_t savers[2];
    for (int k = 0; k < 2; ++k) {
        savers[k] = ::fork();
        ASSERT_GE(savers[k], 0);
        if (savers[k] == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            try {
                for (int i = 0; i < kSaves; ++i)
                    saveFile(path, versions[(i + k) % 2]);
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
    }
    int reads = 0;
    int torn = 0;
    bool done[2] = {false, false};
    while (!done[0] || !done[1]) {
        const std::string now = test::readBytes(path);
        torn += now != versions[0] && now != versions[1];
        ++reads;
        for (int k = 0; k < 2; ++k) {
            int status = 0;
            if (done[k] || ::waitpid(savers[k], &status, WNOHANG) != savers[k]) continue;
            done[k] = true;
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
        }
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    const std::string last = test::readBytes(path);
    EXPECT_TRUE(last == versions[0] || last == versions[1]);
    EXPECT_EQ(test::entryCount(dir.str()), 1u) << "a temporary was left";
}

#endif

} // namespace
} // namespace morvane
