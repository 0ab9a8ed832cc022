#include "launch/process_start.h"

#ifdef _WIN32
#include "launch/windows_start.h"
#endif

#include "storage/text_file.h"
#include "system/paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <climits>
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
                if (inQuotes && i + 1 < n && text[i + 1] == '"') {
                    arg.push_back('"');
                    i += 2;
                    continue;
                }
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
                                       ProgramCheck (*check)(const std::string&),
                                       std::string_view exePath) {
    ProgramAndArguments out;
    // With an empty executable box the line begins with the options, and
    // names no program: no prefix of it is one, whatever the working folder
    // holds.
    if (commandLine.empty() || (exePath.empty() && commandLine.front() == ' ')) {
        out.arguments = splitArguments(commandLine);
        return out;
    }
    if (!exePath.empty() && commandLine.starts_with(exePath)) {
        std::string whole(exePath);
        if (check(whole) == ProgramCheck::Executable) {
            out.program = std::move(whole);
            out.arguments = splitArguments(commandLine.substr(exePath.size()));
            out.found = true;
            return out;
        }
    }
    // One prefix grows from blank to blank, so each byte of the line is copied once.
    std::string prefix;
    for (std::size_t blank = commandLine.find(' ');; blank = commandLine.find(' ', blank + 1)) {
        const std::size_t end = blank == std::string_view::npos ? commandLine.size() : blank;
        if (end > 0) {
            prefix.append(commandLine.substr(prefix.size(), end - prefix.size()));
            const ProgramCheck found = check(prefix);
            if (found == ProgramCheck::Executable) {
                out.program = std::move(prefix);
                out.arguments = splitArguments(commandLine.substr(end));
                out.found = true;
                return out;
            }
            if (found == ProgramCheck::TooLong) break;
        }
        if (blank == std::string_view::npos) break;
    }
    const auto blank = commandLine.find(' ');
    out.program = std::string(commandLine.substr(0, blank));
    if (blank != std::string_view::npos) out.arguments = splitArguments(commandLine.substr(blank));
    return out;
}

bool namesRunner(std::string_view runner) {
    return !splitArguments(runner).empty();
}

std::string lineThrough(std::string_view runner, std::string_view commandLine) {
    if (!namesRunner(runner)) return std::string(commandLine);
    std::string line(runner);
    line += ' ';
    line += commandLine;
    return line;
}

bool namesWindowsProgram(std::string_view commandLine, std::string_view exePath) {
    const ProgramAndArguments resolved =
        resolveCommandLine(commandLine, &checkExistingFile, exePath);
    if (!resolved.found) return false;
    try {
        return loadFileHead(resolved.program, 2) == "MZ";
    } catch (const FileError&) {
        return false;
    }
}

#ifdef _WIN32

ProgramCheck checkExistingFile(const std::string& path) {
    return checkProgramFile(path);
}

std::optional<std::string> windowsProgramFile(std::string_view name) {
    const std::size_t start = name.find_last_of("\\/:");
    const std::string_view last = start == std::string_view::npos ? name : name.substr(start + 1);
    // The system drops closing dots and blanks from a name: "morvane." would
    // open the file "morvane", which has no extension.
    if (last.empty() || last.back() == '.' || last.back() == ' ') return std::nullopt;
    std::string file(name);
    if (last.find('.') == std::string_view::npos) file += ".exe";
    return file;
}

ProgramCheck checkProgramFile(const std::string& path) {
    const std::optional<std::string> file = windowsProgramFile(path);
    if (!file) return ProgramCheck::NotExecutable;
    const DWORD attrs = GetFileAttributesA(file->c_str());
    return attrs != INVALID_FILE_ATTRIBUTES && !(attrs & FILE_ATTRIBUTE_DIRECTORY)
               ? ProgramCheck::Executable
               : ProgramCheck::NotExecutable;
}

void startDetachedThrough(const std::string& commandLine, CreateProcessFunction create,
                          const std::string& exePath) {
    // The program is named, the box's path first, as the start elsewhere
    // takes it: left to itself, Windows tries "C:\Program.exe" before
    // "C:\Program Files\...", which may be some other file. The line goes as
    // it stands, unquoted, so the game reads the preview's line. With no
    // program found, the system's own search decides and reports.
    const ProgramAndArguments resolved =
        resolveCommandLine(commandLine, &checkProgramFile, exePath);
    // Nothing in front of the options: the system would look for their first
    // word as a program, in the working folder among others.
    if (resolved.program.empty()) throw StartError("no program in the command line");
    const std::optional<std::string> program =
        resolved.found ? windowsProgramFile(resolved.program) : std::nullopt;
    // CreateProcess may write into the command-line buffer, so it gets a copy.
    std::vector<char> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWMINIMIZED;
    PROCESS_INFORMATION pi{};
    if (!create(program ? program->c_str() : nullptr, buffer.data(), nullptr, nullptr, FALSE, 0,
                nullptr, nullptr, &si, &pi))
        throw StartError("cannot start " + commandLine + ": error " +
                         std::to_string(GetLastError()));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

void startDetached(const std::string& commandLine, const std::string&, const std::string& exePath) {
    startDetachedThrough(commandLine, &CreateProcessA, exePath);
}

#else

namespace {

// PATH_MAX counts the closing NUL; NAME_MAX is the longest name a usual file
// system takes for one component.
#ifdef PATH_MAX
constexpr std::size_t kPathMax = PATH_MAX;
#else
constexpr std::size_t kPathMax = 4096;
#endif
#ifdef NAME_MAX
constexpr std::size_t kNameMax = NAME_MAX;
#else
constexpr std::size_t kNameMax = 255;
#endif

bool hasOverlongName(const std::string& path) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end - start > kNameMax) return true;
        if (slash == std::string::npos) return false;
        start = slash + 1;
    }
}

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

