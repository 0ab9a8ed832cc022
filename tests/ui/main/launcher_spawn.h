#pragma once
// What the tests that start the built launcher as its own process share.
#include "fixtures/test_support.h"

#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace morvane::test {

// The lines of a settings file as the launcher writes them: each value in
// double quotes, CR LF between them.
inline std::string quotedLines(const std::vector<std::string>& values) {
    std::string out;
    for (const auto& v : values)
        out += (out.empty() ? "\"" : "\r\n\"") + v + "\"";
    return out;
}

// Starts `program` with `args` from `workingDir`, with this process's
// environment less every way to a display and changed as `set` says (an
// empty value removes the variable); standard input at its end from the
// start (an empty pipe, no device of the machine's), output and errors to
// the files given. The process id, or -1.
inline pid_t spawnWithoutDisplay(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& workingDir, const std::string& outPath,
                                 const std::string& errPath,
                                 const std::map<std::string, std::string>& set = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        const std::string name(v.substr(0, v.find('=')));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
            !set.contains(name))
            env.emplace_back(v);
    }
    for (const auto& [name, value] : set)
        if (!value.empty()) env.push_back(name + "=" + value);
    std::vector<char*> envp = nullEnded(env);
    std::vector<std::string> storage{program};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv = nullEnded(storage);

    int input[2];
    if (::pipe2(input, O_CLOEXEC) != 0) return -1;
    ::close(input[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    return pid;
}

} // namespace morvane::test
