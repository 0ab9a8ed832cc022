/*
 * Starts a program from a single command line and leaves it running on its own. Windows gets the
 * line whole; on POSIX resolveCommandLine first finds where the program path ends and
 * splitArguments cuts up the rest. There the program runs in a grandchild process, and a pipe
 * carries the errno of a failed start back to the caller, who gets it as a StartError.
 */
#include "launch/process_start.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace morvane {

std::vector<std::string> splitArguments(std::string_view text) {
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t n = text.size();
    for (;;) {
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        if (i >= n) break;
        std::string arg;
        bool inQuotes = false;
        while (i < n && (inQuotes || (text[i] != ' ' && text[i] != '\t'))) {
            // Backslashes matter only before a quote: each pair gives one, and an odd one left
            // over makes the quote literal, so \\\" yields \" while C:\dir stays as it is.
            if (text[i] == '\\') {
                std::size_t slashes = 0;
                while (i < n && text[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < n && text[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg.push_back('"');
                        ++i;
                    }
                    // An even run leaves the quote to act below.
                } else {
                    arg.append(slashes, '\\');
                }
                continue;
            }
            if (text[i] == '"') {
                // Inside quotes a doubled quote stands for one quote character and the quoted part
                // goes on.
                if (inQuotes && i + 1 < n && text[i + 1] == '"') {
                    arg.push_back('"');
                    i += 2;
                    continue;
                }
                // Quotes may open mid-word: a"b c"d is the single argument ab cd, and "" alone
                // gives an empty one.
                inQuotes = !inQuotes;
                ++i;
                continue;
            }
            arg.push_back(text[i]);
            ++i;
        }
        args.push_back(std::move(arg));
    }
    return args;
}

ProgramAndArguments resolveCommandLine(std::string_view commandLine,
                                       bool (*isExecutable)(const std::string&)) {
    ProgramAndArguments out;
    // Tries ever longer prefixes that end at a blank or at the end of the line, so an unquoted
    // path may hold blanks: "/opt/My Game/run +set x" tests "/opt/My", then "/opt/My Game/run".
    // The shortest executable prefix wins.
    for (std::size_t i = 0; i <= commandLine.size(); ++i) {
        if (i != commandLine.size() && commandLine[i] != ' ') continue;
        if (i == 0) continue;
        const std::string prefix(commandLine.substr(0, i));
        if (isExecutable(prefix)) {
            out.program = prefix;
            out.arguments = splitArguments(commandLine.substr(i));
            return out;
        }
    }
    // With no executable prefix the first word is taken as the program, so that starting it fails
    // with the system's reason. A line that begins with a blank leaves the program empty.
    const auto blank = commandLine.find(' ');
    out.program = std::string(commandLine.substr(0, blank));
    if (blank != std::string_view::npos) out.arguments = splitArguments(commandLine.substr(blank));
    return out;
}

#ifdef _WIN32

bool isExecutableFile(const std::string& path) {
    const DWORD attrs = GetFileAttributesA(path.c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_DIRECTORY);
}

void startDetached(const std::string& commandLine) {
    // CreateProcess may write into the command-line buffer, so it gets a copy.
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWMINIMIZED;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        throw StartError("cannot start " + commandLine + ": error " +
                         std::to_string(GetLastError()));
    // Closing the handles does not end the new process; it only gives up this side's hold on it.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

#else

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

namespace {

bool writeAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void startDetached(const std::string& commandLine) {
    const ProgramAndArguments resolved = resolveCommandLine(commandLine, &isExecutableFile);
    if (resolved.program.empty()) throw StartError("no program in the command line");

    // Everything the child needs is built before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<std::string> storage;
    storage.reserve(resolved.arguments.size() + 1);
    storage.push_back(resolved.program);
    storage.insert(storage.end(), resolved.arguments.begin(), resolved.arguments.end());
    std::vector<char*> argv;
    // The pointers are taken once `storage` is complete, since growing it could move the strings
    // they point into.
    for (auto& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const char* program = resolved.program.c_str();

    // The grandchild reports a failed exec through this pipe; a successful exec
    // closes it (close-on-exec) and the parent reads end of file.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        throw StartError(std::string("cannot start: ") + std::strerror(errno));

    const pid_t child = ::fork();
    if (child < 0) {
        // Saved first, because close may overwrite errno.
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        throw StartError(std::string("cannot start: ") + std::strerror(err));
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        // The second fork lets the child exit at once, so the parent's wait is short. The
        // grandchild does not lead the new session and so cannot gain a controlling terminal by
        // opening one.
        const pid_t grandchild = ::fork();
        if (grandchild < 0) {
            const int err = errno;
            writeAll(report[1], &err, sizeof err);
            ::_exit(127);
        }
        if (grandchild > 0)
            ::_exit(0); // the grandchild is adopted by init: nobody waits, no zombie
        // Blocked and ignored signals carry over through exec, so the mask is emptied and SIGPIPE
        // reset before the program takes over.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        ::execv(program, argv.data());
        // Reached only when execv failed, as it does not return on success.
        const int err = errno;
        writeAll(report[1], &err, sizeof err);
        ::_exit(127);
    }

    ::close(report[1]);
    int status = 0;
    // Reaps the child so that it leaves no zombie; a signal that interrupts the wait only repeats
    // it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t got;
    do {
        // End of file comes only when all write ends are closed: the parent's just above, the
        // child's on exit and the grandchild's on exec.
        got = ::read(report[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) throw StartError("cannot start " + resolved.program + ": " + std::strerror(err));
}

#endif

} // namespace morvane
