// The built launcher as its own process: where it keeps its settings, and
// that the signals of a logout, a shutdown or Ctrl+C end it as closing its
// window does. Linux only: the program's folder comes from /proc.
#include "fixtures/test_support.h"

#include <chrono>
#include <csignal>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace morvane::test {
namespace {

using namespace std::chrono_literals;

// A copy of the launcher in `folder`, started from `workingDir` on the
// offscreen platform, killed and reaped at the end of the test.
class Launcher {
  public:
    Launcher(const std::string& folder, const std::string& workingDir,
             const std::vector<int>& ignored = {}) {
        program_ = folder + "/morvane-launcher";
        std::filesystem::copy_file(LAUNCHER, program_);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).substr(0, 16) != "QT_QPA_PLATFORM=") env.emplace_back(*e);
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {program_.data(), nullptr};

        // Signal dispositions as a desktop session hands them on, whatever
        // the test runner was started with. A spawn can reset a signal but not
        // ignore one: for `ignored` (as nohup leaves SIGHUP) the parent ignores
        // it while it spawns, and the child inherits that.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        for (const int s : {SIGTERM, SIGHUP, SIGINT})
            sigaddset(&defaults, s);
        std::vector<struct sigaction> saved(ignored.size());
        for (std::size_t i = 0; i < ignored.size(); ++i) {
            struct sigaction ign = {};
            ign.sa_handler = SIG_IGN;
            ::sigaction(ignored[i], &ign, &saved[i]);
            sigdelset(&defaults, ignored[i]);
        }
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
        const int rc = posix_spawn(&pid_, program_.c_str(), &actions, &attr, argv, envp.data());
        for (std::size_t i = 0; i < ignored.size(); ++i)
            ::sigaction(ignored[i], &saved[i], nullptr);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        if (rc != 0) pid_ = -1;
    }
    ~Launcher() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    bool started() const { return pid_ > 0; }
    void send(int signo) const { ::kill(pid_, signo); }

    // The exit status, once the process has ended within `limit`.
    std::optional<int> exitStatus(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            const pid_t got = ::waitpid(pid_, &status, WNOHANG);
            if (got == pid_) {
                pid_ = -1;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(10ms);
        }
    }

    // True once the process catches `signo` (its handlers are in place).
    bool catches(int signo, std::chrono::milliseconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        const unsigned long long bit = 1ull << (signo - 1);
        for (;;) {
            std::istringstream status(readBytes("/proc/" + std::to_string(pid_) + "/status"));
            for (std::string line; std::getline(status, line);)
                if (line.rfind("SigCgt:", 0) == 0 &&
                    (std::stoull(line.substr(7), nullptr, 16) & bit) != 0)
                    return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(10ms);
        }
    }

  private:
    std::string program_;
    pid_t pid_ = -1;
};

// Waits until `path` holds exactly `bytes`.
bool waitForFile(const std::string& path, const std::string& bytes,
                 std::chrono::milliseconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!(exists(path) && readBytes(path) == bytes)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

std::string quotedLines(const std::vector<std::string>& values) {
    std::string out;
    for (const auto& v : values)
        out += (out.empty() ? "\"" : "\r\n\"") + v + "\"";
    return out;
}

TEST(LauncherProcess, KeepsItsSettingsInAFolderWhoseNameIsNotUtf8) {
    TempDir root;
    const std::string folder = root / "\xff\xfe dir";
    std::filesystem::create_directory(folder);
    Launcher launcher(folder, root.str());
    ASSERT_TRUE(launcher.started());

    // First start: the default path is written at once, beside the program.
    const std::string exePath = folder + "/morvane.exe";
    EXPECT_TRUE(waitForFile(folder + "/exepath.set", exePath));
    launcher.send(SIGTERM);
    EXPECT_EQ(launcher.exitStatus(10s), 0);
    EXPECT_EQ(readBytes(folder + "/exepath.set"), exePath);
    EXPECT_EQ(readBytes(folder + "/other.set"), quotedLines({"0", "", folder}))
        << "the preset list showed the program's folder";
    EXPECT_FALSE(exists(root / "exepath.set"));
}

struct SignalCase {
    const char* name;
    int signo;
};
void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class SessionEnd : public ::testing::TestWithParam<SignalCase> {
  protected:
    TempDir root;
    std::string folder = root / "Launcher folder";
    std::string game = root / "game";
    std::string presets = root / "presets";

    void SetUp() override {
        std::filesystem::create_directory(folder);
        std::filesystem::create_directory(presets);
        writeBytes(game + "/mymod/a.pk4", "x");
        writeBytes(folder + "/exepath.set", "/games/morvane.exe");
    }
};

// Both files are taken away once the window holds their values: only the
// close sequence can write them back, from what the window held.
TEST_P(SessionEnd, SignalRunsTheCloseSequence) {
    writeBytes(folder + "/other.set", quotedLines({"1", game, presets}));
    Launcher launcher(folder, root.str());
    ASSERT_TRUE(launcher.started());
    // The start-up scan gives the game directory its closing separator and
    // saves it: the load sequence has read both files.
    const std::string held = quotedLines({"1", game + "/", presets});
    ASSERT_TRUE(waitForFile(folder + "/other.set", held));
    std::filesystem::remove(folder + "/exepath.set");
    std::filesystem::remove(folder + "/other.set");

    launcher.send(GetParam().signo);
    EXPECT_EQ(launcher.exitStatus(10s), 0);
    EXPECT_EQ(readBytes(folder + "/exepath.set"), "/games/morvane.exe");
    EXPECT_EQ(readBytes(folder + "/other.set"), held);
}

// Without other.set the load sequence stops at "Game path not set!", a box
// nobody answers here; the signal still ends the launcher through its close
// sequence, which writes other.set for the first time.
TEST_P(SessionEnd, SignalEndsTheLauncherWhileAStartupMessageIsOpen) {
    Launcher launcher(folder, root.str());
    ASSERT_TRUE(launcher.started());
    ASSERT_TRUE(launcher.catches(GetParam().signo, 20s));
    launcher.send(GetParam().signo);
    EXPECT_EQ(launcher.exitStatus(10s), 0);
    EXPECT_EQ(readBytes(folder + "/exepath.set"), "/games/morvane.exe");
    EXPECT_EQ(readBytes(folder + "/other.set"), quotedLines({"0", "", folder}));
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEnd,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGHUP", SIGHUP},
                                           SignalCase{"SIGINT", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LauncherProcess, HangupIgnoredAtStartStaysIgnored) {
    // As `nohup morvane-launcher` leaves it: a hangup is not meant to end it.
    TempDir root;
    const std::string folder = root / "nohup";
    std::filesystem::create_directory(folder);
    Launcher launcher(folder, root.str(), {SIGHUP});
    ASSERT_TRUE(launcher.started());
    ASSERT_TRUE(waitForFile(folder + "/exepath.set", folder + "/morvane.exe"));
    ASSERT_TRUE(launcher.catches(SIGTERM, 20s));
    launcher.send(SIGHUP);
    EXPECT_EQ(launcher.exitStatus(1s), std::nullopt) << "still running";
    EXPECT_FALSE(exists(folder + "/other.set"));
    launcher.send(SIGTERM);
    EXPECT_EQ(launcher.exitStatus(10s), 0);
    EXPECT_TRUE(exists(folder + "/other.set"));
}

} // namespace
} // namespace morvane::test
