#include "storage/ownership.h"

#include "favorites/favorites_file.h"
#include "fixtures/test_support.h"
#include "storage/settings_files.h"
#include "storage/text_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace morvane {
namespace {

#ifndef _WIN32

// User and group numbers are separate: 1000 is both the player and the private group here, and
// 1000 as a group says nothing about the owner.
constexpr uid_t kPlayer = 1000;
constexpr uid_t kOther = 1001;
constexpr gid_t kPrivate = 1000; // the player's own group
constexpr gid_t kShared = 100;   // "users"

TEST(Ownership, OwnedByThePlayerOrRootAndWritableByNoOneElse) {
    struct Case {
        const char* what;
        Ownership file;
        // No value means the file is accepted; a text is the reason shown for refusing it.
        std::optional<std::string> problem;
    };
    // The write bits decide: 0646 gives others 6 = 4 + 2, so they may write, while 0664 gives that
    // 2 to the group and is refused only if the group is shared. A false fourth field says the
    // file system keeps no Unix owners: the mode is then overlooked for the player's file, yet
    // root's 0777 is still refused.
    const Case cases[] = {
        {"the player's, 0644", {kPlayer, kPrivate, 0644}, std::nullopt},
        {"the player's, 0600", {kPlayer, kShared, 0600}, std::nullopt},
        {"root's, 0644", {0, 0, 0644}, std::nullopt},
        {"another user's, 0644", {kOther, kShared, 0644}, "Owned by another user"},
        {"another user's, 0600", {kOther, kOther, 0600}, "Owned by another user"},
        {"the player's, 0666", {kPlayer, kPrivate, 0666}, "Writable by other users"},
        {"the player's, 0602", {kPlayer, kPrivate, 0602}, "Writable by other users"},
        {"root's, 0646", {0, 0, 0646}, "Writable by other users"},
        // umask 002 with a group of the player alone: still the player's.
        {"the player's, 0664, private group", {kPlayer, kPrivate, 0664}, std::nullopt},
        {"root's, 0664, the player's private group", {0, kPrivate, 0664}, std::nullopt},
        {"the player's, 0664, shared group",
         {kPlayer, kShared, 0664},
         "Writable by a group of other users"},
        {"the player's, 0644, shared group", {kPlayer, kShared, 0644}, std::nullopt},
        // FAT, NTFS, FUSE: the mount makes every mode up.
        {"no Unix owners, the player's, 0777", {kPlayer, kShared, 0777, false}, std::nullopt},
        {"no Unix owners, another user's", {kOther, kShared, 0755, false}, "Owned by another user"},
        {"no Unix owners, root's, 0777", {0, 0, 0777, false}, "Writable by other users"},
    };
    // Answers the group question without the machine's group database; group 1000 alone counts as
    // private, so 100 and 0 do not.
    const auto privateGroup = [](gid_t group) { return group == kPrivate; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ownershipProblem(c.file, kPlayer, privateGroup), c.problem);
    }
}

