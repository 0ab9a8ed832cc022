#pragma once

#ifndef _WIN32

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace morvane {

// Whether a settings file or a folder is the player's own, as ssh asks of its
// files: owned by the player or by root, and writable by no one else.
// Windows keeps its own rules: everything counts as the player's own.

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

// True for root and the player.
bool ownedByPlayerOrRoot(uid_t owner, uid_t player);

// False for the file systems whose owners and modes are made up by the
// mount (FAT, exFAT, NTFS, FUSE), by their statfs type.
bool keepsUnixOwners(long fileSystemType);

// The account and group databases, as the private-group rule reads them.
struct Account {
    std::string name;
    uid_t uid = 0;
    gid_t group = 0; // primary group
};
struct GroupEntry {
    std::string name;
    std::vector<std::string> members;
};
struct AccountLookups {
    std::function<std::optional<Account>(uid_t)> user;
    std::function<std::optional<GroupEntry>(gid_t)> group;
    // Calls `each` for every account there is; false when the whole list
    // could not be read.
    std::function<bool(const std::function<void(const Account&)>& each)> everyAccount;
};
// The system's own: the password and group databases.
AccountLookups systemAccounts();

// True when `group` is the player's primary group, named for the player, and
// no other account has it, as its primary group or as a member. Any lookup
// that fails counts as not private: directory services may not list every
// account.
bool isPrivateGroupOf(gid_t group, uid_t player, const AccountLookups& accounts);
bool isPrivateGroupOf(gid_t group, uid_t player);

} // namespace morvane

#endif
