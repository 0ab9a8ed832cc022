// The launcher started with arguments, as a script or a shortcut starts it:
// no display, no window, messages on standard error, and nothing written
// but what "Run game!" writes. Linux only: the program's folder comes from /proc.
#include "fixtures/game_helper.h"
#include "fixtures/test_support.h"
#include "ui/main/launcher_spawn.h"

#include <chrono>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace morvane::test {
namespace {

using namespace std::chrono_literals;

struct Outcome {
    int status = -1; // the exit status, or 128 + the signal
    std::string out;
    std::string err;
};

// Runs `program` with `args` from `workingDir` with no display of any kind,
// to its end.
Outcome run(const std::string& program, const std::vector<std::string>& args,
            const std::string& workingDir, const std::map<std::string, std::string>& set = {}) {
    TempDir io;
    const pid_t pid = spawnWithoutDisplay(program, args, workingDir, io / "out", io / "err", set);
    Outcome o;
    if (pid < 0) return o;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = readBytes(io / "out");
    o.err = readBytes(io / "err");
    return o;
}

// Every file under `dir` with its bytes and time of change: a run that
// writes nothing leaves the same.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        const auto when = std::to_string(e.last_write_time().time_since_epoch().count());
        files[e.path().string()] =
            when + (e.is_regular_file() ? ":" + readBytes(e.path().string()) : "");
    }
    return files;
}

const std::string kHead = "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n";
// mod, console, fullscreen, additional, cheats, skip intro, max FPS, FPS, server.
const std::string kPreset =
    kHead + quotedLines({"mymod", "1", "0", "+exec a.cfg", "0", "1", "1", "144", "srv"});
const std::vector<std::string> kPresetArgs = {"+set",
                                              "fs_game",
                                              "mymod",
                                              "+seta",
                                              "com_allowConsole",
                                              "1",
                                              "+seta",
                                              "r_fullscreen",
                                              "0",
                                              "+vid_restart",
                                              "+exec",
                                              "a.cfg",
                                              "+seta",
                                              "g_skipIntro",
                                              "1",
                                              "+seta",
                                              "com_unlock_timingMethod",
                                              "1",
                                              "+seta",
                                              "com_unlock_maxFPS",
                                              "144",
                                              "+seta",
                                              "com_unlockFPS",
                                              "1",
                                              "+connect",
                                              "srv"};

class CommandLine : public ::testing::Test {
  protected:
    TempDir root;
    std::string folder = root / "Launcher folder";
    std::string launcher = folder + "/morvane-launcher";
    std::string presets = root / "my presets";
    std::string game = root / "My Games/morvane game";
    GameRecorder recorder;

    void SetUp() override {
        std::filesystem::create_directories(folder);
        std::filesystem::create_directories(presets);
        std::filesystem::copy_file(LAUNCHER, launcher);
        installGame(game);
    }
    // Settings of a launcher used before: the game, a preset folder, and
    // close-after-start ticked, which a script never follows.
    void useSettings() const {
        writeBytes(folder + "/exepath.set", game);
        writeBytes(folder + "/other.set", quotedLines({"1", root / "gamedir", presets}));
    }
    Outcome launch(const std::vector<std::string>& args) const {
        return run(launcher, args, root.str());
    }
    // No start recorded, once a start would have been.
    bool noGameStarted() const {
        std::this_thread::sleep_for(200ms);
        return recorder.collect().empty();
    }
};

