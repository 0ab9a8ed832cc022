/*
 * Finds the direct subfolders of a game directory that hold at least one archive, in nameLess
 * order. A directory that cannot be listed counts as empty and raises no error.
 */
#include "install/mod_scan.h"

#include "storage/directory_listing.h"
#include "storage/paths.h"

#include <algorithm>

namespace morvane {

namespace {

bool holdsArchive(const std::string& directory) {
    const auto entries = listDirectory(directory);
    if (!entries)
        return false;
    for (const auto& e : *entries) {
        const auto& n = e.name;
        // The suffix must match in case, so "a.PK4" does not count; the size test keeps the
        // subtraction from wrapping on shorter names.
        if (e.isFile && !e.hidden && n.size() >= 4 && n.compare(n.size() - 4, 4, ".pk4") == 0)
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string> findMods(const std::string& gameDirectory) {
    std::vector<std::string> mods;
    const auto entries = listDirectory(gameDirectory);
    if (!entries)
        return mods;
    std::vector<std::string> subdirs;
    for (const auto& e : *entries)
        if (e.isDirectory)
            subdirs.push_back(e.name);
    std::sort(subdirs.begin(), subdirs.end(), nameLess);
    const std::string base = withoutClosingSeparator(gameDirectory);
    // A base that still ends in a separator takes the name directly, so none is doubled. The name
    // is moved only after its path was built.
    for (auto& name : subdirs)
        if (holdsArchive(endsWithSeparator(base) ? base + name : joinPath(base, name)))
            mods.push_back(std::move(name));
    return mods;
}

std::string modScanMessage(std::size_t count, const std::string& gameDirectory) {
    return std::to_string(count) + " folders found in " + gameDirectory + " directory";
}

} // namespace morvane
