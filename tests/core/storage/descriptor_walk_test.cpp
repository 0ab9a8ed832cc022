// Which folders and links the file layer trusts, seen as a second user of
// the same machine would try them: links planted in folders others may
// write, settings folders under another user's folder, devices and pipes in
// a file's place. The player is "nobody" when the tests run as root (the
// files of the other user are then made as root and given away); as an
// ordinary user the player is that user and the rows that need a second
// account are left out.
#include "storage/descriptor_walk.h"

#include "favorites/favorites_file.h"
#include "fixtures/hostile_support.h"
#include "fixtures/test_support.h"
#include "session/session.h"
#include "storage/settings_files.h"
#include "storage/settings_location.h"
#include "storage/text_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include "fixtures/child_signal.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace morvane {
namespace {

#ifndef _WIN32

namespace fs = std::filesystem;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

constexpr uid_t kNobody = 65534;
constexpr uid_t kOther = 65533; // the second test account

// The player's uid: nobody when root runs the tests, else the one running them.
uid_t player() {
    return test::runningAsRoot() ? kNobody : ::geteuid();
}

// Makes `path` a folder of `owner` with `mode` (owner changed only as root).
void folder(const std::string& path, uid_t owner, mode_t mode) {
    fs::create_directories(path);
    if (test::runningAsRoot()) {
        EXPECT_EQ(::chown(path.c_str(), owner, owner), 0) << path;
    }
    EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void file(const std::string& path, const std::string& bytes, uid_t owner, mode_t mode = 0644) {
    writeBytes(path, bytes);
    if (test::runningAsRoot()) {
        EXPECT_EQ(::chown(path.c_str(), owner, owner), 0) << path;
    }
    EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void link(const std::string& target, const std::string& path, uid_t owner) {
    fs::create_symlink(target, path);
    if (test::runningAsRoot()) {
        EXPECT_EQ(::lchown(path.c_str(), owner, owner), 0) << path;
    }
}

// The reason a settings read gives, or "read" when it reads.
template <typename Read> std::string refusal(Read read) {
    try {
        read();
    } catch (const NotOwnFileError& e) {
        return e.reason();
    } catch (const FileError& e) {
        return "failed: " + e.reason();
    }
    return "read";
}

// A save whose target exists and is not a regular file replaces nothing:
// not a pipe, a socket or a device, named directly or through a link. The
// device is a stand-in of the test's own, of a number no driver has.
TEST(TrustedFiles, SavesReplaceNothingButRegularFiles) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string where = dir / "socket";
        ASSERT_LT(where.size(), sizeof address.sun_path);
        where.copy(address.sun_path, where.size());
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(s);
    }
    std::vector<std::string> kinds = {"fifo", "socket"};
    if (test::runningAsRoot()) {
        ASSERT_EQ(::mknod((dir / "device").c_str(), S_IFCHR | 0666, makedev(240, 77)), 0);
        kinds.push_back("device");
    }
    for (const std::string& kind : kinds)
        fs::create_symlink(dir / kind, dir / ("link-to-" + kind));
    const auto before = test::snapshot(dir.path());
    for (const std::string& kind : kinds) {
        for (const std::string& name : {kind, "link-to-" + kind}) {
            SCOPED_TRACE(name);
            EXPECT_THROW(saveFile(dir / name, "preset"), FileError);
            EXPECT_THROW(saveOwnFile(dir / name, "setting"), FileError);
        }
    }
    EXPECT_EQ(test::snapshot(dir.path()), before) << "each node as it was, no temporary left";
}

// A link is followed only when it is the player's or root's and no one else
// can replace it: its folder writable by no one else, or sticky and the
// player's or root's. Otherwise the save fails and the file the link names
// keeps what it held. Each row's link, in a folder of the row's own, leads to
// the player's "secret".
TEST(TrustedFiles, LinksAreFollowedOnlyWhereNoOneElseCouldHavePlantedThem) {
    const uid_t me = player();
    struct Row {
        const char* what;
        uid_t folderOwner;
        mode_t folderMode;
        uid_t linkOwner;
        bool followed;
        bool needsOther; // a second account, so only as root
    };
    const Row rows[] = {
        {"the player's link in the player's folder", me, 0755, me, true, false},
        {"root's link in the player's folder", me, 0755, 0, true, true},
        {"another user's link in the player's folder", me, 0755, kOther, false, true},
        {"the player's link in root's sticky folder, as /tmp", 0, 01777, me, true, false},
        {"another user's link in root's sticky folder", 0, 01777, kOther, false, true},
        {"the player's link in another user's sticky folder", kOther, 01777, me, false, true},
        {"the player's link in a folder anyone may write", me, 0777, me, false, false},
        {"the player's link in another user's folder", kOther, 0755, me, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsOther && !test::runningAsRoot()) continue;
        TempDir root;
        ASSERT_EQ(::chmod(root.str().c_str(), 0755), 0);
        folder(root / "home", me, 0700);
        file(root / "home/secret", "secret", me, 0600);
        folder(root / "shared", row.folderOwner, row.folderMode);
        link(root / "home/secret", root / "shared/team.lpr", row.linkOwner);
        const auto result = test::runUnprivileged([&] {
            if (row.followed) {
                EXPECT_NO_THROW(saveFile(root / "shared/team.lpr", "preset"));
                EXPECT_EQ(readBytes(root / "home/secret"), "preset");
            } else {
                EXPECT_THROW(saveFile(root / "shared/team.lpr", "preset"), NotOwnFileError);
                EXPECT_EQ(readBytes(root / "home/secret"), "secret");
            }
            EXPECT_TRUE(fs::is_symlink(root / "shared/team.lpr")) << "the link stays";
            EXPECT_EQ(test::entryCount(root / "home"), 1u) << "no temporary left";
        });
        EXPECT_EQ(result, test::Unprivileged::Passed);
    }
}

// The settings folder and each folder above it, up to the home or to the
// root, are the player's or root's and writable by no one else; a sticky
// folder of root's or the player's may stand above, never be the settings
// folder itself. A folder that fails is never written: every read is
// refused with the folder named, every save and every folder made fails.
TEST(TrustedFiles, SettingsFoldersAreThePlayersOwnUpToTheHome) {
    const uid_t me = player();
    struct Step {
        const char* name;
        uid_t owner;
        mode_t mode;
    };
    struct Row {
        const char* what;
        std::vector<Step> above; // the folders between the test's root and the settings
        mode_t settingsMode;
        const char* refused; // the folder named and why, below the test's root; nullptr: used
        bool needsOther;
        bool homeAbove = false; // HOME is the last folder above
    };
    const Row rows[] = {
        {"the player's folders", {{"home", me, 0755}}, 0700, nullptr, false},
        {"under root's sticky folder", {{"tmp", 0, 01777}, {"x", me, 0700}}, 0700, nullptr, false},
        {"under another user's open folder",
         {{"x", kOther, 0777}},
         0700,
         "x owned by another user",
         true},
        {"under another user's closed folder",
         {{"x", kOther, 0755}},
         0700,
         "x owned by another user",
         true},
        {"under root's open folder", {{"x", 0, 0777}}, 0700, "x writable by other users", true},
        {"the settings folder sticky and open",
         {{"home", me, 0755}},
         01777,
         "home/morvane-launcher writable by other users",
         false},
        {"another user's sticky folder above",
         {{"x", kOther, 01777}},
         0700,
         "x owned by another user",
         true},
        {"the home under another user's open folder: above it nothing counts",
         {{"x", kOther, 0777}, {"home", me, 0700}},
         0700,
         nullptr,
         true,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.needsOther && !test::runningAsRoot()) continue;
        TempDir root;
        ASSERT_EQ(::chmod(root.str().c_str(), 0755), 0);
        std::string at = root.str();
        for (const Step& step : row.above) {
            at += "/" + std::string(step.name);
            folder(at, step.owner, step.mode);
        }
        const std::string home = row.homeAbove ? at : root / "elsewhere";
        const std::string settings = at + "/morvane-launcher";
        folder(settings, me, row.settingsMode);
        file(settings + "/other.set", "\"1\"\r\n\"/g/\"\r\n\"/p\"", me, 0600);
        const auto before = test::snapshot(root.path());
        const auto result = test::runUnprivileged([&] {
            const char* oldHome = std::getenv("HOME");
            const std::string kept = oldHome ? oldHome : "";
            ::setenv("HOME", home.c_str(), 1);
            const std::string reason = refusal([&] { readOtherSettings(settings); });
            if (row.refused) {
                EXPECT_EQ(reason, "Folder " + root / row.refused);
                EXPECT_THROW(saveOtherSettings(settings, {}), NotOwnFileError);
                EXPECT_THROW(saveExePath(settings, "/planted"), NotOwnFileError);
                EXPECT_THROW(appendFavorite(settings, "srv"), NotOwnFileError);
                EXPECT_THROW(makeDirectories(settings, true), NotOwnFileError);
            } else {
                EXPECT_EQ(reason, "read");
                EXPECT_NO_THROW(saveExePath(settings, "/games/morvane"));
                EXPECT_EQ(readExePath(settings), "/games/morvane");
                fs::remove(settings + "/exepath.set");
            }
            if (oldHome)
                ::setenv("HOME", kept.c_str(), 1);
            else
                ::unsetenv("HOME");
        });
        EXPECT_EQ(result, test::Unprivileged::Passed);
        EXPECT_EQ(test::snapshot(root.path()), before) << "nothing written";
    }
}

// A sticky folder of root's or the player's (such as /tmp) may stand above
// the settings: the folder is made in it, and the player's link in it is
// followed, on the way to the settings as to anything else.
TEST(TrustedFiles, SettingsFoldersAreMadeAndReachedThroughStickyFolders) {
    const uid_t me = player();
    TempDir root;
    ASSERT_EQ(::chmod(root.str().c_str(), 0755), 0);
    folder(root / "tmp", test::runningAsRoot() ? 0 : me, 01777);
    folder(root / "home/config", me, 0700);
    ASSERT_EQ(::chmod((root / "home").c_str(), 0755), 0);
    if (test::runningAsRoot()) {
        ASSERT_EQ(::chown((root / "home").c_str(), me, me), 0);
    }
    const auto result = test::runUnprivileged([&] {
        EXPECT_NO_THROW(makeDirectories(root / "tmp/x/morvane-launcher", true));
        EXPECT_NO_THROW(saveExePath(root / "tmp/x/morvane-launcher", "/games/morvane"));
        EXPECT_EQ(readExePath(root / "tmp/x/morvane-launcher"), "/games/morvane");
        fs::create_symlink(root / "home/config", root / "tmp/config");
        EXPECT_NO_THROW(saveExePath(root / "tmp/config", "/games/morvane"));
        EXPECT_EQ(readBytes(root / "home/config/exepath.set"), "/games/morvane");
    });
    EXPECT_EQ(result, test::Unprivileged::Passed);
}

// A link in the way of the settings folder is walked like any other, and the
// folders it leads through are judged: a player's .config linked into
// another user's open folder is refused there.
TEST(TrustedFiles, SettingsFoldersBehindALinkAreJudgedWhereTheLinkLeads) {
    if (!test::runningAsRoot()) GTEST_SKIP() << "needs a second account: runs as root";
    TempDir root;
    ASSERT_EQ(::chmod(root.str().c_str(), 0755), 0);
    folder(root / "home", kNobody, 0700);
    folder(root / "open", kOther, 0777);
    folder(root / "open/config", kNobody, 0700);
    folder(root / "mine/config", kNobody, 0700);
    ASSERT_EQ(::chown((root / "mine").c_str(), kNobody, kNobody), 0);
    link(root / "open/config", root / "home/.config", kNobody);
    link("../mine/config", root / "home/.config-kept", kNobody);
    file(root / "open/config/exepath.set", "/games/morvane", kNobody);
    file(root / "mine/config/exepath.set", "/games/morvane", kNobody);
    const auto result = test::runUnprivileged([&] {
        ::setenv("HOME", (root / "home").c_str(), 1);
        EXPECT_EQ(refusal([&] { readExePath(root / "home/.config"); }),
                  "Folder " + root / "open owned by another user");
        EXPECT_EQ(refusal([&] { readExePath(root / "home/.config-kept"); }), "read");
    });
    EXPECT_EQ(result, test::Unprivileged::Passed);
}

// The favourites' lock is a file of the player's own that no one else may
// open: another user who locks the folder, as anyone who may read it can,
// stalls no save.
TEST(TrustedFiles, FavouritesLockIsThePlayersOwnFile) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.str().c_str(), 0755), 0);
    folder(dir / "settings", player(), 0755);
    const std::string settings = dir / "settings";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Another user, where there is one, holding the folder's own lock.
        if (test::runningAsRoot() &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kOther) != 0 || ::setuid(kOther) != 0))
            ::_exit(2);
        const int fd = ::open(settings.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0 || ::flock(fd, LOCK_SH) != 0) ::_exit(3);
        if (::write(ready[1], "r", 1) != 1) ::_exit(4);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool holding = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    const auto result = test::runUnprivileged([&] {
        ASSERT_TRUE(holding);
        {
            const FolderLock lock(settings);
            struct stat st {};
            ASSERT_EQ(::lstat((settings + "/.settings.lock").c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0600u) << "others may not open it";
            EXPECT_EQ(st.st_uid, ::geteuid());
        }
        EXPECT_FALSE(test::exists(settings + "/.settings.lock")) << "gone with the lock";
        // One that others may open, as a copy of the folder may bring, is
        // never the one taken.
        writeBytes(settings + "/.settings.lock", "");
        ASSERT_EQ(::chmod((settings + "/.settings.lock").c_str(), 0644), 0);
        {
            const FolderLock lock(settings);
            struct stat st {};
            ASSERT_EQ(::lstat((settings + "/.settings.lock").c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
        }
        EXPECT_NO_THROW(appendFavorite(settings, "10.0.0.1"));
        EXPECT_EQ(readBytes(settings + "/favorites.lst"), "\"10.0.0.1\"");
    });
    if (test::signalChild(holder, SIGKILL)) ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(result, test::Unprivileged::Passed);
}

// "Clear favorite server list" on a linked favorites.lst empties the list
// where the link leads and keeps the link; a link the saves would not follow
// is refused and the list stays.
TEST(TrustedFiles, ClearingLinkedFavouritesEmptiesWhatTheLinkLeadsTo) {
    TempDir dir;
    writeBytes(dir / "sync/favorites.lst", "\"a\"\r\n\"b\"");
    fs::create_directories(dir / "settings");
    fs::create_symlink("../sync/favorites.lst", dir / "settings/favorites.lst");
    clearFavorites(dir / "settings");
    EXPECT_TRUE(fs::is_symlink(dir / "settings/favorites.lst"));
    EXPECT_EQ(readBytes(dir / "sync/favorites.lst"), "");
    EXPECT_TRUE(readFavorites(dir / "settings").empty());

    if (!test::runningAsRoot()) return;
    writeBytes(dir / "sync/favorites.lst", "\"a\"");
    ASSERT_EQ(::lchown((dir / "settings/favorites.lst").c_str(), kOther, kOther), 0);
    EXPECT_THROW(clearFavorites(dir / "settings"), NotOwnFileError);
    EXPECT_TRUE(fs::is_symlink(dir / "settings/favorites.lst"));
    EXPECT_EQ(readBytes(dir / "sync/favorites.lst"), "\"a\"");
}

TEST(TrustedFiles, ReadOnlyFileSystemsAreToldByTheirSuperOptionsOrKind) {
    struct Row {
        const char* what;
        const char* line;
        bool readOnly;
    };
    const Row rows[] = {
        {"ext4 read-write",
         "36 25 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro", false},
        {"ext4 mounted read-only", "37 25 8:2 / /media/disc ro,relatime - ext4 /dev/sdb1 ro", true},
        {"a read-only bind of a writable folder",
         "38 25 8:1 /tmp/shared /srv/shared ro,relatime shared:1 - ext4 /dev/sda1 rw", false},
        {"iso9660", "39 25 11:0 / /media/cd rw,nosuid - iso9660 /dev/sr0 rw,nojoliet", true},
        {"squashfs", "40 25 7:0 / /snap/x/1 ro,nodev - squashfs /dev/loop0 ro", true},
        {"erofs", "41 25 7:1 / /mnt/img rw - erofs /dev/loop1 rw,user_xattr", true},
        {"ro only in a longer option", "42 25 0:30 / /mnt rw - tmpfs tmpfs rw,errors=ro-later",
         false},
        {"ro last of the super options", "43 25 0:31 / /mnt rw - nfs srv:/e rw,vers=4,ro", true},
        {"no separator", "44 25 0:32 / /mnt ro", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(isReadOnlyMount(row.line), row.readOnly) << row.what;
}

// A FUSE server reports any owner it likes: who mounted it is told by the
// kernel's own option, and only that one's files can be the player's.
TEST(TrustedFiles, FuseMountsAreTheirMountersByTheKernelsOption) {
    const struct {
        const char* line;
        std::optional<uid_t> mounter;
    } rows[] = {
        {"50 25 0:40 / /mnt/s rw,nosuid - fuse.sshfs h:/ rw,user_id=1000,group_id=1000", 1000},
        {"51 25 0:41 / /mnt/t rw - fuse x rw,group_id=0,user_id=0", 0},
        {"52 25 0:42 / /mnt/u rw - fuse x rw,group_id=7", std::nullopt},
        {"53 25 0:43 / /mnt/v rw - fuse x rw,user_id=", std::nullopt},
        {"54 25 0:44 / /mnt/w rw - fuse x rw,user_id=12a", std::nullopt},
        {"55 25 0:45 / /mnt/x rw,user_id=5 - fuse x rw", std::nullopt},
        {"no separator user_id=5", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(mountUserId(row.line), row.mounter) << row.line;
}

// A view that only keeps what it is told.
struct QuietView : SessionView {
    std::vector<SessionNote> notes;
    void tell(const SessionNote& note) override { notes.push_back(note); }
    bool ask(SessionQuestion) override { return false; }
    std::size_t shownLength(std::string_view text) const override { return text.size(); }
};

// A disc or an image whose root is 1777 holds a launcher's settings: read
// from there as the read fallback, as no one can change them, but the folder
// is no more the player's own for anything else than a 1777 folder that can
// be written, nor a settings folder of its own.
// Root makes a read-only mount in a mount namespace of a child's own.
TEST(TrustedFiles, ReadOnlyMediaAreReadAsThePlayersOwn) {
    if (!test::runningAsRoot()) GTEST_SKIP() << "mounts need root: runs as root";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.str().c_str(), 0755), 0);
    const std::string disc = dir / "disc";
    const std::string open = dir / "open";
    fs::create_directories(disc);
    folder(open, 0, 01777);
    file(open + "/exepath.set", "/games/morvane", kOther);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto check = [&]() -> bool {
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("disc", disc.c_str(), "tmpfs", 0, "mode=1777") != 0)
                return false;
            writeBytes(disc + "/exepath.set", "/games/morvane");
            if (::chown((disc + "/exepath.set").c_str(), kOther, kOther) != 0 ||
                ::mount(nullptr, disc.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return false;
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                return false;
            const auto expect = [](bool ok, const char* what) {
                if (!ok) std::fprintf(stderr, "not so: %s\n", what);
                return ok;
            };
            const ProgramFolder onDisc = programFolder(disc);
            const ProgramFolder writable = programFolder(open);
            bool ok =
                expect(!onDisc.own, "the disc is not own") &
                expect(onDisc.readOnlyMedium, "the disc is a read-only medium") &
                expect(!writable.own && !writable.readOnlyMedium, "the 1777 folder is neither");
            ok &= expect(readExePath(disc, true) == "/games/morvane",
                         "the disc's file is read as the fallback");
            ok &= expect(refusal([&] { readExePath(disc); }) ==
                             "Folder " + disc + " writable by other users",
                         "the disc is no settings folder of the player's own");
            ok &= expect(refusal([&] { readExePath(open, true); }) ==
                             "Folder " + open + " writable by other users",
                         "a 1777 folder that can be written is no fallback");
            ok &= expect(refusal([&] { readExePath(open); }) ==
                             "Folder " + open + " writable by other users",
                         "the 1777 folder's file is refused");
            const SettingsLocation there =
                settingsLocation(disc, onDisc, [&](const char* name) -> std::optional<std::string> {
                    if (std::string_view(name) == "XDG_CONFIG_HOME") return dir / "config";
                    return std::nullopt;
                });
            ok &= expect(there.readFallback == disc, "the disc is the read fallback");
            QuietView view;
            Session session(disc, there.directory, view);
            session.setReadFallback(there.readFallback);
            session.loadSettings();
            ok &=
                expect(session.text(SessionText::ExePath) == "/games/morvane" && view.notes.empty(),
                       "the session reads the disc's exepath.set");
            return ok & expect(!isOwnProgramFolder(disc), "the disc gives no first-start path");
        };
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

#endif

} // namespace
} // namespace morvane
