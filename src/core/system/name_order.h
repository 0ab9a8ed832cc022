#pragma once

#include "system/name_list.h"

#include <string_view>

namespace morvane {

// A byte in ASCII lower case; bytes past ASCII stay as they are, as file
// lists and patterns compare them.
inline char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Orders names the way a file list shows them: without regard to ASCII case,
// then byte by byte.
bool nameLess(std::string_view a, std::string_view b);

// Sorts names in nameLess order, fast enough for a hundred thousand.
void sortByName(NameList& names);

} // namespace morvane
