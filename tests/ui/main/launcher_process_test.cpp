// The built launcher as its own process: where it keeps its settings, and
// that the signals of a logout, a shutdown or Ctrl+C end it as closing its
// window does. Linux only: the program's folder comes from /proc.
#include "fixtures/child_signal.h"
#include "fixtures/test_support.h"
#include "ui/main/launcher_spawn.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace morvane::test {
namespace {

using namespace std::chrono_literals;

// An address space limit and a fixed number of processors for the
// launcher, as `ulimit -v` and taskset give them.
struct Limits {
    rlim_t addressSpace = RLIM_INFINITY;
    int processors = 0; // 0: as the test has them
};

// A copy of the launcher in `folder`, started from `workingDir` on the
// offscreen platform, killed and reaped at the end of the test. `extraEnv`
// is added to the environment; `errFile`, when given, takes its standard error.
class Launcher {
  public:
    Launcher(const std::string& folder, const std::string& workingDir,
             const std::vector<int>& ignored = {}, const std::vector<std::string>& extraEnv = {},
             const std::string& errFile = {}, Limits limits = {}) {
        program_ = folder + "/morvane-launcher";
        std::filesystem::copy_file(LAUNCHER, program_);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).substr(0, 16) != "QT_QPA_PLATFORM=") env.emplace_back(*e);
        env.emplace_back("QT_QPA_PLATFORM=offscreen");
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> envp = nullEnded(env);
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
        if (!errFile.empty())
            posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A spawn cannot set limits either: the child inherits this thread's.
        rlimit space{};
        ::getrlimit(RLIMIT_AS, &space);
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        ::sched_getaffinity(0, sizeof cpus, &cpus);
        if (limits.processors > 0) {
            cpu_set_t fewer;
            CPU_ZERO(&fewer);
            for (int c = 0, taken = 0; c < CPU_SETSIZE && taken < limits.processors; ++c)
                if (CPU_ISSET(c, &cpus)) {
                    CPU_SET(c, &fewer);
                    ++taken;
                }
            ::sched_setaffinity(0, sizeof fewer, &fewer);
        }
        const rlimit limited{limits.addressSpace, space.rlim_max};
        ::setrlimit(RLIMIT_AS, &limited);
        const int rc = posix_spawn(&pid_, program_.c_str(), &actions, &attr, argv, envp.data());
        ::setrlimit(RLIMIT_AS, &space);
        ::sched_setaffinity(0, sizeof cpus, &cpus);
        for (std::size_t i = 0; i < ignored.size(); ++i)
            ::sigaction(ignored[i], &saved[i], nullptr);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        if (rc != 0) pid_ = -1;
    }
    ~Launcher() {
        if (signalChild(pid_, SIGKILL)) ::waitpid(pid_, nullptr, 0);
    }
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void send(int signo) const {
        EXPECT_TRUE(signalChild(pid_, signo)) << "no launcher of this test to signal";
    }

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

    // Its threads that wait in the open of a named pipe that has no writer.
    std::vector<std::string> openingAPipe() const {
        std::vector<std::string> threads;
        std::error_code ec;
        const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
        for (const auto& task : std::filesystem::directory_iterator(tasks, ec))
            if (readBytes((task.path() / "wchan").string()).starts_with("wait_for_partner"))
                threads.push_back(task.path().filename().string());
        return threads;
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

// An installed layout is decided by the package's marker alone: root, who
// may write in PREFIX/bin, still keeps the settings in the per-user folder,
// where the package's removal never leaves them behind. The marker is outside
// share/doc, which minimal images leave out.
TEST(LauncherProcess, InstalledLayoutKeepsNothingBesideTheProgram) {
    TempDir root;
    const std::string bin = root / "usr/bin";
    std::filesystem::create_directories(bin);
    writeBytes(root / "usr/share/morvane-launcher/installed", "");
    const std::string config = root / "config/morvane-launcher";
    Launcher launcher(bin, root.str(), {}, {"XDG_CONFIG_HOME=" + root / "config"});
    ASSERT_TRUE(launcher.started());
    EXPECT_TRUE(waitForFile(config + "/exepath.set", bin + "/morvane.exe"));
    launcher.send(SIGTERM);
    EXPECT_EQ(launcher.exitStatus(10s), 0);
    EXPECT_EQ(readBytes(config + "/other.set"), quotedLines({"0", "", config}));
    EXPECT_EQ(entryCount(bin), 1u) << "only the program";
}

// Qt looks for plugins and a qt.conf beside the program. From a folder
// others may write in, neither is taken: a qt.conf there that points the
// plugins nowhere would keep the launcher from starting at all. Nor is the
// morvane.exe there the first start's game path: another user could put
// any program there for "Run game!" to start.
TEST(LauncherProcess, TakesNoQtPluginOrQtConfFromAFolderOthersMayWriteIn) {
    TempDir root;
    const std::string config = root / "config/morvane-launcher";
    struct Case {
        const char* what;
        std::filesystem::perms mode;
        bool own;
    };
    using std::filesystem::perms;
    const Case cases[] = {
        {"1777", perms::all | perms::sticky_bit, false},
        {"0755",
         perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
             perms::others_exec,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = root / c.what;
        std::filesystem::create_directories(folder + "/platforms");
        if (!c.own) writeBytes(folder + "/qt.conf", "[Paths]\nPlugins=/nonexistent\n");
        std::filesystem::permissions(folder, c.mode);
        const std::string err = root / (std::string(c.what) + ".err");
        Launcher launcher(folder, root.str(), {},
                          {"XDG_CONFIG_HOME=" + root / "config", "QT_DEBUG_PLUGINS=1"}, err);
        ASSERT_TRUE(launcher.started());
        const std::string settings = c.own ? folder : config;
        if (c.own) {
            ASSERT_TRUE(waitForFile(settings + "/exepath.set", folder + "/morvane.exe"));
        } else {
            ASSERT_TRUE(launcher.catches(SIGTERM, 20s));
        }
        launcher.send(SIGTERM);
        EXPECT_EQ(launcher.exitStatus(10s), 0);
        // The way out stores the path the window held: none.
        EXPECT_EQ(readBytes(settings + "/exepath.set"), c.own ? folder + "/morvane.exe" : "");
        // Qt names every plugin folder it looks in.
        const bool searched =
            readBytes(err).find("\"" + folder + "/platforms\"") != std::string::npos;
        EXPECT_EQ(searched, c.own);
        EXPECT_EQ(exists(folder + "/exepath.set"), c.own);
    }
}

// ASan reserves far more address space than any limit leaves, and cannot
// start under one: this runs in the other builds.
#ifndef __SANITIZE_ADDRESS__
// The largest favourites file the cap lets in, in an address space too small
// to list it (`ulimit -v 450000`), with two processors, so that the number
// of threads, each with its stack and heap, is the same on every machine.
// The list stays empty, the file is kept, and the first start goes on to
// write exepath.set, which it does only after the list was filled.
TEST(LauncherProcess, LargestFavoritesFileInLittleMemoryLeavesTheListEmptyAndRuns) {
    TempDir root;
    const std::string folder = root / "prog";
    std::filesystem::create_directory(folder);
    const std::string favorites = folder + "/favorites.lst";
    {
        const std::string entry = "\"" + std::string(120, 's') + ".example.net:27666\"\r\n";
        constexpr std::size_t kCap = std::size_t{128} << 20; // the favourites file's cap
        std::ofstream out(favorites, std::ios::binary);
        for (std::size_t size = 0; size + entry.size() <= kCap; size += entry.size())
            out << entry;
    }
    const auto size = std::filesystem::file_size(favorites);
    const auto written = std::filesystem::last_write_time(favorites);
    Launcher launcher(folder, root.str(), {}, {}, {}, Limits{rlim_t{450000} * 1024, 2});
    ASSERT_TRUE(launcher.started());
    EXPECT_TRUE(waitForFile(folder + "/exepath.set", folder + "/morvane.exe", 30s));
    launcher.send(SIGTERM);
    EXPECT_EQ(launcher.exitStatus(20s), 0) << "134: ended by std::terminate";
    EXPECT_EQ(std::filesystem::file_size(favorites), size);
    EXPECT_EQ(std::filesystem::last_write_time(favorites), written);
    EXPECT_EQ(readBytes(folder + "/other.set"), quotedLines({"0", "", folder}));
}
#endif

// The window's first font use waits until the read-ahead has loaded the
// font configuration: never two threads in fontconfig's start at once. The
// configuration file is a named pipe of the test's, so that whoever loads
// it waits until the test writes it; while it waits, no second thread may
// come to load it too.
TEST(LauncherProcess, LoadsTheFontConfigurationOnOneThreadAtATime) {
    TempDir root;
    const std::string folder = root / "prog";
    std::filesystem::create_directory(folder);
    const std::string fontsConf = root / "fonts.conf";
    ASSERT_EQ(::mkfifo(fontsConf.c_str(), 0600), 0);
    // Two processors: one reader beside the window's thread on any machine.
    Launcher launcher(folder, root.str(), {}, {"FONTCONFIG_FILE=" + fontsConf}, {},
                      Limits{RLIM_INFINITY, 2});
    ASSERT_TRUE(launcher.started());
    // The most threads seen loading it at once.
    std::vector<std::string> most;
    const auto loading = [&] {
        const auto threads = launcher.openingAPipe();
        if (threads.size() > most.size()) most = threads;
        return threads.size();
    };
    const auto began = std::chrono::steady_clock::now();
    while (loading() == 0) {
        ASSERT_LT(std::chrono::steady_clock::now() - began, 20s)
            << "no thread seen loading the fonts (does /proc show wchan here?)";
        std::this_thread::sleep_for(5ms);
    }
    // Time for the window's thread to come to its first font use.
    const auto loadBegan = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - loadBegan < 2s) {
        std::this_thread::sleep_for(5ms);
        loading();
    }
    {
        const int fd = ::open(fontsConf.c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        const std::string conf = "<?xml version=\"1.0\"?>\n<fontconfig/>\n";
        EXPECT_EQ(::write(fd, conf.data(), conf.size()), static_cast<ssize_t>(conf.size()));
        ::close(fd);
    }
    std::string names;
    for (const auto& t : most)
        names += " " + t;
    EXPECT_EQ(most.size(), 1u) << "threads loading at once:" << names << " (the window's is "
                               << launcher.pid() << ")";
    // The window came up, with the configuration loaded once.
    EXPECT_TRUE(waitForFile(folder + "/exepath.set", folder + "/morvane.exe"));
    EXPECT_EQ(loading(), 0u);
    launcher.send(SIGTERM);
    EXPECT_EQ(launcher.exitStatus(10s), 0);
}

struct SignalCase {
    const char* name;
    int signo;
};
void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class EndSignal : public ::testing::TestWithParam<SignalCase> {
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
TEST_P(EndSignal, SignalRunsTheCloseSequence) {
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
TEST_P(EndSignal, SignalEndsTheLauncherWhileAStartupMessageIsOpen) {
    Launcher launcher(folder, root.str());
    ASSERT_TRUE(launcher.started());
    ASSERT_TRUE(launcher.catches(GetParam().signo, 20s));
    launcher.send(GetParam().signo);
    EXPECT_EQ(launcher.exitStatus(10s), 0);
    EXPECT_EQ(readBytes(folder + "/exepath.set"), "/games/morvane.exe");
    EXPECT_EQ(readBytes(folder + "/other.set"), quotedLines({"0", "", folder}));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGHUP", SIGHUP},
                                           SignalCase{"SIGINT", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

// A settings file as it lies on disk: which file it is, of what kind, and
// for a plain file its bytes. A save replaces the file, so it is another one.
struct OnDisk {
    bool there = false;
    ino_t inode = 0;
    mode_t type = 0;
    std::string bytes;
    bool operator==(const OnDisk&) const = default;
};
OnDisk onDisk(const std::string& path) {
    OnDisk out;
    struct stat st = {};
    if (::lstat(path.c_str(), &st) != 0) return out;
    out = {true, st.st_ino, static_cast<mode_t>(st.st_mode & S_IFMT), {}};
    if (S_ISREG(st.st_mode)) out.bytes = readBytes(path);
    return out;
}
void PrintTo(const OnDisk& f, std::ostream* os) {
    if (!f.there) {
        *os << "absent";
        return;
    }
    *os << "inode " << f.inode << (S_ISREG(f.type) ? ", plain file of " : ", not a plain file, ")
        << f.bytes.size() << " bytes";
    if (f.bytes.size() <= 200) *os << ": \"" << f.bytes << '"';
}

// What the close sequence is to do with one settings file: leave it as it
// was, write back what the load read from it, or write the first start's path.
enum class Outcome { Kept, WrittenBack, FirstStartPath };

// The load sequence stops at the first box it opens, which nobody answers;
// the signal reaches the launcher there. A file the load has read by then is
// written from what the window holds; one it could not read, or has not come
// to yet, stays as it was.
struct Folders {
    std::string program, game, presets;
};
struct Moment {
    const char* name;
    std::function<void(const Folders&)> prepare;
    Outcome exePath, otherSet, runner;
};

const std::string kExePath = "/games/morvane.exe";

void makeFifo(const std::string& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

const Moment kMoments[] = {
    {"ExePathTooLarge",
     [](const Folders& d) {
         writeBytes(d.program + "/exepath.set", std::string(2'000'000, 'x'));
         writeBytes(d.program + "/other.set", quotedLines({"1", d.game, d.presets}));
     },
     Outcome::Kept, Outcome::Kept, Outcome::Kept},
    {"ExePathLongerThanItsBox",
     [](const Folders& d) {
         writeBytes(d.program + "/exepath.set", std::string(32768, 'x'));
         writeBytes(d.program + "/other.set", quotedLines({"1", d.game, d.presets}));
         writeBytes(d.program + "/runner.set", "wine");
     },
     Outcome::Kept, Outcome::Kept, Outcome::Kept},
    {"ExePathFifo",
     [](const Folders& d) {
         makeFifo(d.program + "/exepath.set");
         writeBytes(d.program + "/other.set", quotedLines({"1", d.game, d.presets}));
     },
     Outcome::Kept, Outcome::Kept, Outcome::Kept},
    {"ExePathFolder",
     [](const Folders& d) {
         std::filesystem::create_directory(d.program + "/exepath.set");
         writeBytes(d.program + "/other.set", quotedLines({"1", d.game, d.presets}));
     },
     Outcome::Kept, Outcome::Kept, Outcome::Kept},
    {"OtherSetTooLarge",
     [](const Folders& d) {
         writeBytes(d.program + "/exepath.set", kExePath);
         writeBytes(d.program + "/other.set", std::string(2'000'000, 'x'));
         writeBytes(d.program + "/runner.set", "wine");
     },
     Outcome::WrittenBack, Outcome::Kept, Outcome::Kept},
    {"OtherSetLongerThanItsBox",
     [](const Folders& d) {
         writeBytes(d.program + "/exepath.set", kExePath);
         writeBytes(d.program + "/other.set",
                    quotedLines({"1", "/" + std::string(32767, 'g'), d.presets}));
     },
     Outcome::WrittenBack, Outcome::Kept, Outcome::Kept},
    {"OtherSetFifo",
     [](const Folders& d) {
         writeBytes(d.program + "/exepath.set", kExePath);
         makeFifo(d.program + "/other.set");
     },
     Outcome::WrittenBack, Outcome::Kept, Outcome::Kept},
    // Both files read; the game directory has not had its closing separator yet.
    {"RunnerSetFifo",
     [](const Folders& d) {
         writeBytes(d.program + "/exepath.set", kExePath);
         writeBytes(d.program + "/other.set", quotedLines({"1", d.game, d.presets}));
         makeFifo(d.program + "/runner.set");
     },
     Outcome::WrittenBack, Outcome::WrittenBack, Outcome::Kept},
    // A first start reads no other.set: one that is there stays as it was.
    {"FirstStartRunnerSetFifo",
     [](const Folders& d) {
         writeBytes(d.program + "/other.set", quotedLines({"1", d.game, d.presets}));
         makeFifo(d.program + "/runner.set");
     },
     Outcome::FirstStartPath, Outcome::Kept, Outcome::Kept},
};

struct MomentCase {
    const Moment* moment;
    SignalCase signal;
};

void PrintTo(const MomentCase& c, std::ostream* os) {
    *os << c.moment->name << " " << c.signal.name;
}

class EndSignalAtAMoment : public ::testing::TestWithParam<MomentCase> {};

TEST_P(EndSignalAtAMoment, WritesOnlyWhatTheLoadHasRead) {
    const Moment& moment = *GetParam().moment;
    TempDir root;
    const Folders folders{root / "Launcher folder", root / "game", root / "presets"};
    std::filesystem::create_directory(folders.program);
    std::filesystem::create_directory(folders.presets);
    writeBytes(folders.game + "/mymod/a.pk4", "x");
    moment.prepare(folders);
    const struct {
        const char* name;
        Outcome outcome;
        OnDisk before;
    } files[] = {
        {"exepath.set", moment.exePath, onDisk(folders.program + "/exepath.set")},
        {"other.set", moment.otherSet, onDisk(folders.program + "/other.set")},
        {"runner.set", moment.runner, onDisk(folders.program + "/runner.set")},
    };

    Launcher launcher(folders.program, root.str());
    ASSERT_TRUE(launcher.started());
    ASSERT_TRUE(launcher.catches(GetParam().signal.signo, 20s));
    launcher.send(GetParam().signal.signo);
    EXPECT_EQ(launcher.exitStatus(10s), 0);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const OnDisk after = onDisk(folders.program + "/" + f.name);
        switch (f.outcome) {
        case Outcome::Kept:
            EXPECT_EQ(after, f.before) << "kept as it was";
            break;
        case Outcome::WrittenBack:
            ASSERT_TRUE(f.before.there && after.there);
            EXPECT_NE(after.inode, f.before.inode) << "written by the close sequence";
            EXPECT_EQ(after.bytes, f.before.bytes);
            break;
        case Outcome::FirstStartPath:
            EXPECT_EQ(after.bytes, folders.program + "/morvane.exe");
            break;
        }
    }
}

std::vector<MomentCase> momentCases() {
    std::vector<MomentCase> out;
    for (const Moment& m : kMoments)
        for (const SignalCase& s : {SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGHUP", SIGHUP},
                                    SignalCase{"SIGINT", SIGINT}})
            out.push_back({&m, s});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Moments, EndSignalAtAMoment, ::testing::ValuesIn(momentCases()),
                         [](const auto& info) {
                             return std::string(info.param.moment->name) + "_" +
                                    info.param.signal.name;
                         });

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
