#pragma once

#include <string>

namespace morvane {

// Qt looks for plugins and a qt.conf beside the program. From a program
// folder others may write in (see ownership.h) that would run their code as
// the player: there Qt keeps to its own paths and the plugin path the
// environment names. Called before the QApplication is made; nothing on
// Windows, which keeps its own rules.
void keepQtToOwnFolders(const std::string& programDir);

} // namespace morvane
