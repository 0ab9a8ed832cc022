#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morvane {

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
    bool isFile = false;
    // Dot-files on POSIX; the hidden or system attribute on Windows.
    bool hidden = false;
};

// The entries directly inside `directory`, in no particular order, without
// "." and "..". Symbolic links count as what they point to. Nothing when the
// directory cannot be opened.
std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& directory);

// A byte in ASCII lower case; bytes past ASCII stay as they are, as file
// lists and patterns compare them.
inline char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Orders names the way a file list shows them: without regard to ASCII case,
// then byte by byte.
bool nameLess(const std::string& a, const std::string& b);

// Sorts names in nameLess order, fast enough for a hundred thousand.
void sortByName(std::vector<std::string>& names);

} // namespace morvane
