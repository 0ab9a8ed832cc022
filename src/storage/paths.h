#pragma once

#include <string>
#include <string_view>

namespace morvane {

#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

// Joins with exactly one platform separator. Paths are never normalised: a
// directory that already ends in a separator gives two, as the user typed it.
std::string joinPath(std::string_view dir, std::string_view name);

// True when the text ends in the platform separator.
bool endsWithSeparator(std::string_view path);

// The directory without a closing separator, except for a root ("/", "C:\").
std::string withoutClosingSeparator(std::string_view dir);

} // namespace morvane
