// The mod scan (findMods) on a large game directory against two baselines
// walking the same tree: the floor, a single-thread opendir/readdir loop in
// this process that reads each sub-directory until it meets a "*.pk4" file and
// sorts what it found as the launcher does; and find(1), run as a whole
// process. The scan runs on 1, 2, 4 and 8 threads, as the launcher calls it,
// and confined to one core: this process pins itself to its first allowed CPU
// around the call and the threads it starts inherit that. Each also reports
// the processor time it took, all its threads together. All run in turns,
// after one unmeasured run each, so all see the same warm directory caches.
//
// Usage: mod_scan_bench [RUNS]
#include "bench_support.h"
#include "mods/mod_scan.h"
#include "system/name_order.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sched.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using namespace morvane::bench;

namespace {

constexpr int kDirectories = 20000;
constexpr int kFilesEach = 10;

void touch(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    ::close(fd);
}

// Every second directory holds a .pk4 among its files, not always in the same
// place in the listing.
void makeTree(const fs::path& game) {
    for (int d = 0; d < kDirectories; ++d) {
        char name[32];
        std::snprintf(name, sizeof name, "Dir%05d", d);
        const std::string dir = (game / name).string();
        if (::mkdir(dir.c_str(), 0755) != 0) throw std::runtime_error("cannot create " + dir);
        const int archive = d % 2 == 0 ? d / 2 % kFilesEach : -1;
        for (int f = 0; f < kFilesEach; ++f)
            touch(dir + "/" +
                  (f == archive ? "pak" + std::to_string(f) + ".pk4"
                                : "file" + std::to_string(f) + ".txt"));
    }
}

// Runs find over the tree with its output going to `output`; the time in ms.
double runFind(const std::string& game, const char* output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The timed runs write to the null device, which is never made or cut.
    const bool device = std::string_view(output) == "/dev/null";
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output,
                                     device ? O_WRONLY : O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const char* argv[] = {"find", game.c_str(), "-mindepth", "2",    "-maxdepth",
                          "2",    "-name",      "*.pk4",     nullptr};
    pid_t pid = 0;
    const auto start = Clock::now();
    const int rc = posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char**>(argv), environ);
    int status = 0;
    if (rc == 0) ::waitpid(pid, &status, 0);
    const auto end = Clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("find failed");
    return msBetween(start, end);
}

// The floor: one thread, one pass over each directory, no more than it takes
// to know which sub-directories hold an archive, and the same order of names.
std::vector<std::string> readdirMods(const std::string& game) {
    std::vector<std::string> mods;
    DIR* top = ::opendir(game.c_str());
    if (!top) throw std::runtime_error("cannot list " + game);
    const int topFd = ::dirfd(top);
    while (const dirent* d = ::readdir(top)) {
        if (d->d_type != DT_DIR || std::strcmp(d->d_name, ".") == 0 ||
            std::strcmp(d->d_name, "..") == 0)
            continue;
        const int fd = ::openat(topFd, d->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        DIR* sub = ::fdopendir(fd);
        if (!sub) {
            ::close(fd);
            continue;
        }
        while (const dirent* f = ::readdir(sub)) {
            const std::size_t n = std::strlen(f->d_name);
            if (f->d_type == DT_REG && f->d_name[0] != '.' && n >= 4 &&
                std::memcmp(f->d_name + n - 4, ".pk4", 4) == 0) {
                mods.emplace_back(d->d_name);
                break;
            }
        }
        ::closedir(sub);
    }
    ::closedir(top);
    std::sort(mods.begin(), mods.end(), morvane::nameLess);
    return mods;
}

// The processor time of all of this process's threads so far, user and system.
double processorMs() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_usec) / 1000;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs `f` with this thread, and every thread it starts, on one CPU.
template <typename F> auto onOneCore(F&& f) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        throw std::runtime_error("cannot read the CPU affinity");
    int first = 0;
    while (first < CPU_SETSIZE && !CPU_ISSET(first, &allowed))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (::sched_setaffinity(0, sizeof one, &one) != 0)
        throw std::runtime_error("cannot pin to one CPU");
    auto result = f();
    ::sched_setaffinity(0, sizeof allowed, &allowed);
    return result;
}

std::size_t lineCount(const fs::path& file) {
    std::ifstream in(file);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

} // namespace

