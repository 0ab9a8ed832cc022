// Stands in for the game in tests. Each start writes one file, named after its
// process id, into the directory given by MORVANE_FAKE_GAME_OUT: the working
// directory on the first line, then one argument per line. On Windows it first
// writes <pid>.startup beside it: the command line as the process got it, then
// the STARTUPINFO flags and show state, one per line. With
// MORVANE_FAKE_GAME_SLEEP set it then stays alive that many seconds. On POSIX
// it first writes <pid>.posix: its session id, then the SigBlk and SigIgn
// lines of /proc/self/status (the blocked and the ignored signals).
#include <cstdio>
#include <cstdlib>
#include <string>
#ifdef _WIN32
#include <windows.h>
#else
#include <fstream>
#include <unistd.h>
#endif

namespace {

std::string workingDirectory() {
#ifdef _WIN32
    char cwd[MAX_PATH * 4];
    const DWORD n = GetCurrentDirectoryA(sizeof cwd, cwd);
    return n > 0 && n < sizeof cwd ? std::string(cwd, n) : std::string();
#else
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
#endif
}

unsigned long processId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

} // namespace

int main(int argc, char** argv) {
    const char* out = std::getenv("MORVANE_FAKE_GAME_OUT");
    if (!out) return 2;
    const std::string path = std::string(out) + "/" + std::to_string(processId());
    const std::string tmp = path + ".part";
#ifdef _WIN32
    STARTUPINFOA si{};
    si.cb = sizeof si;
    GetStartupInfoA(&si);
    if (FILE* f = std::fopen((path + ".startup").c_str(), "wb")) {
        char self[MAX_PATH * 2] = "";
        GetModuleFileNameA(nullptr, self, sizeof self);
        std::fprintf(f, "%s\n%lu\n%u\n%s\n", GetCommandLineA(),
                     static_cast<unsigned long>(si.dwFlags), static_cast<unsigned>(si.wShowWindow),
                     self);
        std::fclose(f);
    } else {
        return 3;
    }
#endif
#ifndef _WIN32
    if (FILE* f = std::fopen((path + ".posix").c_str(), "wb")) {
        std::fprintf(f, "%ld\n", static_cast<long>(getsid(0)));
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigBlk:", 0) == 0 || line.rfind("SigIgn:", 0) == 0)
                std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    } else {
        return 3;
    }
#endif
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return 3;
    std::fprintf(f, "%s\n", workingDirectory().c_str());
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    std::rename(tmp.c_str(), (path + ".args").c_str());
    if (const char* s = std::getenv("MORVANE_FAKE_GAME_SLEEP")) {
#ifdef _WIN32
        Sleep(static_cast<DWORD>(std::atoi(s)) * 1000);
#else
        sleep(static_cast<unsigned>(std::atoi(s)));
#endif
    }
    return 0;
}
