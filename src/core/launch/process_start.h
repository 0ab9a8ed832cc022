#pragma once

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

// What the file test finds at one prefix of the command line.
enum class ProgramCheck {
    Executable,    // a regular file the user may execute: the program
    NotExecutable, // anything else; a longer prefix may still name the program
    TooLong,       // too long a path for the system, as is every longer prefix
};

// The program and its arguments for an unquoted command line: the program is
// the shortest prefix, ending before a blank, that names an executable regular
// file; failing that, the text before the first blank. The rest is split with
// splitArguments. `check` is the file test (a seam for tests); the search ends
// at the first prefix it finds too long.
struct ProgramAndArguments {
    std::string program;
    std::vector<std::string> arguments;
};
ProgramAndArguments resolveCommandLine(std::string_view commandLine,
                                       ProgramCheck (*check)(const std::string&));

// Whether the path names a regular file the user may execute, or is longer
// than any path the system takes.
ProgramCheck checkProgramFile(const std::string& path);

// Starts the command line as a detached process, minimised where the platform
// has show states, without a shell and without setting a working directory.
// Returns once the program has been started; throws StartError when it cannot
// be (no such file, not executable).
void startDetached(const std::string& commandLine);

} // namespace morvane
