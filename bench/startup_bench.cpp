// Startup time: from starting the process to its main window being mapped on
// the X server, for the launcher and for a bare Qt window with about as many
// controls (bare_window), measured the same way and in turns, the one that
// goes first changing from round to round. The bare window reads no file:
// what the launcher takes more is its file work and its own window.
//
// Each scenario lays out a fresh program folder once: the launcher, its
// readme and the settings files, presets and favourites the scenario names,
// and a game directory beside it. Before every run the settings files are put
// back as they were laid out, and the launcher is killed (SIGKILL) once its
// window is mapped, so it writes nothing on the way out: every run finds the
// same files. The launcher learns nothing about being measured: this program
// watches the root window for the new top-level window of the child.
//
// Also the memory at the mapped window: the peak resident size (VmHWM) of
// both, read from /proc when the window is mapped; and the CPU time both took
// to the map, all threads together. For the largest scenario the launcher's
// CPU time is set against a floor: the same file work it does before its
// window is on the screen (favourites, preset list; the mods are scanned once
// the window shows) done by the launcher's own code on one thread of a process
// held to one core, plus the bare window's CPU time to its map.
//
// BENCH_OTHER_LAUNCHER names another launcher (one built from an earlier
// commit, say), run from the same folder in the same turns, the three taking
// turns at going first.
//
// Usage: startup_bench LAUNCHER BARE_WINDOW README [RUNS]   (DISPLAY must be set)
#include "bench_support.h"
#include "favorites/favorites_file.h"
#include "fixtures.h"
#include "fixtures/child_signal.h"
#include "info/project_info.h"
#include "presets/preset_list.h"
#include "storage/text_file.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace morvane::bench;

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what);
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A field of /proc/PID/status in KiB, or -1.
long statusKiB(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::atol(line.c_str() + prefix.size());
    return -1;
}

std::size_t entriesIn(const fs::path& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) fail("cannot list " + dir.string());
    std::size_t n = 0;
    while (const dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) ++n;
    ::closedir(d);
    return n;
}

struct Run {
    double ms = 0;
    double peakMiB = 0;     // VmHWM at the map
    double residentMiB = 0; // VmRSS at the map
    double cpuMs = 0;       // user + system CPU time of all threads, to the map
};

class MapWatcher {
  public:
    MapWatcher() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) fail("cannot open the X display (is DISPLAY set?)");
        root_ = DefaultRootWindow(display_);
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
        nameAtom_ = XInternAtom(display_, "_NET_WM_NAME", False);
        // Subscribed before any child starts, so no map can be missed.
        XSelectInput(display_, root_, SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~MapWatcher() { XCloseDisplay(display_); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    // Starts the program and measures it until its first top-level window is
    // mapped; that window must carry `title`.
    Run timeToMap(const fs::path& program, const std::string& title) {
        drain();
        const std::string path = program.string();
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        pid_t pid = 0;
        const auto start = Clock::now();
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
            fail("cannot start " + path);
        std::optional<Clock::time_point> mapped;
        std::string shown;
        Run run;
        while (!mapped) {
            while (XPending(display_)) {
                XEvent e;
                XNextEvent(display_, &e);
                if (e.type != MapNotify || e.xmap.event != root_ || e.xmap.override_redirect)
                    continue;
                const auto at = Clock::now();
                if (windowPid(e.xmap.window) != pid) continue;
                mapped = at;
                // Read before anything else: the process goes on while this one looks.
                run.peakMiB = static_cast<double>(statusKiB(pid, "VmHWM")) / 1024;
                run.residentMiB = static_cast<double>(statusKiB(pid, "VmRSS")) / 1024;
                shown = windowName(e.xmap.window);
                break;
            }
            if (mapped) break;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                fail(path + " ended before showing a window");
            if (msBetween(start, Clock::now()) > 60000) {
                stop(pid);
                fail(path + " showed no window within 60 s");
            }
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&fd, 1, 20);
        }
        run.cpuMs = stop(pid);
        if (shown != title)
            fail(path + " first showed \"" + shown + "\", not \"" + title +
                 "\" (a message box at startup?)");
        if (run.peakMiB <= 0) fail("no memory figures for " + path);
        run.ms = msBetween(start, *mapped);
        return run;
    }

  private:
    void drain() {
        while (XPending(display_)) {
            XEvent e;
            XNextEvent(display_, &e);
        }
    }
    // SIGKILL: the launcher must not save its settings on the way out.
    // Kills the program; the processor time it took, in ms.
    static double stop(pid_t pid) {
        if (!morvane::test::signalChild(pid, SIGKILL)) fail("no started program to stop");
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        const auto ms = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_usec) / 1000;
        };
        return ms(usage.ru_utime) + ms(usage.ru_stime);
    }
    long windowPid(Window w) {
        long pid = -1;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, w, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success &&
            data && count == 1 && format == 32)
            pid = *reinterpret_cast<long*>(data);
        if (data) XFree(data);
        return pid;
    }
    std::string windowName(Window w) {
        std::string name;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, w, nameAtom_, 0, 1024, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data && format == 8)
            name.assign(reinterpret_cast<char*>(data), count);
        if (data) XFree(data);
        return name;
    }

    Display* display_ = nullptr;
    Window root_ = 0;
    Atom pidAtom_ = None;
    Atom nameAtom_ = None;
};

