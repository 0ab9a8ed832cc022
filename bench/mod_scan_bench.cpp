// The mod scan on a large game directory against find(1) walking the same
// tree, run as a whole process. Both run in turns, after one unmeasured run
// each, so both see the same warm directory caches.
//
// Usage: mod_scan_bench [RUNS]
#include "bench_support.h"
#include "mods/mod_scan.h"

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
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
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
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

        // Both must see the same mods, or the comparison means nothing.
        const std::size_t mods = morvane::findMods(gameDir).size();
        const fs::path listed = work.path() / "find.out";
        runFind(game.string(), listed.c_str());
        if (mods != kDirectories / 2 || lineCount(listed) != mods)
            throw std::runtime_error("findMods and find disagree on the mods");

        std::vector<double> scan, find;
        for (int i = 0; i < runs; ++i) {
            const auto start = Clock::now();
            const auto found = morvane::findMods(gameDir);
            scan.push_back(msBetween(start, Clock::now()));
            if (found.size() != mods) throw std::runtime_error("findMods changed its answer");
            find.push_back(runFind(game.string(), "/dev/null"));
        }
        std::printf("mod scan: %d sub-directories of %d files, %zu mods\n", kDirectories,
                    kFilesEach, mods);
        printComparison("findMods", scan, "find -name '*.pk4' (baseline)", find, "findMods / find",
                        1.5);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mod_scan_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
