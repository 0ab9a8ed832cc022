#pragma once

#include <string>
#include <vector>

namespace morvane {

// The mods of a game directory: its sub-directories, in name order, that hold a
// file ending exactly in ".pk4" (case-sensitive, not hidden) directly inside.
// A directory that does not exist or cannot be listed has none.
std::vector<std::string> findMods(const std::string& gameDirectory);

} // namespace morvane
