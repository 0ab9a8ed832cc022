#pragma once

#include "storage/name_list.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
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

// The same entries one by one, without a copy of each: `visit` sees an entry
// whose name lives only until it returns, and returns false to stop early.
// False when the directory cannot be opened.
struct EntryView {
    std::string_view name;
    bool isDirectory = false;
    bool isFile = false;
    bool hidden = false;
};
bool forEachEntry(const std::string& directory, const std::function<bool(const EntryView&)>& visit);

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

// Names gathered for a sort as a listing reads them: each goes to the bucket
// of its first byte in lower case, which is where nameLess puts it among the
// others. sorted() sorts the buckets at once on a few threads and puts them
// end to end, with no merge to wait for.
class SortingNames {
  public:
    void push_back(std::string_view name);
    // All names so far, in nameLess order; the list starts again empty.
    NameList sorted();

  private:
    std::vector<NameList> buckets_ = std::vector<NameList>(256);
    std::size_t names_ = 0;
    std::size_t bytes_ = 0;
};

} // namespace morvane
