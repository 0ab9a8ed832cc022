#pragma once

// Paths walked one name at a time by descriptor: each folder is opened from
// the one before it, a link is read from the descriptor of the link itself
// and followed only when no one else could have planted or replaced it, and
// owner and mode are judged by fstat of what was opened. What is decided
// about a folder is then done through the same descriptor, so a name swapped
// for a link in between changes nothing.
#ifndef _WIN32

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>

namespace morvane {

// An open descriptor, closed with its owner.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor();
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// What a walk asks of the folders it passes. Every walk follows a link only
// when the link is the player's or root's and its folder lets no one else
// replace it: writable by no one else, or sticky and the player's or root's
// (the kernel's rule for links in /tmp, applied whatever its setting).
enum class FolderTrust {
    // Any folder the player chose: presets, shortcuts.
    Any,
    // The settings: besides, every folder from the player's home down to the
    // file (from the root when the file is not under the home) is the
    // player's or root's and writable by no one else; sticky folders of
    // root's or the player's, such as /tmp, aside.
    Own,
    // Own, except that a folder on a read-only file system counts as the
    // player's own: a disc or an image no one can change. For reading only.
    OwnOrReadOnly,
};

// A name as the walk found it: the folder that holds it, opened, and what is
// at the name now.
struct WalkedName {
    Descriptor folder; // opened with O_PATH: for the *at calls only
    std::string name;
    bool exists = false;
    struct stat st {}; // what lstat tells of the name, when it exists
};

// Walks to the last name of `path` (relative to the working directory when
// it is relative). Links on the way are followed as above; `followLast`
// follows those at the last name too. A missing last name is no failure.
// Throws FileError, "`action` `path`: reason": missing when a folder on the
// way is not there; NotOwnFileError for a link or a folder the walk does not
// trust.
WalkedName walkToName(const std::string& path, FolderTrust trust, bool followLast,
                      std::string_view action);

// Walks to the folder `path` itself; `make` makes the folders that are not
// there yet, readable by the player alone (0700). The result is opened with
// O_PATH. Throws as walkToName does.
Descriptor walkToFolder(const std::string& path, FolderTrust trust, bool make,
                        std::string_view action);

// A descriptor of the same folder that can be read, synced and locked;
// invalid when the folder may only be searched.
Descriptor openedForReading(const Descriptor& folder);

// Why the file or folder opened as `fd` is not the player's own, in words for
// a message; nothing when it is. A read-only file system makes it own when
// `trust` is OwnOrReadOnly.
std::optional<std::string> notOwnReason(int fd, const struct stat& st, FolderTrust trust);

// Whether the mount that `mountInfoLine` (a line of /proc/self/mountinfo)
// describes is a file system that cannot be written: read-only in its super
// options, or a kind that is never written (iso9660, squashfs, erofs). A
// read-only bind of a writable file system is not.
bool isReadOnlyMount(std::string_view mountInfoLine);

// The user who mounted a FUSE file system, from the "user_id=" of its super
// options in a line of /proc/self/mountinfo; nothing when it holds none.
std::optional<uid_t> mountUserId(std::string_view mountInfoLine);

} // namespace morvane

#endif
