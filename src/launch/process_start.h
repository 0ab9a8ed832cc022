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

// The program and its arguments for an unquoted command line: the program is
// the shortest prefix, ending before a blank, that names an executable regular
// file; failing that, the text before the first blank. The rest is split with
// splitArguments. `isExecutable` is the file test (a seam for tests).
struct ProgramAndArguments {
    std::string program;
    std::vector<std::string> arguments;
};
ProgramAndArguments resolveCommandLine(std::string_view commandLine,
                                       bool (*isExecutable)(const std::string&));

// True when the path names a regular file the user may execute.
bool isExecutableFile(const std::string& path);

// Starts the command line as a detached process, minimised where the platform
// has show states, without a shell and without setting a working directory.
// Returns once the program has been started; throws StartError when it cannot
// be (no such file, not executable).
void startDetached(const std::string& commandLine);

} // namespace morvane
