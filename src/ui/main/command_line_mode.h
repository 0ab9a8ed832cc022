#pragma once

#include <QByteArray>
#include <string>

namespace morvane {

// Reads a translation for the program directory; empty when there is none.
using TranslationReader = QByteArray (*)(const std::string& programDir);

// The launcher started with arguments, as scripts and shortcuts start it:
// --help, --version, --preset NAME and --print-command-line. Opens no window
// and needs no display; messages go to standard error. Returns the exit
// status: 0 done, 1 a message ended it, 2 the arguments are not understood.
int runCommandLine(int& argc, char** argv, TranslationReader readTranslation);

} // namespace morvane
