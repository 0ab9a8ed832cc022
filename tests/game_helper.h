#pragma once

// Runs the stand-in game and collects what each start of it received.
#include "test_support.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace morvane::test {

struct GameRun {
    std::string cwd;
    std::vector<std::string> args;
};

// Points the stand-in game at a fresh output directory for one test.
class GameRecorder {
public:
    GameRecorder() { ::setenv("MORVANE_FAKE_GAME_OUT", out_.str().c_str(), 1); }
    ~GameRecorder() { ::unsetenv("MORVANE_FAKE_GAME_OUT"); }

    // Waits until `count` starts have been recorded (or a few seconds passed).
    std::vector<GameRun> wait(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<GameRun> runs;
        for (;;) {
            runs = collect();
            if (runs.size() >= count || std::chrono::steady_clock::now() > deadline)
                return runs;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::vector<GameRun> collect() const {
        std::vector<GameRun> runs;
        for (const auto& e : std::filesystem::directory_iterator(out_.path())) {
            if (e.path().extension() != ".args")
                continue;
            std::istringstream in(readBytes(e.path().string()));
            GameRun run;
            std::getline(in, run.cwd);
            for (std::string line; std::getline(in, line);)
                run.args.push_back(line);
            runs.push_back(run);
        }
        return runs;
    }

private:
    TempDir out_;
};

// Copies the stand-in game to `path` (which may hold blanks), executable.
inline void installGame(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(FAKE_GAME, path, std::filesystem::copy_options::overwrite_existing);
}

// Zombie children of this process, read from /proc.
inline int zombieChildren() {
    int zombies = 0;
    const std::string self = std::to_string(::getpid());
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string stat = readBytes((e.path() / "stat").string());
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == self && state == "Z")
            ++zombies;
    }
    return zombies;
}

} // namespace morvane::test
