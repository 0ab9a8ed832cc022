#pragma once

#include "storage/name_list.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// About how many bytes the names in `directory` take, to make room for them
// once instead of again and again as they come in: no more than the
// directory's own size, and 0 when the system does not tell.
std::size_t listingSizeHint(const std::string& directory);

// The entries directly inside `directory`, in no particular order, without
// "." and "..", one by one and without a copy of each: `visit` sees an entry
// whose name lives only until it returns, and returns false to stop early.
// Symbolic links count as what they point to. False when the directory
// cannot be opened.
struct EntryView {
    std::string_view name;
    bool isDirectory = false;
    bool isFile = false;
    // Dot-files on POSIX; the hidden or system attribute on Windows.
    bool hidden = false;
};
bool forEachEntry(const std::string& directory, const std::function<bool(const EntryView&)>& visit);

#ifdef _WIN32
// The name an entry is listed by: its own when the code page spells it,
// else its short name, else nothing (the entry is left out).
std::optional<std::string> listedName(const std::wstring& name, const std::wstring& shortName);
#endif

// The same entries read by up to `parts` threads at once, where the file
// system keeps the directory in an order that can be cut into independent
// ranges (ext4's hashed directories, Linux only); elsewhere, and for a small
// directory, by the calling thread alone as part 0. `visit` sees every entry
// once, on the calling thread, after the reading; a parted reading that does
// not look as it must is dropped and the directory read whole instead.
// Returns the number of parts used, 0 when the directory cannot be opened.
std::size_t forEachEntryInParts(const std::string& directory, std::size_t parts,
                                const std::function<void(std::size_t, const EntryView&)>& visit);

// How many processors this process may run on: those of its affinity mask
// where the system tells, so that a launcher confined to two cores starts
// two threads, not one per processor of the machine. At least 1.
unsigned usableProcessors();

// Runs part(0) to part(parts - 1) at once: each but the first on a thread of
// its own, the first on the calling thread, which also runs those that no
// thread could be had for. Returns when all have ended. `part` must not throw.
void runInParts(std::size_t parts, const std::function<void(std::size_t)>& part);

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
