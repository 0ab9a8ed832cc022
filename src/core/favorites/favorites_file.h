#pragma once

#include <string>
#include <vector>

namespace morvane {

inline constexpr const char* kFavoritesFile = "favorites.lst";

std::string favoritesFileOf(const std::string& programDir);

// The entries of favorites.lst in file order: every field is one entry. A
// missing or unreadable file gives none; a file that ends inside an entry
// gives the entries before it. Only the first kFavoritesCap bytes are read.
std::vector<std::string> readFavorites(const std::string& programDir);

// The entries of favorites.lst text.
std::vector<std::string> favoritesFromText(std::string text);

// Adds one entry at the end. A file that exists but cannot be read is left
// alone and FileError is thrown, so no saved favourite is ever lost; so is
// a file that would grow past kFavoritesCap.
void appendFavorite(const std::string& programDir, const std::string& server);

// Deletes favorites.lst. Throws FileError when it cannot (missing, no rights).
void clearFavorites(const std::string& programDir);

} // namespace morvane