ProgramCheck checkFile(const std::string& path, bool executable) {
    if (path.empty()) return ProgramCheck::NotExecutable;
    if (path.size() >= kPathMax) return ProgramCheck::TooLong;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        // A name too long for its file system stays in every longer prefix; a
        // link whose target is too long does not, so only the name's own
        // length ends the search.
        return errno == ENAMETOOLONG && hasOverlongName(path) ? ProgramCheck::TooLong
                                                              : ProgramCheck::NotExecutable;
    return S_ISREG(st.st_mode) && (!executable || ::access(path.c_str(), X_OK) == 0)
               ? ProgramCheck::Executable
               : ProgramCheck::NotExecutable;
}

} // namespace

ProgramCheck checkProgramFile(const std::string& path) {
    return checkFile(path, true);
}

ProgramCheck checkExistingFile(const std::string& path) {
    return checkFile(path, false);
}

std::optional<std::string> findOnPath(const std::string& word, std::string_view searchPath) {
    if (word.find('/') != std::string::npos)
        return word.front() == '/' ? std::optional<std::string>(word) : std::nullopt;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = searchPath.find(':', start);
        const std::string_view dir =
            searchPath.substr(start, colon == std::string_view::npos ? colon : colon - start);
        if (!dir.empty() && dir.front() == '/') {
            std::string candidate = childPath(dir, word);
            if (checkProgramFile(candidate) == ProgramCheck::Executable) return candidate;
        }
        if (colon == std::string_view::npos) return std::nullopt;
        start = colon + 1;
    }
}

Launch resolveLaunch(std::string_view commandLine, std::string_view runner,
                     std::string_view searchPath, std::string_view exePath) {
    Launch launch;
    std::vector<std::string> words = splitArguments(runner);
    if (words.empty()) {
        ProgramAndArguments resolved = resolveCommandLine(commandLine, &checkProgramFile, exePath);
        if (resolved.program.empty()) throw StartError("no program in the command line");
        launch.file = resolved.program;
        launch.argv.push_back(std::move(resolved.program));
        for (auto& a : resolved.arguments)
            launch.argv.push_back(std::move(a));
        return launch;
    }
    const auto file = findOnPath(words.front(), searchPath);
    if (!file) throw StartError("cannot find " + words.front() + " on PATH");
    // The runner is told of a file that is there, never of a guess.
    ProgramAndArguments game = resolveCommandLine(commandLine, &checkExistingFile, exePath);
    if (!game.found) throw StartError("no file names the game in the command line");
    launch.file = *file;
    launch.argv = std::move(words);
    launch.argv.push_back(std::move(game.program));
    for (auto& a : game.arguments)
        launch.argv.push_back(std::move(a));
    return launch;
}

void startDetached(const std::string& commandLine, const std::string& runner,
                   const std::string& exePath) {
    const char* searchPath = std::getenv("PATH");
    // Without PATH, the system's own default, as execvp would take.
    std::string systemPath;
    if (!searchPath) {
        systemPath.resize(::confstr(_CS_PATH, nullptr, 0));
        if (!systemPath.empty()) {
            ::confstr(_CS_PATH, systemPath.data(), systemPath.size());
            systemPath.pop_back(); // its closing NUL
        }
    }
    Launch launch =
        resolveLaunch(commandLine, runner, searchPath ? searchPath : systemPath, exePath);

    // Everything the child needs is built before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<char*> argv;
    for (auto& s : launch.argv)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const char* program = launch.file.c_str();

    // The grandchild reports a failed exec through this pipe; a successful exec
    // closes it (close-on-exec) and the parent reads end of file.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        throw StartError(std::string("cannot start: ") + std::strerror(errno));

    const pid_t child = ::fork();
    if (child < 0) {
        const int err = errno;
        ::close(report[0]);
        ::close(report[1]);
        throw StartError(std::string("cannot start: ") + std::strerror(err));
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0) {
            const int err = errno;
            writeAll(report[1], &err, sizeof err);
            ::_exit(127);
        }
        if (grandchild > 0)
            ::_exit(0); // the grandchild is adopted by init: nobody waits, no zombie
        // The game starts as any program does: nothing blocked, nothing
        // ignored that the launcher (or whoever started it) ignored.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction byDefault = {};
        byDefault.sa_handler = SIG_DFL;
        for (int signo = 1; signo < NSIG; ++signo)
            ::sigaction(signo, &byDefault, nullptr);
        ::execv(program, argv.data());
        const int err = errno;
        writeAll(report[1], &err, sizeof err);
        ::_exit(127);
    }

    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) throw StartError("cannot start " + launch.file + ": " + std::strerror(err));
}

#endif

} // namespace morvane