struct Scenario {
    const char* heading;
    const char* label; // in the summary table
    int presets = 0;
    int favourites = 0;
    int mods = 0;
    // Without it the start-up scan adds the separator and saves other.set.
    bool closingSeparator = true;
    double target = 0;
    // For the CPU time to the map against the one-thread floor; 0: not measured.
    double cpuTarget = 0;
};

struct Programs {
    fs::path launcher, bare, readme;
    // Another launcher (say, one built from an earlier commit), run from the
    // same folder in the same turns when given.
    fs::path other;
};

// One scenario's folders, laid out once: the launcher's program folder, the
// settings files as laid out (kept outside it), the game directory and the
// bare window's own folder.
class Fixture {
  public:
    Fixture(const fs::path& root, const Programs& programs, const Scenario& s) : root_(root) {
        const fs::path dir = root / "launcher";
        const fs::path game = root / "game";
        fs::create_directories(dir);
        fs::create_directories(root / "laid-out");
        launcher_ = dir / programs.launcher.filename();
        fs::copy_file(programs.launcher, launcher_);
        fs::copy_file(programs.readme, dir / "readme.txt");
        if (!programs.other.empty()) {
            other_ = dir / (programs.other.filename().string() + "-other");
            fs::copy_file(programs.other, other_);
        }
        makeGameDirectory(game, s.mods);
        // As the launcher itself saves them after a first start; an ordinary
        // folder keeps its presets in a folder of their own.
        fs::path& presets = presets_;
        presets = dir;
        if (s.presets == 0) {
            presets = dir / "presets";
            fs::create_directory(presets);
        } else {
            makePresets(presets, s.presets);
        }
        settings_ = {
            {"exepath.set", (game / "morvane.exe").string()},
            {"other.set",
             quotedText({"0", game.string() + (s.closingSeparator ? "/" : ""), presets.string()})},
        };
        for (const auto& [name, bytes] : settings_)
            writeBytes(root / "laid-out" / name, bytes);
        if (s.favourites > 0) writeBytes(dir / "favorites.lst", favouritesText(s.favourites));
        restore();
        entries_ = entriesIn(dir);

        const fs::path bareDir = root / "bare";
        fs::create_directories(bareDir);
        bare_ = bareDir / programs.bare.filename();
        fs::copy_file(programs.bare, bare_);
        fs::copy_file(programs.readme, bareDir / "readme.txt");
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    const fs::path& launcher() const { return launcher_; }
    const fs::path& other() const { return other_; }
    const fs::path& bare() const { return bare_; }
    fs::path presets() const { return presets_; }
    fs::path game() const { return root_ / "game"; }

    // The settings files back as laid out, and nothing else in the folder.
    void restore() const {
        for (const auto& [name, bytes] : settings_) {
            fs::copy_file(root_ / "laid-out" / name, launcher_.parent_path() / name,
                          fs::copy_options::overwrite_existing);
        }
        if (entries_ && entriesIn(launcher_.parent_path()) != entries_)
            fail("the launcher left files behind in " + launcher_.parent_path().string());
    }
    // Whether other.set is still as laid out.
    bool otherSetAsLaidOut() const {
        return readBytes(launcher_.parent_path() / "other.set") == settings_.back().second;
    }

  private:
    fs::path root_, launcher_, bare_, presets_, other_;
    std::vector<std::pair<std::string, std::string>> settings_;
    std::size_t entries_ = 0;
};

// The CPU time of the launcher's file work to its map on one thread: a child
// held to one core reads the favourites, lists the presets and clears their
// stale temporaries as the launcher's read-ahead does, and reports its user +
// system time in ms. (The mod scan waits for the window to show.)
double oneThreadFloorMs(const Fixture& fixture) {
    int report[2];
    if (::pipe(report) != 0) fail("cannot make a pipe");
    const pid_t child = ::fork();
    if (child < 0) fail("cannot fork");
    if (child == 0) {
        ::close(report[0]);
        cpu_set_t current, one;
        CPU_ZERO(&one);
        if (sched_getaffinity(0, sizeof current, &current) == 0)
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
                if (CPU_ISSET(cpu, &current)) {
                    CPU_SET(cpu, &one);
                    break;
                }
        sched_setaffinity(0, sizeof one, &one);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        const std::string dir = fixture.launcher().parent_path().string();
        std::size_t seen = morvane::readFavoritesSnapshot(dir).entries.size();
        morvane::NameList temporaries;
        const std::string presets = fixture.presets().string() + "/";
        if (const auto names = morvane::listPresets(presets, &temporaries)) seen += names->size();
        morvane::removeStaleTemporaries(presets, temporaries);
        getrusage(RUSAGE_SELF, &after);
        const auto ms = [](const timeval& a, const timeval& b) {
            return static_cast<double>(b.tv_sec - a.tv_sec) * 1000 +
                   static_cast<double>(b.tv_usec - a.tv_usec) / 1000;
        };
        const double used =
            seen == 0 ? -1
                      : ms(before.ru_utime, after.ru_utime) + ms(before.ru_stime, after.ru_stime);
        [[maybe_unused]] const ssize_t n = ::write(report[1], &used, sizeof used);
        ::_exit(0);
    }
    ::close(report[1]);
    double used = -1;
    const ssize_t got = ::read(report[0], &used, sizeof used);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got != sizeof used || used < 0) fail("the one-thread floor read nothing");
    return used;
}

