#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

class StartError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Splits argument text the way the Windows C runtime splits a command line:
// blanks and tabs separate; double quotes group and are dropped; inside quotes
// "" is a literal quote; 2n backslashes before a quote give n backslashes and
// the quote acts, 2n+1 give n backslashes and a literal quote; other
// backslashes are literal.
std::vector<std::string> splitArguments(std::string_view text);

// One argument quoted so that splitArguments (and the Windows C runtime)
// gives it back unchanged: in double quotes, with backslashes doubled only
// before a quote. Templated for the wide text a Windows shortcut holds.
template <typename Char> std::basic_string<Char> quoteArgument(std::basic_string_view<Char> arg) {
    std::basic_string<Char> out(1, Char('"'));
    std::size_t slashes = 0;
    for (const Char c : arg) {
        if (c == Char('\\')) {
            ++slashes;
        } else {
            // Backslashes before a quote, and the quote itself, each take one more.
            if (c == Char('"')) out.append(slashes + 1, Char('\\'));
            slashes = 0;
        }
        out.push_back(c);
    }
    // Those before the closing quote are doubled too.
    out.append(slashes, Char('\\'));
    out.push_back(Char('"'));
    return out;
}

// What the file test finds at one prefix of the command line.
enum class ProgramCheck {
    Executable,    // a regular file the user may execute: the program
    NotExecutable, // anything else; a longer prefix may still name the program
    TooLong,       // too long a path for the system, as is every longer prefix
};

// The program and its arguments for an unquoted command line. `exePath`, the
// executable box's value that the line begins with, is the program when it
// passes the file test: a shorter prefix that happens to name a file (one
// another user put in a folder above the game, say) never takes over.
// Otherwise the program is the shortest prefix, ending before a blank, that
// passes it; failing that, the text before the first blank. The rest is split
// with splitArguments. `check` is the file test (a seam for tests); the search
// ends at the first prefix it finds too long.
struct ProgramAndArguments {
    std::string program;
    std::vector<std::string> arguments;
    bool found = false; // whether the program passed the file test
};
ProgramAndArguments resolveCommandLine(std::string_view commandLine,
                                       ProgramCheck (*check)(const std::string&),
                                       std::string_view exePath = {});

// Whether the path names a program, or is longer than any path the system
// takes. POSIX: a regular file the user may execute. Windows: the file
// CreateProcess would run for that name (windowsProgramFile), which must be
// there and no folder.
ProgramCheck checkProgramFile(const std::string& path);
// The test for a program that a runner starts (a Windows program under wine):
// any regular file, execute bit or not. On Windows, which has no runner, the
// same as checkProgramFile.
ProgramCheck checkExistingFile(const std::string& path);

// True when the runner text holds a word, that is, names a runner at all.
bool namesRunner(std::string_view runner);
// The line the preview shows: the runner as typed, then the game's line.
std::string lineThrough(std::string_view runner, std::string_view commandLine);

// True when the command line's program, found as a runner would find it, is
// a file that starts with "MZ", as Windows programs do.
bool namesWindowsProgram(std::string_view commandLine, std::string_view exePath = {});

#ifndef _WIN32
// Where `searchPath` (PATH's value) finds the program `word`: the first
// folder holding an executable regular file of that name. Empty and relative
// entries are skipped: the working directory never supplies a program. A
// word holding "/" is taken as it stands when it is an absolute path, and
// found nowhere when it is a relative one.
std::optional<std::string> findOnPath(const std::string& word, std::string_view searchPath);

// What a start executes: the file and the whole argument vector. Without a
// runner, the program of resolveCommandLine. With one, the runner split as
// the arguments are, its first word found on `searchPath`, then the game's
// program found with checkExistingFile, then the game's arguments. Throws
// StartError when the runner or the game's file is not found.
struct Launch {
    std::string file;
    std::vector<std::string> argv;
};
Launch resolveLaunch(std::string_view commandLine, std::string_view runner,
                     std::string_view searchPath, std::string_view exePath = {});
#endif

// Starts the command line as a detached process, minimised where the platform
// has show states, without a shell and without setting a working directory.
// The program is that of resolveCommandLine, `exePath` first. Off Windows a
// runner that names a word starts the game (resolveLaunch, on PATH); Windows
// has no runner. Returns once the program has been started; throws
// StartError when it cannot be (no such file, not executable).
void startDetached(const std::string& commandLine, const std::string& runner = {},
                   const std::string& exePath = {});

} // namespace morvane
