#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morvane {

// True when a file name matches the preset list's pattern "*.lpr*".
bool matchesPresetPattern(const std::string& name);

// The names of the directory's files that match the pattern, sorted by name
// without regard to case; hidden and system files and sub-directories are left
// out. Nothing when the directory cannot be listed.
std::optional<std::vector<std::string>> listPresets(const std::string& directory);

} // namespace morvane