int main(int argc, char* argv[]) {
    const int runs = runsFrom(argc > 1 ? argv[1] : nullptr, 11);
    try {
        TempDir work("morvane-modscan");
        const fs::path game = work.path() / "game";
        fs::create_directory(game);
        makeTree(game);
        const std::string gameDir = game.string() + "/";

        // All must see the same mods, or the comparison means nothing.
        const morvane::NameList found = morvane::findMods(gameDir);
        const std::vector<std::string> mods(found.begin(), found.end());
        const fs::path listed = work.path() / "find.out";
        runFind(game.string(), listed.c_str());
        if (mods.size() != kDirectories / 2 || lineCount(listed) != mods.size() ||
            readdirMods(game.string()) != mods)
            throw std::runtime_error("findMods, the readdir loop and find disagree on the mods");

        // Wall time, and the processor time of this process's threads together.
        std::vector<double> cpu;
        const auto timed = [&](auto&& scan) {
            const double cpuBefore = processorMs();
            const auto start = Clock::now();
            const auto found = scan();
            const double ms = msBetween(start, Clock::now());
            cpu.push_back(processorMs() - cpuBefore);
            if (!std::equal(found.begin(), found.end(), mods.begin(), mods.end()))
                throw std::runtime_error("a scan changed its answer");
            return ms;
        };
        // findMods on a given number of threads, then as the launcher calls
        // it, on one core, the readdir floor and find, in turns: each round
        // starts with the next one.
        const unsigned counts[] = {1, 2, 4, 8};
        constexpr std::size_t kCounts = std::size(counts);
        std::vector<double> byCount[kCounts], byCountCpu[kCounts];
        std::vector<double> scan, scanCpu, oneCore, floor, floorCpu, find;
        std::vector<std::function<void(bool)>> steps;
        for (std::size_t c = 0; c < kCounts; ++c)
            steps.push_back([&, c](bool keep) {
                const double ms = timed([&] { return morvane::findMods(gameDir, counts[c]); });
                if (keep) byCount[c].push_back(ms), byCountCpu[c].push_back(cpu.back());
            });
        steps.push_back([&](bool keep) {
            const double ms = timed([&] { return morvane::findMods(gameDir); });
            if (keep) scan.push_back(ms), scanCpu.push_back(cpu.back());
        });
        steps.push_back([&](bool keep) {
            const double ms =
                onOneCore([&] { return timed([&] { return morvane::findMods(gameDir); }); });
            if (keep) oneCore.push_back(ms);
        });
        steps.push_back([&](bool keep) {
            const double ms = timed([&] { return readdirMods(game.string()); });
            if (keep) floor.push_back(ms), floorCpu.push_back(cpu.back());
        });
        steps.push_back([&](bool keep) {
            const double ms = runFind(game.string(), "/dev/null");
            if (keep) find.push_back(ms);
        });
        for (int i = -1; i < runs; ++i)
            for (std::size_t k = 0; k < steps.size(); ++k)
                steps[(k + static_cast<std::size_t>(i + 1)) % steps.size()](i >= 0);

        std::printf("mod scan: %d sub-directories of %d files, %zu mods\n", kDirectories,
                    kFilesEach, mods.size());
        for (std::size_t c = 0; c < kCounts; ++c) {
            const std::string label = "findMods on " + std::to_string(counts[c]) + " thread(s)";
            printTimes(label.c_str(), byCount[c]);
            printTimes("  its processor time", byCountCpu[c]);
        }
        const std::string launcherLabel =
            "findMods (" + std::to_string(morvane::modScanThreads()) + " thread(s) here)";
        printTimes(launcherLabel.c_str(), scan);
        printTimes("  its processor time", scanCpu);
        printTimes("findMods on one core", oneCore);
        printTimes("readdir loop, one thread (floor)", floor);
        printTimes("  its processor time", floorCpu);
        printTimes("find -name '*.pk4' (a process)", find);
        for (std::size_t c = 1; c < kCounts; ++c) {
            const std::string label = "findMods on " + std::to_string(counts[c]) + " / on 1 thread";
            printRatio(label.c_str(), byCount[c], byCount[0], 0);
        }
        printRatio("findMods / readdir loop", scan, floor, 0);
        printRatio("findMods on one core / readdir loop", oneCore, floor, 0);
        printRatio("findMods / find", scan, find, 1.5);
        for (std::size_t c = 1; c < kCounts; ++c)
            addSummaryRow("mod scan on " + std::to_string(counts[c]) + " threads, 20,000 folders",
                          "findMods on 1 thread", byCount[c], byCount[0]);
        addSummaryRow("mod scan processor time on 8 threads", "on 1 thread",
                      byCountCpu[kCounts - 1], byCountCpu[0]);
        addSummaryRow("mod scan, 20,000 folders", "single-thread readdir loop", scan, floor);
        addSummaryRow("mod scan on one core, 20,000 folders", "single-thread readdir loop", oneCore,
                      floor);
        addSummaryRow("mod scan, 20,000 folders", "find process", scan, find);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mod_scan_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
