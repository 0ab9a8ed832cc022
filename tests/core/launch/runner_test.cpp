// Starting the game through a runner (wine, say), off Windows, and telling a
// Windows program apart when it is started without one.
#include "fixtures/game_helper.h"
#include "launch/process_start.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {
namespace {

using V = std::vector<std::string>;
using test::TempDir;
using test::writeBytes;

// A runner of blanks alone counts as none. Otherwise its text is kept as typed and joined with one
// blank, so a runner that ends in a blank leaves two before the game.
TEST(Runner, PreviewLineHasTheRunnerFirstOnlyWhenItNamesOne) {
    const struct {
        const char* runner;
        const char* expected;
    } cases[] = {
        {"", "/g/morvane.exe +a"},
        {" \t ", "/g/morvane.exe +a"},
        {"wine", "wine /g/morvane.exe +a"},
        {"\"my runner\" --x ", "\"my runner\" --x  /g/morvane.exe +a"},
    };
    for (const auto& c : cases) {
        // Searching backwards from position 0 tests whether the expected line starts with the
        // game's path, which is so only for the cases without a runner.
        EXPECT_EQ(namesRunner(c.runner), std::string(c.expected).rfind("/g", 0) != 0) << c.runner;
        EXPECT_EQ(lineThrough(c.runner, "/g/morvane.exe +a"), c.expected) << c.runner;
    }
}

TEST(Runner, WindowsProgramIsAFileThatStartsWithMZ) {
    TempDir dir;
    writeBytes(dir / "My Games/morvane.exe", "MZ\x90\0rest");
    writeBytes(dir / "My Games/script", "#!/bin/sh\n");
    // Shorter than the two bytes compared, so a short read must count as no match.
    writeBytes(dir / "My Games/m", "M");
    const struct {
        std::string line;
        bool windows;
    } cases[] = {
        {dir / "My Games/morvane.exe +seta a 1", true},
        {dir / "My Games/morvane.exe", true},
        {dir / "My Games/script +seta a 1", false},
        {dir / "My Games/m", false},
        {dir / "My Games/missing.exe", false},
        {dir / "My Games", false}, // a folder
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesWindowsProgram(c.line), c.windows) << c.line;
}

#ifndef _WIN32

// The members are initialised in the order they are declared, and the later paths are built from
// the earlier ones, so that order must be kept.
class RunnerOnPath : public ::testing::Test {
  protected:
    TempDir root;
    std::string bin = root / "bin";
    std::string other = root / "other";
    // Not executable, as a Windows game copied to Linux is, in a folder with blanks.
    std::string game = root / "My Games/Morvane Game/morvane.exe";
    // The folder with the unusable file of the same name comes first, so the lookup must pass over
    // it to reach the real runner.
    std::string searchPath = other + ":" + bin;

    void SetUp() override {
        test::installGame(bin + "/fake-wine");
        std::filesystem::create_directories(other);
        writeBytes(other + "/fake-wine", "not executable");
        writeBytes(game, "MZ");
    }
};

TEST_F(RunnerOnPath, RunnerIsSplitAsTheArgumentsAndGoesFirst) {
    const Launch launch =
        resolveLaunch(game + " +seta a \"b c\"", "fake-wine --debug \"x y\"", searchPath);
    EXPECT_EQ(launch.file, bin + "/fake-wine") << "the executable one of the two on PATH";
    // The first argument stays as the runner was typed, while the file to run is the path found
    // for it. The game's path remains one argument despite its blanks.
    EXPECT_EQ(launch.argv, (V{"fake-wine", "--debug", "x y", game, "+seta", "a", "b c"}));

    // A runner named by its path is taken as it stands.
    const Launch byPath = resolveLaunch(game, bin + "/fake-wine", "");
    // The search path is empty here, which shows that it is not consulted for a runner given with
    // its full path.
    EXPECT_EQ(byPath.file, bin + "/fake-wine");
    EXPECT_EQ(byPath.argv, (V{bin + "/fake-wine", game}));

    // Without a runner the game must be executable itself.
    EXPECT_EQ(resolveLaunch(bin + "/fake-wine +a", "  ", searchPath).argv,
              (V{bin + "/fake-wine", "+a"}));
}

TEST_F(RunnerOnPath, RunnerOrGameNotFoundFailsTheStart) {
    const struct {
        const char* what;
        std::string line;
        std::string runner;
        std::string searchPath;
    } cases[] = {
        {"runner not on PATH", game, "nowine", searchPath},
        {"only a file without the execute bit", game, "fake-wine", other},
        {"empty entries are not the working directory", game, "fake-wine", "::"},
        {"nor is a relative entry", game, "fake-wine", ".:bin"},
        {"nor a relative runner path", game, "bin/fake-wine", searchPath},
        {"no file names the game", root / "My Games/gone.exe +a", "fake-wine", searchPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(resolveLaunch(c.line, c.runner, c.searchPath), StartError);
        // These lookups would succeed from the right directory: an empty entry from bin, the
        // relative ones from root. Failing there too proves that the working directory plays no
        // part.
        if (c.searchPath == "::" || c.searchPath == ".:bin" || c.runner == "bin/fake-wine") {
            // Even from the runner's own folder, or the one above it.
            const std::string before = std::filesystem::current_path().string();
            std::filesystem::current_path(c.searchPath == "::" ? bin : root.str());
            EXPECT_THROW(resolveLaunch(c.line, c.runner, c.searchPath), StartError);
            // The working directory belongs to the whole process, so it is put back before the
            // next case.
            std::filesystem::current_path(before);
        }
    }
}

// With a runner any file is the game's, execute bit or not: a file of
// another user's named as the game's path up to a blank ("u/My" beside
// "u/My Games", u a folder all may write) is not the game while the box's
// whole path names one.
TEST_F(RunnerOnPath, RunnerIsHandedTheBoxsWholePathNotAShorterFile) {
    const std::string shared = root / "u";
    const std::string windowsGame = shared + "/My Games/morvane.exe";
    writeBytes(windowsGame, "MZ");
    writeBytes(shared + "/My", "not executable");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    if (test::runningAsRoot()) {
        ASSERT_EQ(::chown((shared + "/My").c_str(), 65533, 65533), 0);
    }
    const std::string line = windowsGame + " +seta a 1";
    EXPECT_EQ(resolveLaunch(line, "fake-wine", searchPath, windowsGame).argv,
              (V{"fake-wine", windowsGame, "+seta", "a", "1"}));

    test::GameRecorder recorder;
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    test::setInheritedVariable("PATH", searchPath.c_str());
    startDetached(line, "fake-wine", windowsGame);
    test::setInheritedVariable("PATH", savedPath.c_str());
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, (V{windowsGame, "+seta", "a", "1"}));
}

TEST_F(RunnerOnPath, StandInRunnerReceivesTheGameAndItsArguments) {
    test::GameRecorder recorder;
    const char* oldPath = std::getenv("PATH");
    // Copied before the variable changes, since the pointer from getenv may not stay valid after
    // that.
    const std::string savedPath = oldPath ? oldPath : "";
    test::setInheritedVariable("PATH", searchPath.c_str());
    startDetached(game + " +set fs_game my$mod +connect a;b", "fake-wine --x");
    test::setInheritedVariable("PATH", savedPath.c_str());
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    // The dollar sign and the semicolon arrive untouched, so no shell reads the line on this way
    // either.
    EXPECT_EQ(runs[0].args, (V{"--x", game, "+set", "fs_game", "my$mod", "+connect", "a;b"}));
    EXPECT_EQ(runs[0].cwd, std::filesystem::current_path().string());
}

#endif

} // namespace
} // namespace morvane
