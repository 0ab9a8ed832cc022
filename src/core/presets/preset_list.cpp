#include "presets/preset_list.h"

#include "storage/directory_listing.h"
#include "storage/name_order.h"
#include "storage/text_file.h"

#include <new>

namespace morvane {

bool matchesPresetPattern(std::string_view name) {
#ifdef _WIN32
    // Windows matches file patterns without regard to case.
    std::string lower(name);
    for (char& c : lower)
        c = asciiLower(c);
    return lower.find(".lpr") != std::string::npos;
#else
    return name.find(".lpr") != std::string_view::npos;
#endif
}

std::optional<NameList> listPresets(const std::string& directory, NameList* temporaries) try {
    NameList names;
    names.reserve(0, listingSizeHint(directory));
    if (!forEachEntry(directory, [&](const EntryView& e) {
            if (!e.isFile) return true;
            if (!e.hidden && matchesPresetPattern(e.name))
                names.push_back(e.name);
            else if (temporaries && isSaveTemporaryName(e.name))
                temporaries->push_back(e.name);
            return true;
        }))
        return std::nullopt;
    sortByName(names);
    return names;
} catch (const std::bad_alloc&) {
    // No memory for the names: listed as a folder that cannot be read.
    return std::nullopt;
}

} // namespace morvane
