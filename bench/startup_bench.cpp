// Startup time: from starting the process to its main window being mapped on
// the X server, for the launcher and for a bare Qt window with about as many
// controls, measured the same way and in turns. Every run starts in a fresh
// program directory. The launcher learns nothing about being measured: this
// program watches the root window for the new top-level window of the child.
//
// Usage: startup_bench LAUNCHER BARE_WINDOW README [RUNS]   (DISPLAY must be set)
#include "bench_support.h"
#include "info/project_info.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace morvane::bench;

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what);
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    if (!out.flush()) fail("cannot write " + file.string());
}

std::string quoted(const std::vector<std::string>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? "\r\n\"" : "\"") + values[i] + "\"";
    return text;
}

struct Settings {
    fs::path gameDirectory;
    int favourites = 0;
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

    // Starts the program and returns the milliseconds until its first
    // top-level window is mapped; that window must carry `title`.
    double timeToMap(const fs::path& program, const std::string& title) {
        drain();
        const std::string path = program.string();
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        pid_t pid = 0;
        const auto start = Clock::now();
        if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
            fail("cannot start " + path);
        std::optional<Clock::time_point> mapped;
        std::string shown;
        while (!mapped) {
            while (XPending(display_)) {
                XEvent e;
                XNextEvent(display_, &e);
                if (e.type != MapNotify || e.xmap.event != root_ || e.xmap.override_redirect)
                    continue;
                const auto at = Clock::now();
                if (windowPid(e.xmap.window) != pid) continue;
                mapped = at;
                shown = windowName(e.xmap.window);
                break;
            }
            if (mapped) break;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid)
                fail(path + " ended before showing a window");
            if (msBetween(start, Clock::now()) > 30000) {
                stop(pid);
                fail(path + " showed no window within 30 s");
            }
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            ::poll(&fd, 1, 20);
        }
        stop(pid);
        if (shown != title)
            fail(path + " first showed \"" + shown + "\", not \"" + title +
                 "\" (a message box at startup?)");
        return msBetween(start, *mapped);
    }

  private:
    void drain() {
        while (XPending(display_)) {
            XEvent e;
            XNextEvent(display_, &e);
        }
    }
    static void stop(pid_t pid) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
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

// A program directory as a user's would be after the first start: the program,
// its readme and, for the launcher, the settings that take startup the whole way.
fs::path layOut(const fs::path& dir, const fs::path& program, const fs::path& readme,
                const Settings* settings) {
    fs::create_directories(dir);
    const fs::path copy = dir / program.filename();
    fs::copy_file(program, copy);
    fs::copy_file(readme, dir / "readme.txt");
    if (settings) {
        const fs::path presets = dir / "presets";
        fs::create_directory(presets);
        writeBytes(dir / "exepath.set", (settings->gameDirectory / "morvane.exe").string());
        writeBytes(dir / "other.set",
                   quoted({"0", settings->gameDirectory.string() + "/", presets.string()}));
        if (settings->favourites > 0) {
            std::vector<std::string> servers;
            for (int i = 0; i < settings->favourites; ++i)
                servers.push_back("10." + std::to_string(i / 250 % 250) + "." +
                                  std::to_string(i % 250) + ".7:27666");
            writeBytes(dir / "favorites.lst", quoted(servers));
        }
    }
    return copy;
}

void makeMods(const fs::path& gameDirectory, int count) {
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "mod%04d", i);
        fs::create_directories(gameDirectory / name);
        writeBytes(gameDirectory / name / "x.pk4", "");
    }
}

struct Programs {
    fs::path launcher, bare, readme;
};

void compare(MapWatcher& watcher, const Programs& programs, const char* heading,
             const Settings& settings, int runs, double target, const fs::path& work) {
    const std::string launcherTitle = std::string(morvane::kProgramTitle) + " " + morvane::kVersion;
    std::vector<double> launcher, bare;
    static int serial = 0;
    // One run of each first, unmeasured, so that both start with warm caches.
    for (int i = -1; i < runs; ++i) {
        const fs::path a = work / ("run" + std::to_string(++serial));
        const double l = watcher.timeToMap(layOut(a, programs.launcher, programs.readme, &settings),
                                           launcherTitle);
        fs::remove_all(a);
        const fs::path b = work / ("run" + std::to_string(++serial));
        const double w =
            watcher.timeToMap(layOut(b, programs.bare, programs.readme, nullptr), "Bare window");
        fs::remove_all(b);
        if (i >= 0) {
            launcher.push_back(l);
            bare.push_back(w);
        }
    }
    std::printf("%s\n", heading);
    printComparison("launcher", launcher, "bare window (baseline)", bare, "launcher / bare window",
                    target);
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s LAUNCHER BARE_WINDOW README [RUNS]\n", argv[0]);
        return 2;
    }
    const Programs programs{fs::absolute(argv[1]), fs::absolute(argv[2]), fs::absolute(argv[3])};
    const int runs = runsFrom(argc > 4 ? argv[4] : nullptr, 15);
    try {
        TempDir work("morvane-startup");
        MapWatcher watcher;

        Settings plain{work.path() / "game", 0};
        fs::create_directory(plain.gameDirectory);
        compare(watcher, programs,
                "startup to main window mapped (empty game directory, no favourites)", plain, runs,
                1.2, work.path());

        Settings large{work.path() / "game-with-mods", 10000};
        makeMods(large.gameDirectory, 2000);
        compare(watcher, programs, "startup to main window mapped (10000 favourites, 2000 mods)",
                large, runs, 1.5, work.path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "startup_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
