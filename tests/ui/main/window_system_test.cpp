// The built launcher started with no window system to reach: one line on
// standard error that names the display it tried, status 1 and nothing
// written; a platform that needs no display still opens the window.
#include "fixtures/child_signal.h"
#include "fixtures/test_support.h"
#include "ui/main/launcher_spawn.h"

#include <chrono>
#include <csignal>
#include <map>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace morvane::test {
namespace {

using namespace std::chrono_literals;

// A display number with no X server behind it on this machine.
std::string freeDisplay() {
    for (int n = 99;; ++n) {
        const std::string number = std::to_string(n);
        if (!exists("/tmp/.X11-unix/X" + number) && !exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
}

// The launcher copied into a folder of its own and started with the
// environment changed as `set` says (an empty value removes the variable),
// its standard error going to a file.
class Start {
  public:
    Start(const std::map<std::string, std::string>& set, const std::vector<std::string>& args) {
        std::filesystem::create_directory(folder);
        std::filesystem::copy_file(LAUNCHER, program);
        pid_ = spawnWithoutDisplay(program, args, root.str(), root / "stdout", errors, set);
    }
    ~Start() {
        if (signalChild(pid_, SIGKILL)) ::waitpid(pid_, nullptr, 0);
    }
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

    // The exit status (128 + the signal for a signal), once it ended within `limit`.
    std::optional<int> exitStatus(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(10ms);
        }
    }
    void send(int signo) const {
        EXPECT_TRUE(signalChild(pid_, signo)) << "no launcher of this test to signal";
    }
    bool started() const { return pid_ > 0; }

    TempDir root;
    std::string folder = root / "launcher";
    std::string program = folder + "/morvane-launcher";
    std::string errors = root / "stderr";

  private:
    pid_t pid_ = -1;
};

struct NoWindowCase {
    const char* name;
    std::map<std::string, std::string> environment; // "@" stands for a display with no server
    std::vector<std::string> args;
    std::string line; // "@" as above
};

void PrintTo(const NoWindowCase& c, std::ostream* os) {
    *os << c.name;
}

std::string withDisplay(std::string text, const std::string& display) {
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at))
        text.replace(at, 1, display);
    return text;
}

class NoWindowSystem : public ::testing::TestWithParam<NoWindowCase> {};

TEST_P(NoWindowSystem, SaysWhichDisplayItTriedInOneLineAndEndsWithStatusOne) {
    const std::string display = freeDisplay();
    std::map<std::string, std::string> environment;
    for (const auto& [name, value] : GetParam().environment)
        environment[name] = withDisplay(value, display);
    std::vector<std::string> args;
    for (const auto& a : GetParam().args)
        args.push_back(withDisplay(a, display));

    Start start(environment, args);
    ASSERT_TRUE(start.started());
    EXPECT_EQ(start.exitStatus(20s), 1);
    EXPECT_EQ(readBytes(start.errors), withDisplay(GetParam().line, display) + "\n");
    // Ended before the load sequence: not even a first start's exepath.set.
    EXPECT_EQ(entryCount(start.folder), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, NoWindowSystem,
    ::testing::Values(
        NoWindowCase{"NoDisplaySet",
                     {},
                     {},
                     "Cannot open the window: no display is set (DISPLAY and WAYLAND_DISPLAY "
                     "are empty)."},
        NoWindowCase{"DisplayWithNoServer",
                     {{"DISPLAY", "@"}},
                     {},
                     "Cannot open the window on the display \"@\" (DISPLAY)."},
        NoWindowCase{"DisplayOptionWithNoServer",
                     {},
                     {"-display", "@"},
                     "Cannot open the window on the display \"@\" (-display)."},
        NoWindowCase{"WaylandDisplayWithNoCompositor",
                     {{"WAYLAND_DISPLAY", "morvane-test-none"}, {"DISPLAY", "@"}},
                     {},
                     "Cannot open the window on the Wayland display \"morvane-test-none\" "
                     "(WAYLAND_DISPLAY) nor on the display \"@\" (DISPLAY)."},
        NoWindowCase{"X11ChosenWithOnlyAWaylandDisplay",
                     {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "morvane-test-none"}},
                     {},
                     "Cannot open the window: no display is set (DISPLAY is empty)."},
        NoWindowCase{"UnknownPlatform",
                     {{"QT_QPA_PLATFORM", "no-such-platform"}, {"DISPLAY", "@"}},
                     {},
                     "Cannot open the window: the Qt platform \"no-such-platform\" "
                     "(QT_QPA_PLATFORM) did not start."},
        NoWindowCase{"ControlCharactersStayOnTheLine",
                     {{"DISPLAY", "@\nx\ty"}},
                     {},
                     "Cannot open the window on the display \"@?x?y\" "
                     "(DISPLAY)."}),
    [](const auto& info) { return std::string(info.param.name); });

struct WindowCase {
    const char* name;
    std::map<std::string, std::string> environment;
    std::vector<std::string> args;
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class PlatformWithoutDisplay : public ::testing::TestWithParam<WindowCase> {};

// No display set, yet the window opens (its first start writes exepath.set)
// and a logout's SIGTERM still ends it through the close sequence. What Qt
// says while the application is made still reaches standard error.
TEST_P(PlatformWithoutDisplay, OpensTheWindowAndKeepsQtsOwnMessages) {
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"-style", "no-such-style"});
    Start start(GetParam().environment, args);
    ASSERT_TRUE(start.started());
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!exists(start.folder + "/exepath.set") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(readBytes(start.folder + "/exepath.set"), start.folder + "/morvane.exe");
    EXPECT_EQ(start.exitStatus(300ms), std::nullopt) << "the window stays open";
    start.send(SIGTERM);
    EXPECT_EQ(start.exitStatus(10s), 0);
    EXPECT_TRUE(exists(start.folder + "/other.set"));
    const std::string errors = readBytes(start.errors);
    EXPECT_NE(errors.find("no-such-style"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Cannot open the window"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Launcher, PlatformWithoutDisplay,
    ::testing::Values(
        WindowCase{"OffscreenThroughTheEnvironment", {{"QT_QPA_PLATFORM", "offscreen"}}, {}},
        WindowCase{"OffscreenThroughTheOption", {}, {"-platform", "offscreen"}},
        WindowCase{"ListOfPlatforms", {{"QT_QPA_PLATFORM", "xcb;offscreen"}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvane::test
