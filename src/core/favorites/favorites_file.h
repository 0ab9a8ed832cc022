#pragma once

#include "system/name_list.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

inline constexpr const char* kFavoritesFile = "favorites.lst";

std::string favoritesFileOf(const std::string& programDir);

// The entries of favorites.lst in file order: every field is one entry. A
// missing or unreadable file gives none; a file that ends inside an entry
// gives the entries before it, and one with no memory to hold its entries
// none. Only the first kFavoritesCap bytes are read.
NameList readFavorites(const std::string& programDir);

// The entries of favorites.lst text; `cut` tells that it ended inside one.
NameList favoritesFromText(std::string text, bool* cut = nullptr);

// favorites.lst as it was read: its entries, a digest of its bytes, and
// whether an entry appended to those bytes reads back as one more entry
// (not so after a cut-off one). With the digests appendFavorite returns, the
// list can take the new entry without reading the whole file once more.
// A file that is not the player's own (see ownership.h) gives no entry and
// `notOwn` tells why.
struct FavoritesSnapshot {
    NameList entries;
    std::uint64_t digest = 0;
    bool appendable = false;
    std::string notOwn;
};
FavoritesSnapshot readFavoritesSnapshot(const std::string& programDir, bool fallback = false);
// The digest of favorites.lst bytes, as the two above give it.
std::uint64_t favoritesDigest(std::string_view text);

// Adds one entry at the end. A file that exists but cannot be read, or is
// not the player's own, is left alone and FileError is thrown, so no saved
// favourite is ever lost; so is a file that would grow past kFavoritesCap.
// Launchers that append at once take turns (a FolderLock on programDir), so
// every entry is kept. Returns the digests of the bytes it found and of
// those it wrote.
struct FavoritesAppend {
    std::uint64_t before = 0;
    std::uint64_t after = 0;
};
FavoritesAppend appendFavorite(const std::string& programDir, const std::string& server);

// Deletes favorites.lst; a link there stays and the list it leads to is
// emptied (clearOwnFile). Throws FileError when it cannot (missing, no
// rights, a link or folder that is not the player's own).
void clearFavorites(const std::string& programDir);

} // namespace morvane
