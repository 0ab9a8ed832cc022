#include "presets/preset_list.h"

#include "presets/preset_file.h"
#include "storage/text_file.h"
#include "system/directory_listing.h"
#include "system/name_order.h"

#include <new>

namespace morvane {

bool matchesPresetPattern(std::string_view name) {
    // Windows matches the pattern without regard to case, and so does every
    // platform here: a B.LPR copied in is a preset as b.lpr is.
    const std::size_t length = kPresetExtension.size();
    for (std::size_t dot = name.find('.');
         dot != std::string_view::npos && name.size() - dot >= length;
         dot = name.find('.', dot + 1))
        if (isPresetExtension(name.substr(dot, length))) return true;
    return false;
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