TEST(Ownership, FileSystemsWithoutUnixOwnersAreToldByTheirType) {
    struct Case {
        const char* what;
        long type;
        bool unixOwners;
    };
    // NTFS has two rows because its two drivers report different numbers, and both must count as
    // having no Unix owners.
    const Case cases[] = {
        {"ext4", 0xef53, true},       {"tmpfs", 0x01021994, true}, {"btrfs", 0x9123683e, true},
        {"xfs", 0x58465342, true},    {"nfs", 0x6969, true},       {"vfat", 0x4d44, false},
        {"exfat", 0x2011bab0, false}, {"ntfs", 0x5346544e, false}, {"ntfs3", 0x7366746e, false},
        {"fuse", 0x65735546, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keepsUnixOwners(c.type), c.unixOwners) << c.what;
}

// The readers of the settings files refuse a file others may write, and
// tell why; root and a non-root player alike own what the test makes.
TEST(Ownership, SettingsReadersRefuseAFileOthersMayWrite) {
    test::TempDir dir;
    test::writeBytes(dir / "exepath.set", "/games/morvane");
    test::writeBytes(dir / "other.set", "\"1\"\r\n\"/g/\"\r\n\"/p\"");
    test::writeBytes(dir / "runner.set", "wine");
    test::writeBytes(dir / "favorites.lst", "\"srv\"");
    // These reads must work before the chmod, or a refusal further down could have another cause
    // than the mode.
    EXPECT_EQ(readExePath(dir.str()), "/games/morvane");
    EXPECT_EQ(readRunner(dir.str()), "wine");
    EXPECT_EQ(readOtherSettings(dir.str()).gameDirectory, "/g/");
    EXPECT_EQ(readFavoritesSnapshot(dir.str()).entries.size(), 1u);
    EXPECT_EQ(readFavoritesSnapshot(dir.str()).notOwn, "");

    // chmod sets exactly 0646 whatever the umask is. The owner can still read, so a refusal comes
    // from the check and not from the system.
    for (const char* name : {"exepath.set", "other.set", "runner.set", "favorites.lst"})
        ASSERT_EQ(::chmod((dir / name).c_str(), 0646), 0) << name;
    // Turns a refusal into its reason. A reader that accepts the file gives "read", which then
    // shows up in the failed comparison; an exception of another type leaves the lambda and fails
    // the test.
    const auto refused = [](const auto& read) {
        try {
            read();
        } catch (const NotOwnFileError& e) {
            // A refused file is there, so it must not pass for a missing one, which callers may
            // treat as no settings at all.
            EXPECT_FALSE(e.missing());
            return e.reason();
        }
        return std::string("read");
    };
    EXPECT_EQ(refused([&] { readExePath(dir.str()); }), "Writable by other users");
    EXPECT_EQ(refused([&] { readRunner(dir.str()); }), "Writable by other users");
    EXPECT_EQ(refused([&] { readOtherSettings(dir.str()); }), "Writable by other users");
    // The snapshot does not throw as the other readers do: it carries the reason in notOwn, with
    // no entries and appending turned off.
    const FavoritesSnapshot favorites = readFavoritesSnapshot(dir.str());
    EXPECT_EQ(favorites.notOwn, "Writable by other users");
    EXPECT_EQ(favorites.entries.size(), 0u);
    EXPECT_FALSE(favorites.appendable);
    // Appending checks for itself and throws, so a caller that overlooks the snapshot's flag still
    // cannot add to the list.
    EXPECT_THROW(appendFavorite(dir.str(), "new"), NotOwnFileError);
    EXPECT_EQ(test::readBytes(dir / "favorites.lst"), "\"srv\"") << "kept";
    // Presets and the readme are read as before.
    EXPECT_EQ(loadFile(dir / "exepath.set", kValueFileCap), "/games/morvane");
}

// A link is followed to the file it leads to: the mode that counts is the
// target's, as fstat of the opened file gives it.
TEST(Ownership, LinkIsJudgedByTheFileItLeadsTo) {
    test::TempDir dir;
    test::writeBytes(dir / "synced/exepath.set", "/games/morvane");
    std::filesystem::create_symlink(dir / "synced/exepath.set", dir / "exepath.set");
    EXPECT_EQ(loadOwnFile(dir / "exepath.set", kValueFileCap), "/games/morvane");
    ASSERT_EQ(::chmod((dir / "synced/exepath.set").c_str(), 0666), 0);
    try {
        loadOwnFile(dir / "exepath.set", kValueFileCap);
        ADD_FAILURE() << "read";
    } catch (const NotOwnFileError& e) {
        EXPECT_EQ(e.reason(), "Writable by other users");
    }
}

// The private group of umask 002 setups: the player's primary group, named
// for the player, and no other account's, neither as a member nor as its
// own primary group. Every lookup is the test's own.
TEST(Ownership, PrivateGroupIsThePlayersAlone) {
    const Account player{"player", kPlayer, kPrivate};
    struct Case {
        const char* what;
        GroupEntry group;
        std::vector<Account> accounts; // the player's comes first
        bool listed;                   // the whole account list could be read
        bool isPrivate;
    };
    const Account other{"other", kOther, kShared};
    const Account sharesIt{"other", kOther, kPrivate};
    const Case cases[] = {
        {"no members", {"player", {}}, {player, other}, true, true},
        {"the player alone", {"player", {"player"}}, {player, other}, true, true},
        {"the player and another", {"player", {"player", "other"}}, {player, other}, true, false},
        {"another account's primary group", {"player", {}}, {player, sharesIt}, true, false},
        {"a group of another name", {"games", {}}, {player, other}, true, false},
        {"an account list that could not be read", {"player", {}}, {player}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AccountLookups lookups{[&](uid_t uid) -> std::optional<Account> {
                                         for (const Account& a : c.accounts)
                                             if (a.uid == uid) return a;
                                         return std::nullopt;
                                     },
                                     [&](gid_t gid) -> std::optional<GroupEntry> {
                                         if (gid == kPrivate) return c.group;
                                         return std::nullopt;
                                     },
                                     [&](const std::function<void(const Account&)>& each) {
                                         for (const Account& a : c.accounts)
                                             each(a);
                                         return c.listed;
                                     }};
        EXPECT_EQ(isPrivateGroupOf(kPrivate, kPlayer, lookups), c.isPrivate);
        // Never a group that is not the player's primary one, nor for an
        // account the database does not know.
        EXPECT_FALSE(isPrivateGroupOf(kShared, kPlayer, lookups));
        EXPECT_FALSE(isPrivateGroupOf(kPrivate, 4242, lookups));
    }
}

#else

TEST(Ownership, WindowsKeepsItsOwnRules) {
    test::TempDir dir;
    test::writeBytes(dir / "exepath.set", "C:\\games\\morvane.exe");
    EXPECT_EQ(readExePath(dir.str()), "C:\\games\\morvane.exe");
    saveExePath(dir.str(), "D:\\morvane.exe");
    EXPECT_EQ(readExePath(dir.str()), "D:\\morvane.exe");
}

#endif

} // namespace
} // namespace morvane
