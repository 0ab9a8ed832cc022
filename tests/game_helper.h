#pragma once

// Runs the stand-in game and collects what each start of it received.
#include "test_support.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace morvane::test {

// Windows finds a program only under its .exe name.
#ifdef _WIN32
inline constexpr const char* kProgramSuffix = ".exe";
#else
inline constexpr const char* kProgramSuffix = "";
#endif

struct GameRun {
    unsigned long pid = 0;
    std::string cwd;
    std::vector<std::string> args;
    // Windows only: the command line as the process got it, and its STARTUPINFO.
    std::string commandLine;
    unsigned long startFlags = 0;
    unsigned showWindow = 0;
};

// Sets (or, with nullptr, removes) a variable that started programs inherit.
inline void setInheritedVariable(const char* name, const char* value) {
#ifdef _WIN32
    SetEnvironmentVariableA(name, value);
#else
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
#endif
}

// Points the stand-in game at a fresh output directory for one test.
class GameRecorder {
  public:
    GameRecorder() { setInheritedVariable("MORVANE_FAKE_GAME_OUT", out_.str().c_str()); }
    ~GameRecorder() { setInheritedVariable("MORVANE_FAKE_GAME_OUT", nullptr); }

    // Waits until `count` starts have been recorded (or a few seconds passed).
    std::vector<GameRun> wait(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<GameRun> runs;
        for (;;) {
            runs = collect();
            if (runs.size() >= count || std::chrono::steady_clock::now() > deadline) return runs;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    std::vector<GameRun> collect() const {
        std::vector<GameRun> runs;
        for (const auto& e : std::filesystem::directory_iterator(out_.path())) {
            if (e.path().extension() != ".args") continue;
            // A record always holds a line end. One that reads empty was caught
            // just as it appeared (seen under wine under load) and is read
            // again on the next call.
            const std::string record = readBytes(e.path().string());
            if (record.empty()) continue;
            std::istringstream in(record);
            GameRun run;
            run.pid = std::stoul(e.path().stem().string());
            std::getline(in, run.cwd);
            for (std::string line; std::getline(in, line);)
                run.args.push_back(line);
#ifdef _WIN32
            const std::string startup =
                readBytes((out_.path() / (e.path().stem().string() + ".startup")).string());
            if (startup.empty()) continue;
            std::istringstream startupIn(startup);
            std::getline(startupIn, run.commandLine);
            startupIn >> run.startFlags >> run.showWindow;
#endif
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

#ifdef _WIN32
// True while a process object for `pid` still exists some seconds after the
// process ended: then someone, the launcher, still holds a handle to it.
inline bool processObjectLingers(unsigned long pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
        if (!h) return false;
        WaitForSingleObject(h, 1000);
        CloseHandle(h);
        if (std::chrono::steady_clock::now() > deadline) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Wine hands a program whose unquoted path holds blanks a command line with
// that path quoted; Windows itself passes the line unchanged.
inline bool underWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}
#else
// Zombie children of this process, read from /proc.
inline int zombieChildren() {
    int zombies = 0;
    const std::string self = std::to_string(::getpid());
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string stat = readBytes((e.path() / "stat").string());
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state, ppid;
        rest >> state >> ppid;
        if (ppid == self && state == "Z") ++zombies;
    }
    return zombies;
}
#endif

} // namespace morvane::test
