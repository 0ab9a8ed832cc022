#pragma once

#include "session/session.h"

#include <QString>
#include <QStringList>
#include <functional>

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

// The preset a command line names, as Session::loadNamedPreset takes it; a
// name the code page cannot spell names nothing, and `message` gets its text.
bool loadNamedPreset(Session& session, const QString& name,
                     const std::function<void(const QString&)>& message);

#ifdef _WIN32
// A command line split into its arguments as Windows splits it, each whole
// in every character, whatever the code page.
QStringList commandLineArguments(const wchar_t* line);
#endif

} // namespace morvane
