#pragma once

#include "system/name_list.h"

#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// True when a file name matches the preset list's pattern "*.lpr*", without
// regard to case.
bool matchesPresetPattern(std::string_view name);

// The names of the directory's files that match the pattern, sorted by name
// without regard to case; hidden and system files and sub-directories are left
// out. Nothing when the directory cannot be listed whole, or its names find no
// memory to be held in.
// `temporaries`, when given, gets the names of the save temporaries the listing
// passed, for removeStaleTemporaries.
std::optional<NameList> listPresets(const std::string& directory, NameList* temporaries = nullptr);

} // namespace morvane
