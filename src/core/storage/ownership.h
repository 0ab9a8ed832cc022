#pragma once

#include <optional>
#include <string>

#ifndef _WIN32
#include <functional>
#include <sys/types.h>
#endif

namespace morvane {

// Whether a settings file or the program folder is the player's own, as ssh
// asks of its files: owned by the player or by root, and writable by no one
// else. Windows keeps its own rules: everything counts as the player's own.

#ifndef _WIN32

// What the decision looks at: a file's owner, group and mode, and whether its
// file system keeps Unix owners at all.
struct Ownership {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    bool unixOwners = true;
};

// True when `group` is the player's private group: a group of the player
// alone, as the usual umask 002 setups give every user.
using PrivateGroupCheck = std::function<bool(gid_t group)>;

// Nothing when the file is the player's (`player`) own, else why not, in
// words for a message. Writable by its group only when that group is the
// player's private group. On a file system without Unix owners, a file the
// player owns is the player's whatever its mode says.
std::optional<std::string> ownershipProblem(const Ownership& file, uid_t player,
                                            const PrivateGroupCheck& privateGroup);

// False for the file systems whose owners and modes are made up by the
// mount (FAT, exFAT, NTFS, FUSE), by their statfs type.
bool keepsUnixOwners(long fileSystemType);

// The password and group databases' answer for `player`.
bool isPrivateGroupOf(gid_t group, uid_t player);

#endif

// Nothing when the file or folder at `path` is this process's user's own,
// else why not; a symbolic link is checked for its own owner, then the file
// it leads to. Missing or unreadable paths are not told here.
std::optional<std::string> notOwnReason(const std::string& path);

#ifndef _WIN32
// The same for a file already opened as `fd` from `path`: the owner of a link
// at `path`, then the file that was opened.
std::optional<std::string> notOwnReason(const std::string& path, int fd);
#endif

} // namespace morvane
