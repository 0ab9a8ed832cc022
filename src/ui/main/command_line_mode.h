#pragma once

#include <QStringList>

namespace morvane {

// The launcher started with arguments, as scripts and shortcuts start it:
// --help, --version, --preset NAME and --print-command-line. Opens no window
// and needs no display; messages go to standard error. Returns the exit
// status: 0 done, 1 a message ended it, 2 the arguments are not understood.
int runCommandLine(int& argc, char** argv);

// Whether the arguments ask for the command line rather than the window:
// any argument but Qt's own options does. With those alone (the session
// manager restarts a program as "PROGRAM -session ID"; "-style NAME") the
// window opens as it always has, and Qt takes them.
bool wantsCommandLine(int argc, char** argv);

#ifdef _WIN32
// A command line split into its arguments as Windows splits it, each whole
// in every character, whatever the code page.
QStringList commandLineArguments(const wchar_t* line);
#endif

} // namespace morvane
