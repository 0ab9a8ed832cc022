#pragma once

#include "storage/name_list.h"

#include <string>

namespace morvane {

// The mods of a game directory: its sub-directories, in name order, that hold a
// file ending exactly in ".pk4" (case-sensitive, not hidden) directly inside.
// A directory that does not exist or cannot be listed has none, nor one
// whose names find no memory to be held in.
NameList findMods(const std::string& gameDirectory);

} // namespace morvane
