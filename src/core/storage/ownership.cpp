#include "storage/ownership.h"

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>
#endif

namespace morvane {

#ifdef _WIN32

std::optional<std::string> notOwnReason(const std::string&) {
    return std::nullopt;
}

#else

namespace {

constexpr uid_t kRoot = 0;

bool ownedByPlayerOrRoot(uid_t owner, uid_t player) {
    return owner == player || owner == kRoot;
}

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

} // namespace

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

bool isPrivateGroupOf(gid_t group, uid_t player) {
    std::vector<char> userBuffer;
    const auto user =
        lookUp<passwd>([player](passwd* e, char* b, std::size_t n,
                                passwd** r) { return ::getpwuid_r(player, e, b, n, r); },
                       userBuffer);
    if (!user || user->pw_gid != group || !user->pw_name) return false;
    std::vector<char> groupBuffer;
    const auto found =
        lookUp<struct group>([group](struct group* e, char* b, std::size_t n,
                                     struct group** r) { return ::getgrgid_r(group, e, b, n, r); },
                             groupBuffer);
    // The player's primary group, named for the player, with no one else in it.
    if (!found || !found->gr_name || std::strcmp(found->gr_name, user->pw_name) != 0) return false;
    for (char** member = found->gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user->pw_name) != 0) return false;
    return true;
}

namespace {

std::optional<std::string> reasonFor(const std::string& path, const struct stat& st,
                                     bool unixOwners) {
    const uid_t player = ::geteuid();
    struct stat link {};
    // A link's own mode means nothing; whoever owns it chose where it leads.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
        !ownedByPlayerOrRoot(link.st_uid, player))
        return "A link owned by another user";
    return ownershipProblem({st.st_uid, st.st_gid, st.st_mode, unixOwners}, player,
                            [player](gid_t group) { return isPrivateGroupOf(group, player); });
}

} // namespace

std::optional<std::string> notOwnReason(const std::string& path, int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    struct statfs fs {};
    return reasonFor(path, st, ::fstatfs(fd, &fs) != 0 || keepsUnixOwners(fs.f_type));
}

std::optional<std::string> notOwnReason(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    struct statfs fs {};
    return reasonFor(path, st, ::statfs(path.c_str(), &fs) != 0 || keepsUnixOwners(fs.f_type));
}

#endif

} // namespace morvane