TEST_F(CommandLine, VersionAndHelpWithoutADisplay) {
    const Outcome version = launch({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "morvane-launcher 1.1\n");
    EXPECT_EQ(version.err, "");

    const Outcome help = launch({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--preset <NAME>", "--print-command-line", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(entryCount(folder), 1u) << "nothing but the launcher";
}

struct NotUnderstood {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const NotUnderstood& row, std::ostream* out) {
    *out << row.name;
}

class ArgumentsNotUnderstood : public CommandLine,
                               public ::testing::WithParamInterface<NotUnderstood> {};

TEST_P(ArgumentsNotUnderstood, EndWithStatusTwo) {
    useSettings();
    writeBytes(presets + "/p1.lpr", kPreset);
    const auto before = snapshot(root.str());
    const Outcome o = launch(GetParam().args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("Try --help."), std::string::npos) << o.err;
    EXPECT_TRUE(noGameStarted());
    EXPECT_EQ(snapshot(root.str()), before);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, ArgumentsNotUnderstood,
                         ::testing::Values(NotUnderstood{"UnknownOption", {"--bogus"}},
                                           NotUnderstood{"PresetWithoutItsOption", {"p1.lpr"}},
                                           NotUnderstood{"PresetWithoutAName", {"--preset"}},
                                           NotUnderstood{"TwoPresets",
                                                         {"--preset", "p1", "--preset", "p1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game inherits the environment the launcher was given, not the
// launcher's own display settings; and a preset may be named like one of
// Qt's options, which Qt never sees.
TEST_F(CommandLine, GameKeepsTheEnvironmentAndAPresetMayLookLikeAQtOption) {
    useSettings();
    const std::string script = root / "env-game";
    writeBytes(script, "#!/bin/sh\nprintf '%s' \"${QT_QPA_PLATFORM-unset}\" > \"$0.env\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    writeBytes(folder + "/exepath.set", script);
    writeBytes(presets + "/-reverse.lpr", kPreset);
    const Outcome o = launch({"--preset", "-reverse"});
    EXPECT_EQ(o.status, 0) << o.err;
    for (int i = 0; i < 100 && !std::filesystem::exists(script + ".env"); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(readBytes(script + ".env"), "unset");
}

// Named as listed, without its ".lpr" (where a file of that name is not
// listed), and by a path.
struct PresetName {
    const char* name;
    const char* preset;
    bool asPath; // in the preset folder, named by its whole path
};

void PrintTo(const PresetName& row, std::ostream* out) {
    *out << row.name;
}

class PresetNamed : public CommandLine, public ::testing::WithParamInterface<PresetName> {};

TEST_P(PresetNamed, StartsTheGameAsRunGameDoesWithoutTheCloseSequence) {
    useSettings();
    writeBytes(presets + "/p1.lpr", kPreset);
    writeBytes(presets + "/p1", "not a preset, and not listed");
    const std::string otherSet = readBytes(folder + "/other.set");
    const std::string name =
        GetParam().asPath ? presets + "/" + GetParam().preset : std::string(GetParam().preset);
    const Outcome o = launch({"--preset", name});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, "");
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.back().args, kPresetArgs);
    EXPECT_EQ(readBytes(folder + "/exepath.set"), game);
    EXPECT_EQ(readBytes(folder + "/other.set"), otherSet) << "no close sequence";
    EXPECT_EQ(entryCount(folder), 3u);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, PresetNamed,
                         ::testing::Values(PresetName{"AsListed", "p1.lpr", false},
                                           PresetName{"WithoutItsExtension", "p1", false},
                                           PresetName{"ByItsPath", "p1.lpr", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A preset copied from an 8.3 name: named without its ".LPR", as the list
// shows it with it.
TEST_F(CommandLine, PresetWithoutItsExtensionFindsItInUpperCase) {
    useSettings();
    writeBytes(presets + "/B.LPR", kPreset);
    const Outcome o = launch({"--preset", "B"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, kPresetArgs);
}

// The game in "u/My Games", u a folder all may write, and another user's
// program "u/My" beside it: the preset starts the game, not "My".
TEST_F(CommandLine, PresetStartsTheGameNotAProgramWhereItsPathHasABlank) {
    useSettings();
    writeBytes(presets + "/p1.lpr", kPreset);
    const std::string shared = root / "u";
    installGame(shared + "/My Games/morvane game");
    writeBytes(folder + "/exepath.set", shared + "/My Games/morvane game");
    installGame(shared + "/My");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((shared + "/My").c_str(), 65533, 65533), 0);
    }
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const Outcome o = launch({"--preset", "p1"});
    EXPECT_EQ(o.status, 0) << o.err;
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, kPresetArgs);
}

TEST_F(CommandLine, FirstStartWritesOnlyWhatTheGameStartWrites) {
    // No settings at all: the preset list is the program's folder and the
    // path the default one, which the start stores as "Run game!" does.
    installGame(folder + "/morvane.exe");
    writeBytes(folder + "/p1.lpr", kPreset);
    const Outcome o = launch({"--preset=p1"});
    EXPECT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(recorder.wait(1).size(), 1u);
    EXPECT_EQ(recorder.collect()[0].args, kPresetArgs);
    EXPECT_EQ(readBytes(folder + "/exepath.set"), folder + "/morvane.exe");
    EXPECT_FALSE(exists(folder + "/other.set"));
    EXPECT_FALSE(exists(folder + "/favorites.lst"));
}

struct Failure {
    const char* name;
    std::string bytes; // of presets/case.lpr
    const char* preset;
    std::string err; // "{presets}" stands for the preset folder
    bool started;    // whether the start was tried, which stores the path
};

void PrintTo(const Failure& row, std::ostream* out) {
    *out << row.name;
}

const Failure kFailures[] = {
    {"WrongHeader", "\"morvane launcher profile\"\r\n\"1.0\"", "case.lpr",
     "Invalid or corrupted preset file!\n", false},
    {"Version1_1", "\"Morvane Launcher Profile\"\r\n\"1.1\"", "case", "Invalid version!\n", false},
    {"EndsAfterLine6", kHead + quotedLines({"m", "1", "1", "x"}), "case.lpr",
     "Error while loading preset!\n", false},
    {"NotInTheList", kPreset, "other", "No preset other in {presets}\n", false},
    {"NoSuchPath", kPreset, "/nowhere/case.lpr", "Error while loading preset!\n", false},
    {"TheGameIsGone", kPreset, "case.lpr", "Error! Bad exe filename, or invalid values!\n", true},
};

class LoadOrStartFailure : public CommandLine, public ::testing::WithParamInterface<Failure> {};

TEST_P(LoadOrStartFailure, GoesToStandardErrorWithStatusOne) {
    useSettings();
    const Failure& c = GetParam();
    std::string err = c.err;
    if (const auto at = err.find("{presets}"); at != std::string::npos) err.replace(at, 9, presets);
    writeBytes(presets + "/case.lpr", c.bytes);
    writeBytes(folder + "/exepath.set", c.started ? root / "gone" : game);
    const auto before = snapshot(root.str());
    const Outcome o = launch({"--preset", c.preset});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, err);
    EXPECT_EQ(o.out, "");
    if (c.started) {
        // Written again before the start, with the same bytes.
        EXPECT_EQ(readBytes(folder + "/exepath.set"), root / "gone");
    } else {
        EXPECT_EQ(snapshot(root.str()), before);
    }
    EXPECT_TRUE(noGameStarted());
}

INSTANTIATE_TEST_SUITE_P(CommandLine, LoadOrStartFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLine, PrintsThePreviewLineAndWritesNothing) {
    const std::string fresh = folder + "/morvane.exe +seta r_fullscreen 1 +vid_restart "
                                       "+seta net_allowCheats 1 +seta g_skipIntro 1\n";
    Outcome o = launch({"--print-command-line"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, fresh) << "a first start's line";
    EXPECT_EQ(entryCount(folder), 1u) << "not even exepath.set";

    useSettings();
    writeBytes(presets + "/p1.lpr", kPreset);
    const auto before = snapshot(root.str());
    o = launch({"--print-command-line"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, game + " +seta r_fullscreen 1 +vid_restart +seta net_allowCheats 1 "
                            "+seta g_skipIntro 1\n");
    o = launch({"--preset", "p1", "--print-command-line"});
    EXPECT_EQ(o.status, 0);
    std::string expected = game;
    for (const auto& a : kPresetArgs)
        expected += " " + a;
    EXPECT_EQ(o.out, expected + "\n");
    EXPECT_EQ(o.err, "");
    EXPECT_TRUE(noGameStarted());
    EXPECT_EQ(snapshot(root.str()), before);
}

TEST_F(CommandLine, RunnerGoesFirstInThePrintedLineAndStartsTheGame) {
    useSettings();
    // A Windows game without the execute bit, started through a stand-in on PATH.
    const std::string windowsGame = root / "My Games/morvane.exe";
    writeBytes(windowsGame, "MZ");
    writeBytes(folder + "/exepath.set", windowsGame);
    writeBytes(folder + "/runner.set", "fake-wine --x");
    writeBytes(presets + "/p1.lpr", kPreset);
    installGame(root / "bin/fake-wine");
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setInheritedVariable("PATH", (root / "bin").c_str());

    const Outcome printed = launch({"--preset", "p1", "--print-command-line"});
    std::vector<std::string> expected = {"--x", windowsGame};
    expected.insert(expected.end(), kPresetArgs.begin(), kPresetArgs.end());
    std::string line = "fake-wine";
    for (const auto& a : expected)
        line += " " + a;
    EXPECT_EQ(printed.out, line + "\n");
    const Outcome started = launch({"--preset", "p1"});
    setInheritedVariable("PATH", savedPath.c_str());
    EXPECT_EQ(started.status, 0) << started.err;
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args, expected);
}

TEST_F(CommandLine, UnreadableSettingsAreReportedAndKept) {
    useSettings();
    std::filesystem::remove(folder + "/other.set");
    std::filesystem::create_directory(folder + "/other.set");
    installGame(folder + "/morvane.exe");
    writeBytes(folder + "/p1.lpr", kPreset);
    const Outcome o = launch({"--preset", "p1"});
    // Read as empty, as the window does: the preset list is the program's folder.
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "Cannot read " + folder + "/other.set: Is a directory\n");
    EXPECT_EQ(recorder.wait(1).size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/other.set"));
}

// Another user made the per-user folder beforehand, in a folder anyone may
// write (XDG_CONFIG_HOME pointing there), and links exepath.set to a secret
// of the player's: nothing there is read or written, and the secret never
// shows as the game path, whatever is swapped in while the launcher reads.
TEST_F(CommandLine, SettingsInAnotherUsersFolderAreNeitherReadNorWritten) {
    if (!runningAsRoot()) GTEST_SKIP() << "needs a second account: runs as root";
    const std::string bin = root / "usr/bin";
    std::filesystem::create_directories(bin);
    writeBytes(root / "usr/share/morvane-launcher/installed", "");
    std::filesystem::copy_file(LAUNCHER, bin + "/morvane-launcher");
    writeBytes(root / "secret", "the secret");
    ASSERT_EQ(::chmod((root / "secret").c_str(), 0600), 0);
    const std::string open = root / "x";
    const std::string settings = open + "/morvane-launcher";
    std::filesystem::create_directories(settings);
    for (const std::string& made : {open, settings}) {
        ASSERT_EQ(::chown(made.c_str(), 65533, 65533), 0);
        ASSERT_EQ(::chmod(made.c_str(), 0777), 0);
    }
    std::filesystem::create_symlink(root / "secret", settings + "/exepath.set");
    ASSERT_EQ(::lchown((settings + "/exepath.set").c_str(), 65533, 65533), 0);
    const auto before = snapshot(root.str());
    const Outcome o = run(bin + "/morvane-launcher", {"--print-command-line"}, root.str(),
                          {{"XDG_CONFIG_HOME", open}});
    EXPECT_EQ(o.out.find("the secret"), std::string::npos) << o.out;
    EXPECT_NE(o.err.find("Cannot read " + settings + "/exepath.set: Folder " + open +
                         " owned by another user\n"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(snapshot(root.str()), before) << "nothing written";
}

} // namespace
} // namespace morvane::test
