#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// About how many bytes the names in `directory` take, to make room for them
// once instead of again and again as they come in: no more than the
// directory's own size, and 0 when the system does not tell.
std::size_t listingSizeHint(const std::string& directory);

// One entry of a listing: its name lives only until the visit returns.
// Symbolic links count as what they point to.
struct EntryView {
    std::string_view name;
    bool isDirectory = false;
    bool isFile = false;
    // Dot-files on POSIX; the hidden or system attribute on Windows.
    bool hidden = false;
};
using EntryVisit = std::function<bool(const EntryView&)>;

// The entries directly inside `directory`, in no particular order, without
// "." and "..", one by one: `visit` returns false to stop early. False when
// the directory cannot be opened or its reading fails part-way: what was
// visited then is not the whole directory.
bool forEachEntry(const std::string& directory, const EntryVisit& visit);

// A directory held open while entries inside it are listed, so that each is
// reached from the directory itself (on POSIX from its descriptor, with
// openat) and not by its whole path again.
class OpenDirectory {
  public:
    explicit OpenDirectory(const std::string& directory);
    ~OpenDirectory();
    OpenDirectory(const OpenDirectory&) = delete;
    OpenDirectory& operator=(const OpenDirectory&) = delete;

    bool isOpen() const;
    // forEachEntry of the directory itself.
    bool forEachEntry(const EntryVisit& visit) const;
    // forEachEntry of its entry `name`.
    bool forEachEntryIn(std::string_view name, const EntryVisit& visit) const;

  private:
#ifdef _WIN32
    std::string path_;
#else
    int fd_ = -1;
#endif
};

#ifdef _WIN32
// The name an entry is listed by: its own when the code page spells it
// without a look-alike, else its short name, else nothing (the entry is left
// out).
std::optional<std::string> listedName(const std::wstring& name, const std::wstring& shortName);
#endif

} // namespace morvane
