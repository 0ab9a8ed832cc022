#include "presets/preset_list.h"

#include "storage/directory_listing.h"

namespace morvane {

bool matchesPresetPattern(const std::string& name) {
#ifdef _WIN32
    // Windows matches file patterns without regard to case.
    std::string lower = name;
    for (char& c : lower)
        c = asciiLower(c);
    return lower.find(".lpr") != std::string::npos;
#else
    return name.find(".lpr") != std::string::npos;
#endif
}

std::optional<std::vector<std::string>> listPresets(const std::string& directory) {
    auto entries = listDirectory(directory);
    if (!entries) return std::nullopt;
    std::vector<std::string> names;
    for (auto& e : *entries)
        if (e.isFile && !e.hidden && matchesPresetPattern(e.name))
            names.push_back(std::move(e.name));
    sortByName(names);
    return names;
}

} // namespace morvane
