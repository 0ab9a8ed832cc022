#include "storage/ownership.h"

#ifndef _WIN32

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>

namespace morvane {

namespace {

constexpr uid_t kRoot = 0;

// The reentrant lookups want a buffer of their own; a large database entry
// asks for more.
template <typename Entry, typename Lookup>
std::optional<Entry> lookUp(Lookup lookup, std::vector<char>& buffer) {
    Entry entry{};
    Entry* found = nullptr;
    buffer.resize(1024);
    for (;;) {
        const int err = lookup(&entry, buffer.data(), buffer.size(), &found);
        if (err == ERANGE && buffer.size() < (std::size_t{1} << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (err != 0 || !found) return std::nullopt;
        return entry;
    }
}

std::optional<Account> systemUser(uid_t uid) {
    std::vector<char> buffer;
    const auto found = lookUp<passwd>([uid](passwd* e, char* b, std::size_t n,
                                            passwd** r) { return ::getpwuid_r(uid, e, b, n, r); },
                                      buffer);
    if (!found || !found->pw_name) return std::nullopt;
    return Account{found->pw_name, found->pw_uid, found->pw_gid};
}

std::optional<GroupEntry> systemGroup(gid_t gid) {
    std::vector<char> buffer;
    const auto found = lookUp<group>([gid](group* e, char* b, std::size_t n,
                                           group** r) { return ::getgrgid_r(gid, e, b, n, r); },
                                     buffer);
    if (!found || !found->gr_name) return std::nullopt;
    GroupEntry out{found->gr_name, {}};
    for (char** member = found->gr_mem; member && *member; ++member)
        out.members.emplace_back(*member);
    return out;
}

// Every account the databases list. A directory service that does not
// enumerate (sssd by default) lists only the local ones, and nothing tells
// that apart from a whole list.
bool everySystemAccount(const std::function<void(const Account&)>& each) {
    // The C library keeps one place in the password list for the whole
    // process: two walks at once (two readers at start-up) would each see
    // part of it.
    static std::mutex walking;
    const std::lock_guard<std::mutex> hold(walking);
    ::setpwent();
    std::vector<char> buffer(1024);
    bool whole = false;
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int err = ::getpwent_r(&entry, buffer.data(), buffer.size(), &found);
        if (err == ERANGE && buffer.size() < (std::size_t{1} << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (err == ENOENT) {
            whole = true;
            break;
        }
        if (err != 0 || !found) break;
        each(Account{found->pw_name ? found->pw_name : "", found->pw_uid, found->pw_gid});
    }
    ::endpwent();
    return whole;
}

} // namespace

bool ownedByPlayerOrRoot(uid_t owner, uid_t player) {
    return owner == player || owner == kRoot;
}

std::optional<std::string> ownershipProblem(const Ownership& file, uid_t player,
                                            const PrivateGroupCheck& privateGroup) {
    // Modes there are the mount's, the same for every file: the owner is all
    // the file system knows.
    if (!file.unixOwners && file.owner == player) return std::nullopt;
    if (!ownedByPlayerOrRoot(file.owner, player)) return "Owned by another user";
    if (file.mode & S_IWOTH) return "Writable by other users";
    if ((file.mode & S_IWGRP) && !privateGroup(file.group))
        return "Writable by a group of other users";
    return std::nullopt;
}

bool keepsUnixOwners(long fileSystemType) {
    switch (static_cast<unsigned long>(fileSystemType) & 0xffffffffu) {
    case 0x4d44u:     // FAT, VFAT
    case 0x2011bab0u: // exFAT
    case 0x5346544eu: // NTFS (ntfs-3g through FUSE reports FUSE)
    case 0x7366746eu: // NTFS, the kernel's ntfs3
    case 0x65735546u: // FUSE
        return false;
    default:
        return true;
    }
}

AccountLookups systemAccounts() {
    return {systemUser, systemGroup, everySystemAccount};
}

bool isPrivateGroupOf(gid_t group, uid_t player, const AccountLookups& accounts) {
    const std::optional<Account> user = accounts.user(player);
    if (!user || user->group != group || user->name.empty()) return false;
    const std::optional<GroupEntry> found = accounts.group(group);
    // The player's primary group, named for the player, with no one else in it.
    if (!found || found->name != user->name) return false;
    if (!std::all_of(found->members.begin(), found->members.end(),
                     [&](const std::string& member) { return member == user->name; }))
        return false;
    // Nor the primary group of another account: its files would be the
    // group's too.
    bool shared = false;
    const bool listed = accounts.everyAccount([&](const Account& account) {
        if (account.group == group && account.uid != player) shared = true;
    });
    return listed && !shared;
}

bool isPrivateGroupOf(gid_t group, uid_t player) {
    return isPrivateGroupOf(group, player, systemAccounts());
}

} // namespace morvane

#endif