void compare(MapWatcher& watcher, const Programs& programs, const Scenario& s, int runs,
             const fs::path& work) {
    static int serial = 0;
    const auto laidOutAt = Clock::now();
    const Fixture fixture(work / ("scenario" + std::to_string(++serial)), programs, s);
    const double layOutSeconds = msBetween(laidOutAt, Clock::now()) / 1000;

    const std::string launcherTitle = std::string(morvane::kProgramTitle) + " " + morvane::kVersion;
    // Each program's figures, with the way to run it once.
    struct Measured {
        std::string label;
        std::function<Run()> run;
        std::vector<double> ms, peak, rss, cpu;
    };
    std::vector<Measured> programsRun;
    std::vector<double> floorCpu; // the one-thread floor plus the bare window
    const auto launcherRun = [&](const fs::path& program) {
        return [&, program] {
            fixture.restore();
            const Run run = watcher.timeToMap(program, launcherTitle);
            // The scan saved the separator it added: the start went the whole way.
            if (fixture.otherSetAsLaidOut() != s.closingSeparator)
                fail(std::string("other.set was ") + (s.closingSeparator ? "" : "not ") +
                     "rewritten at startup");
            return run;
        };
    };
    programsRun.push_back({"launcher", launcherRun(fixture.launcher()), {}, {}, {}, {}});
    programsRun.push_back({"bare window (baseline)",
                           [&] { return watcher.timeToMap(fixture.bare(), "Bare window"); },
                           {},
                           {},
                           {},
                           {}});
    if (!fixture.other().empty())
        programsRun.push_back({"other launcher", launcherRun(fixture.other()), {}, {}, {}, {}});
    // In turns after one unmeasured round: each round starts with the next
    // program, so none always finds the caches as another left them.
    const std::size_t n = programsRun.size();
    for (int i = -1; i < runs; ++i)
        for (std::size_t k = 0; k < n; ++k) {
            Measured& m = programsRun[(k + static_cast<std::size_t>(i + 1)) % n];
            const Run run = m.run();
            if (i < 0) continue;
            m.ms.push_back(run.ms);
            m.peak.push_back(run.peakMiB);
            m.rss.push_back(run.residentMiB);
            m.cpu.push_back(run.cpuMs);
            if (&m == &programsRun[1] && s.cpuTarget > 0)
                floorCpu.push_back(oneThreadFloorMs(fixture) + run.cpuMs);
        }
    fixture.restore();
    const Measured& launcher = programsRun[0];
    const Measured& bare = programsRun[1];

    std::printf("startup to main window mapped: %s   (laid out in %.1f s)\n", s.heading,
                layOutSeconds);
    printComparison("launcher", launcher.ms, "bare window (baseline)", bare.ms,
                    "launcher / bare window", s.target);
    std::printf("  memory at the map, median MiB: launcher peak %.1f (resident %.1f), bare "
                "window peak %.1f (resident %.1f); peak ratio %.2f\n",
                median(launcher.peak), median(launcher.rss), median(bare.peak), median(bare.rss),
                median(launcher.peak) / median(bare.peak));
    std::printf("  processor time to the map, median ms: launcher %.1f, bare window %.1f\n",
                median(launcher.cpu), median(bare.cpu));
    addSummaryRow(std::string("startup: ") + s.label, "bare window", launcher.ms, bare.ms);
    addSummaryRow(std::string("startup peak memory (VmHWM): ") + s.label, "bare window",
                  launcher.peak, bare.peak, "MiB");
    addSummaryRow(std::string("startup processor time: ") + s.label, "bare window", launcher.cpu,
                  bare.cpu);
    if (n > 2) {
        const Measured& other = programsRun[2];
        printComparison("launcher", launcher.ms, "other launcher", other.ms,
                        "launcher / other launcher", 0);
        printRatio("other launcher / bare window", other.ms, bare.ms, 0);
        std::printf("  other launcher: peak %.1f MiB (ratio to it %.2f), processor time %.1f ms "
                    "(ratio to it %.2f)\n",
                    median(other.peak), median(launcher.peak) / median(other.peak),
                    median(other.cpu), median(launcher.cpu) / median(other.cpu));
        addSummaryRow(std::string("startup: ") + s.label, "other launcher", launcher.ms, other.ms);
        addSummaryRow(std::string("startup peak memory (VmHWM): ") + s.label, "other launcher",
                      launcher.peak, other.peak, "MiB");
        addSummaryRow(std::string("startup processor time: ") + s.label, "other launcher",
                      launcher.cpu, other.cpu);
    }
    if (s.cpuTarget > 0) {
        std::printf("CPU time to the map, user + system, all threads: %s\n", s.heading);
        printComparison("launcher", launcher.cpu, "one-thread floor + bare window", floorCpu,
                        "launcher / floor", s.cpuTarget);
        addSummaryRow(std::string("startup CPU to the map: ") + s.label,
                      "one-thread floor + bare window", launcher.cpu, floorCpu);
    }
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s LAUNCHER BARE_WINDOW README [RUNS]\n", argv[0]);
        return 2;
    }
    // BENCH_OTHER_LAUNCHER=PATH runs that launcher too, in the same turns.
    const char* other = std::getenv("BENCH_OTHER_LAUNCHER");
    const Programs programs{fs::absolute(argv[1]), fs::absolute(argv[2]), fs::absolute(argv[3]),
                            other && *other ? fs::absolute(other) : fs::path()};
    const int runs = runsFrom(argc > 4 ? argv[4] : nullptr, 15);
    const Scenario scenarios[] = {
        {"ordinary settings (empty game directory, no presets, no favourites)", "ordinary", 0, 0, 0,
         true, 1.1},
        {"10,000 presets", "10,000 presets", 10000, 0, 0},
        {"100,000 presets", "100,000 presets", 100000, 0, 0},
        {"100,000 favourites", "100,000 favourites", 0, 100000, 0},
        {"20,000 mods", "20,000 mods", 0, 0, 20000},
        {"10,000 presets, 10,000 favourites, 10,000 mods", "10k presets+favourites+mods", 10000,
         10000, 10000, true, 1.3},
        {"100,000 presets, 100,000 favourites, 20,000 mods", "100k presets+favourites, 20k mods",
         100000, 100000, 20000, true, 2.0, 1.2},
        {"ordinary settings, game directory without its closing separator (other.set saved)",
         "ordinary, other.set saved", 0, 0, 0, false},
    };
    try {
        TempDir work("morvane-startup");
        MapWatcher watcher;
        // BENCH_ONLY=TEXT runs only the scenarios whose label holds TEXT.
        const char* only = std::getenv("BENCH_ONLY");
        for (const Scenario& s : scenarios)
            if (!only || std::strstr(s.label, only))
                compare(watcher, programs, s, runs, work.path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "startup_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
