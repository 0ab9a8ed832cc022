// Stands in for the game in tests. Each start writes one file, named after its
// process id, into the directory given by MORVANE_FAKE_GAME_OUT: the working
// directory on the first line, then one argument per line. With
// MORVANE_FAKE_GAME_SLEEP set it then stays alive that many seconds.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* out = std::getenv("MORVANE_FAKE_GAME_OUT");
    if (!out)
        return 2;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        cwd[0] = '\0';
    const std::string path = std::string(out) + "/" + std::to_string(getpid());
    const std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return 3;
    std::fprintf(f, "%s\n", cwd);
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    std::rename(tmp.c_str(), (path + ".args").c_str());
    if (const char* s = std::getenv("MORVANE_FAKE_GAME_SLEEP"))
        sleep(static_cast<unsigned>(std::atoi(s)));
    return 0;
}
