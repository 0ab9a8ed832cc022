#include "storage/text_file.h"

#include "favorites/favorites_file.h"
#include "presets/preset_file.h"
#include "presets/preset_list.h"
#include "storage/settings_files.h"
#include "storage/settings_location.h"
#include "system/long_path.h"
#include "system/program_dir.h"

#include "fixtures/hostile_support.h"
#include "fixtures/name_list_support.h"
#include "fixtures/test_support.h"
#include "storage/settings_location.h"
#include "system/paths.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {
namespace {

using test::TempDir;

TEST(TextFile, SaveWritesExactlyTheBytesAndLoadReadsThemBack) {
    TempDir dir;
    const std::string bytes = std::string("\"a\"\r\n\"b,c\"\r\n\0x\xff", 14);
    saveFile(dir / "f.set", bytes);
    EXPECT_EQ(test::readBytes(dir / "f.set"), bytes);
    EXPECT_EQ(loadFile(dir / "f.set", kValueFileCap), bytes);
    saveFile(dir / "f.set", "");
    EXPECT_EQ(loadFile(dir / "f.set", kValueFileCap), "");
    EXPECT_EQ(test::entryCount(dir.str()), 1u);
}

TEST(TextFile, SaveReplacesAnExistingFile) {
    TempDir dir;
    test::writeBytes(dir / "f.set", "old and longer");
    saveFile(dir / "f.set", "new");
    EXPECT_EQ(test::readBytes(dir / "f.set"), "new");
    EXPECT_EQ(test::entryCount(dir.str()), 1u);
}

TEST(TextFile, FailedSaveLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    // The target is a directory: nothing can be renamed over it.
    std::filesystem::create_directory(dir / "target");
    EXPECT_THROW(saveFile(dir / "target", "x"), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "target"));
    EXPECT_EQ(test::entryCount(dir.str()), 1u);

    // The directory does not exist.
    EXPECT_THROW(saveFile(dir / "missing/f.set", "x"), FileError);
}

#ifndef _WIN32
// rename() and unlink() ask only the folder; a file its user made read-only
// is kept all the same. Root writes anything, so the cases run with an
// ordinary user's rights and make their files as that user.
TEST(TextFile, WhatTheUserMayNotWriteIsKept) {
    struct Case {
        const char* what;
        mode_t file;
        mode_t folder;
    };
    const Case cases[] = {{"read-only file", 0444, 0755},
                          {"read-only folder", 0644, 0555},
                          {"read-only file in a folder others may write", 0444, 0777}};
    const auto result = test::runUnprivileged([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            TempDir dir;
            test::writeBytes(dir / "f.set", "old");
            ASSERT_EQ(::chmod((dir / "f.set").c_str(), c.file), 0);
            ASSERT_EQ(::chmod(dir.str().c_str(), c.folder), 0);
            EXPECT_THROW(saveFile(dir / "f.set", "new"), FileError);
            EXPECT_THROW(deleteFile(dir / "f.set"), FileError);
            ASSERT_EQ(::chmod(dir.str().c_str(), 0755), 0);
            EXPECT_EQ(test::readBytes(dir / "f.set"), "old");
            EXPECT_EQ(test::entryCount(dir.str()), 1u) << "a temporary was left";
        }
    });
    EXPECT_EQ(result, test::Unprivileged::Passed);
}
#endif

#ifndef _WIN32
// Settings kept in a synced folder, linked from the program folder: a save
// writes where the link points and the link stays. Each row starts from
// the program folder "prog" and a synced folder "sync" side by side; the
// working directory is a third folder, so a relative link taken from it
// would miss.
TEST(TextFile, SaveThroughASymbolicLinkReplacesWhatItPointsTo) {
    namespace fs = std::filesystem;
    struct Row {
        const char* what;
        std::vector<std::pair<const char*, const char*>> links; // name under the root, target
        const char* written; // under the root; nullptr: the save fails and nothing changes
    };
    const Row rows[] = {
        {"absolute link", {{"prog/f.set", "@/sync/f.set"}}, "sync/f.set"},
        {"relative link, from the link's folder", {{"prog/f.set", "../sync/f.set"}}, "sync/f.set"},
        {"chain of links through two folders",
         {{"prog/f.set", "../sync/hop"}, {"sync/hop", "deeper/f.set"}, {"sync/deeper", "."}},
         "sync/f.set"},
        {"link to nothing yet makes its file", {{"prog/f.set", "../sync/new.set"}}, "sync/new.set"},
        {"link into a folder that is not there", {{"prog/f.set", "../gone/f.set"}}, nullptr},
        {"loop", {{"prog/f.set", "../sync/a"}, {"sync/a", "../prog/f.set"}}, nullptr},
        {"link to a folder", {{"prog/f.set", "../sync"}}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir root, work;
        test::writeBytes(root / "sync/f.set", "old");
        ASSERT_EQ(::chmod((root / "sync/f.set").c_str(), 0640), 0);
        fs::create_directories(root / "prog");
        for (const auto& [name, to] : row.links) {
            const std::string target = to[0] == '@' ? root.str() + (to + 1) : std::string(to);
            fs::create_symlink(target, root / name);
        }
        const auto before = test::snapshot(root.path());
        const fs::path cwd = fs::current_path();
        fs::current_path(work.path());
        if (row.written) {
            EXPECT_NO_THROW(saveFile(root / "prog/f.set", "new"));
        } else {
            EXPECT_THROW(saveFile(root / "prog/f.set", "new"), FileError);
        }
        fs::current_path(cwd);
        auto after = test::snapshot(root.path());
        if (row.written) {
            EXPECT_EQ(test::readBytes(root / row.written), "new");
            EXPECT_EQ(test::readBytes(root / "prog/f.set"), "new") << "read through the link";
            struct stat st {};
            ASSERT_EQ(::stat((root / row.written).c_str(), &st), 0);
            if (before.count(row.written)) {
                EXPECT_EQ(st.st_mode & 07777, 0640u) << "the mode of what was replaced";
            }
            after.erase(row.written);
            auto expected = before;
            expected.erase(row.written);
            EXPECT_EQ(after, expected) << "links and other files as they were, no temporary";
        } else {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(test::entryCount(work.str()), 0u);
    }
}
#endif

// The folder read for its temporaries, or the names a listing of it gave:
// either way only the launcher's own temporaries go, never another file
// that is just as old, the player's own and regular.
struct StaleRow {
    const char* name;
    bool fromListing;
};

void PrintTo(const StaleRow& row, std::ostream* out) {
    *out << row.name;
}

class StaleTemporaries : public ::testing::TestWithParam<StaleRow> {};

TEST_P(StaleTemporaries, OnlyTheLaunchersOwnGoOnceTheyAreStale) {
    TempDir dir;
    namespace fs = std::filesystem;
    const auto age = [&](const std::string& name, std::chrono::minutes minutes) {
        test::writeBytes(dir / name, "torn half-writ");
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() - minutes);
    };
    age(".other.set~0123456789abcdef.saving", std::chrono::minutes(61));
    age(".~fedcba9876543210.saving", std::chrono::minutes(600));             // a cut long name
    age(".other.set~0123456789abcdef.saving.x", std::chrono::minutes(600));  // not ours
    age("other.set~0123456789abcdef.saving", std::chrono::minutes(600));     // not hidden
    age(".p.lpr~0123456789abcdeg.saving", std::chrono::minutes(600));        // not hex
    age(".p.lpr~0123456789ABCDEF.saving", std::chrono::minutes(600));        // not our hex
    age(".p.lpr~00112233445566778.saving", std::chrono::minutes(600));       // too long
    age(".p.lpr~0123456789abcde.saving", std::chrono::minutes(600));         // too short
    age(".p.lpr-0123456789abcdef.saving", std::chrono::minutes(600));        // no tilde
    age(".p.lpr~0123456789abcdef.saved", std::chrono::minutes(600));         // not saving
    age(".~.saving", std::chrono::minutes(600));                             // no digits
    age(".favorites.lst~aaaaaaaaaaaaaaaa.saving", std::chrono::minutes(50)); // may be saving
    fs::create_directory(dir / ".d~0123456789abcdef.saving");
    test::writeBytes(dir / "other.set", "old");
    std::set<std::string> theirs;
#ifndef _WIN32
    // Another user's temporary in a shared folder is theirs to clean.
    if (test::runningAsRoot()) {
        age(".their.set~0123456789abcdef.saving", std::chrono::minutes(600));
        ASSERT_EQ(::chown((dir / ".their.set~0123456789abcdef.saving").c_str(), 65534, 65534), 0);
        theirs.insert(".their.set~0123456789abcdef.saving");
    }
#endif
    std::set<std::string> kept{".other.set~0123456789abcdef.saving.x",
                               "other.set~0123456789abcdef.saving",
                               ".p.lpr~0123456789abcdeg.saving",
                               ".p.lpr~0123456789ABCDEF.saving",
                               ".p.lpr~00112233445566778.saving",
                               ".p.lpr~0123456789abcde.saving",
                               ".p.lpr-0123456789abcdef.saving",
                               ".p.lpr~0123456789abcdef.saved",
                               ".~.saving",
                               ".favorites.lst~aaaaaaaaaaaaaaaa.saving",
                               ".d~0123456789abcdef.saving",
                               "other.set"};
    kept.insert(theirs.begin(), theirs.end());

    if (GetParam().fromListing) {
        // Every name, as a listing that let everything through would give them.
        NameList all;
        for (const auto& e : fs::directory_iterator(dir.path()))
            all.push_back(e.path().filename().string());
        removeStaleTemporaries(dir.str(), all);
    } else {
        removeStaleTemporaries(dir.str());
    }
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path()))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left, kept);
    EXPECT_EQ(loadFile(dir / "other.set", kValueFileCap), "old");
    removeStaleTemporaries(dir / "missing"); // nothing to do, nothing thrown
    removeStaleTemporaries(dir / "missing", NameList{});
}

INSTANTIATE_TEST_SUITE_P(TextFile, StaleTemporaries,
                         ::testing::Values(StaleRow{"ReadFromTheFolder", false},
                                           StaleRow{"FromAListing", true}),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// What the target held, and what the descriptor was, at each flush of a save.
struct SyncSeen {
    std::string path;
    bool directory = false;
    long long size = 0;
    std::string target;
};
std::vector<SyncSeen> syncsSeen;
std::string syncWatched;

void recordSync(int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    char link[4096];
    const ssize_t n =
        ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
    syncsSeen.push_back({n > 0 ? std::string(link, static_cast<std::size_t>(n)) : std::string(),
                         S_ISDIR(st.st_mode), static_cast<long long>(st.st_size),
                         test::readBytes(syncWatched)});
}

// A save that a power cut may not undo: the temporary is flushed whole before
// it is renamed over the file, and the folder that holds the file (behind a
// link, the one it points into) after the rename.
TEST(TextFile, SaveFlushesTheTemporaryThenAfterTheRenameItsFolder) {
    namespace fs = std::filesystem;
    TempDir dir;
    fs::create_directory(dir / "real");
    fs::create_directory(dir / "linked");
    fs::create_symlink("../real/kept.set", dir / "linked/kept.set");
    struct Row {
        const char* what;
        std::string saved;  // the path given to saveFile
        std::string target; // the file that gets the bytes
        const char* old;    // nullptr: no file yet
    };
    const Row rows[] = {
        {"a new file", dir / "real/new.set", dir / "real/new.set", nullptr},
        {"a replaced file", dir / "real/old.set", dir / "real/old.set", "old"},
        {"through a link", dir / "linked/kept.set", dir / "real/kept.set", "kept"},
    };
    const std::string realDir = fs::canonical(dir / "real").string();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.old) test::writeBytes(row.target, row.old);
        syncsSeen.clear();
        syncWatched = row.target;
        saveSyncHook = &recordSync;
        saveFile(row.saved, "new bytes", " and more");
        saveSyncHook = nullptr;
        ASSERT_EQ(syncsSeen.size(), 2u);
        const SyncSeen& file = syncsSeen[0];
        EXPECT_FALSE(file.directory);
        EXPECT_EQ(fs::path(file.path).parent_path().string(), realDir);
        EXPECT_TRUE(isSaveTemporaryName(fs::path(file.path).filename().string())) << file.path;
        EXPECT_EQ(file.size, 18) << "flushed whole";
        EXPECT_EQ(file.target, row.old ? row.old : "") << "flushed before the rename";
        const SyncSeen& folder = syncsSeen[1];
        EXPECT_TRUE(folder.directory);
        EXPECT_EQ(folder.path, realDir);
        EXPECT_EQ(folder.target, "new bytes and more") << "flushed after the rename";
        EXPECT_EQ(test::readBytes(row.target), "new bytes and more");
    }
}
#endif

#ifndef _WIN32
// Windows limits the whole path (MAX_PATH) before any one name reaches 255.
TEST(TextFile, EveryNameTheFileSystemTakesCanBeSaved) {
    TempDir dir;
    std::size_t saved = 0;
    for (const std::size_t length : {1u, 200u, 228u, 229u, 230u, 247u, 248u, 255u}) {
        for (const char last : {'a', 'b'}) {
            const std::string name = std::string(length - 1, 'n') + last;
            saveFile(dir / name, "x");
            saveFile(dir / name, name); // and once more over the first
            EXPECT_EQ(test::readBytes(dir / name), name) << length;
            EXPECT_EQ(test::entryCount(dir.str()), ++saved) << "a temporary was left";
        }
    }
}

// A new file gets 0666 less the umask, as any program's would: with a fixed
// mode another user could rewrite exepath.set and choose what "Run game!"
// starts. A file that is replaced keeps the mode its owner gave it.
TEST(TextFile, ModesFollowTheUmaskAndAReplacedFileKeepsItsMode) {
    struct Kind {
        const char* file;
        void (*save)(const std::string& dir, const std::string& value);
    };
    const Kind kinds[] = {
        {"exepath.set", [](const std::string& d, const std::string& v) { saveExePath(d, v); }},
        {"other.set",
         [](const std::string& d, const std::string& v) {
             saveOtherSettings(d, {false, v, v});
         }},
        {"favorites.lst", [](const std::string& d, const std::string& v) { appendFavorite(d, v); }},
        {"p.lpr", [](const std::string& d, const std::string& v) {
             LaunchOptions values;
             values.mod = v;
             saveFile(presetPathFor(d, "p"), formatPreset(values));
         }}};
    for (const mode_t mask : {mode_t{077}, mode_t{022}, mode_t{0}}) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.file) + " under umask " + std::to_string(mask));
            // Made first: a settings folder others may write is not used at all.
            TempDir dir;
            const mode_t before = ::umask(mask);
            struct stat st {};
            kind.save(dir.str(), "first");
            ASSERT_EQ(::stat((dir / kind.file).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
            ASSERT_EQ(::chmod((dir / kind.file).c_str(), 0640), 0);
            kind.save(dir.str(), "second");
            ASSERT_EQ(::stat((dir / kind.file).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
            ::umask(before);
        }
    }
}
#endif

TEST(TextFile, ReadsStopAtTheirCap) {
    TempDir dir;
    const std::string path = dir / "big";
    // A little past the cap shows what any larger size shows; a far larger
    // sparse file takes real room where the file system reserves it (NTFS).
    { std::ofstream out(path, std::ios::binary); }
    std::filesystem::resize_file(path, kValueFileCap + 4096);
    try {
        loadFile(path, kValueFileCap);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_FALSE(e.missing());
        EXPECT_FALSE(e.reason().empty());
    }
    bool cut = false;
    EXPECT_EQ(loadFileHead(path, 1000, &cut), std::string(1000, '\0'));
    EXPECT_TRUE(cut);

    test::writeBytes(path, std::string(100, 'x'));
    EXPECT_EQ(loadFile(path, 100), std::string(100, 'x')) << "exactly at the cap";
    EXPECT_THROW(loadFile(path, 99), FileError);
    EXPECT_EQ(loadFileHead(path, 100, &cut), std::string(100, 'x'));
    EXPECT_FALSE(cut);
}

TEST(TextFile, LoadTellsMissingFromUnreadable) {
    TempDir dir;
    try {
        loadFile(dir / "none", kValueFileCap);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.missing());
    }
    std::filesystem::create_directory(dir / "adir");
    try {
        loadFile(dir / "adir", kValueFileCap);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_FALSE(e.missing());
    }
}

TEST(TextFile, DeleteRemovesOneFileAndReportsFailures) {
    TempDir dir;
    test::writeBytes(dir / "x.lpr", "x");
    deleteFile(dir / "x.lpr");
    EXPECT_FALSE(test::exists(dir / "x.lpr"));
    EXPECT_THROW(deleteFile(dir / "x.lpr"), FileError);
    std::filesystem::create_directory(dir / "d.lpr");
    EXPECT_THROW(deleteFile(dir / "d.lpr"), FileError);
    EXPECT_TRUE(test::exists(dir / "d.lpr"));
}

#ifdef _WIN32
// Failures only Windows has: a target held open by another program without
// delete sharing cannot be replaced, and a name with a wildcard cannot be
// created. Either way the folder keeps exactly what it had.
TEST(TextFile, WindowsRefusedSaveLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string target = dir / "other.set";
    test::writeBytes(target, "old");
    HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_THROW(saveFile(target, "new"), FileError);
    CloseHandle(held);
    EXPECT_EQ(test::readBytes(target), "old");
    EXPECT_EQ(test::entryCount(dir.str()), 1u);

    EXPECT_THROW(saveFile(dir / "what?.lpr", "new"), FileError);
    EXPECT_EQ(test::entryCount(dir.str()), 1u);

    // Once the other program lets go, the same save goes through.
    saveFile(target, "new");
    EXPECT_EQ(test::readBytes(target), "new");
    EXPECT_EQ(test::entryCount(dir.str()), 1u);
}

// The launcher's own names beside a file (a save's temporary, the folder
// lock, the write probe) are longer than the file's; any target Windows
// takes, up to MAX_PATH, is saved all the same, and any such folder counts
// as writable. Folders are made and read here past the limit, as the
// system's plain form stops at 248 characters for a folder.
std::wstring unlimited(const std::string& path) {
    return L"\\\\?\\" + std::filesystem::path(path).wstring();
}

void makeFolder(const std::string& path) {
    ASSERT_TRUE(CreateDirectoryW(unlimited(path).c_str(), nullptr)) << path;
}

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileW((unlimited(folder) + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return {{"(unreadable)"}};
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.insert(std::filesystem::path(name).string());
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

// A folder of exactly `length` characters below `dir`.
std::string folderOfLength(const TempDir& dir, std::size_t length) {
    const std::string base = dir.str();
    return base + "\\" + std::string(length - base.size() - 1, 'f');
}

TEST(TextFile, WindowsTargetsUpToTheLongestPathAreSaved) {
    for (std::size_t length = 225; length < MAX_PATH; ++length) {
        TempDir dir;
        const std::string folder = folderOfLength(dir, length);
        makeFolder(folder);
        EXPECT_TRUE(mayWriteIn(folder)) << length;
        EXPECT_EQ(namesIn(folder), std::set<std::string>{}) << length;
        {
            const FolderLock lock(folder);
            EXPECT_EQ(namesIn(folder), std::set<std::string>{".settings.lock"}) << length;
        }
        EXPECT_EQ(namesIn(folder), std::set<std::string>{}) << length;

        // The longest name the folder still takes: a path of MAX_PATH - 1.
        if (length + 1 + 5 >= MAX_PATH) continue;
        const std::string name = std::string(MAX_PATH - 1 - length - 1 - 4, 'n') + ".set";
        const std::string target = folder + "\\" + name;
        ASSERT_EQ(target.size(), MAX_PATH - 1u);
        saveFile(target, "first");
        saveFile(target, "second");
        EXPECT_EQ(loadFile(target, kValueFileCap), "second") << length;
        EXPECT_EQ(namesIn(folder), std::set<std::string>{name}) << length;
    }
}

// Past MAX_PATH the full path with "\\?\" in front: the system's own
// rules for the plain form (the working directory, "/", a share) are applied
// first, as the prefixed form applies none.
TEST(TextFile, WindowsLongPathsTakeTheUnlimitedForm) {
    const std::string longest = "C:\\" + std::string(MAX_PATH - 4, 'a');
    const std::string over = "C:\\" + std::string(MAX_PATH - 3, 'a');
    const std::string share = "\\\\server\\share\\" + std::string(MAX_PATH, 's');
    const std::string cwd = workingDirectory();
    const std::string relative(MAX_PATH - cwd.size(), 'r');
    const struct {
        std::string path;
        std::string expected;
    } cases[] = {
        {"C:\\Games\\other.set", "C:\\Games\\other.set"},
        {"rel\\other.set", "rel\\other.set"},
        {longest, longest},
        {over, "\\\\?\\" + over},
        {"C:/" + over.substr(3), "\\\\?\\" + over},
        {share, "\\\\?\\UNC\\" + share.substr(2)},
        {"\\\\?\\" + over, "\\\\?\\" + over},
        {relative, "\\\\?\\" + childPath(cwd, relative)},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unlimitedPath(c.path), wideText(c.expected)) << c.path;
    EXPECT_EQ(longest.size(), MAX_PATH - 1u);
}

// A temporary a crash left in such a folder is cleared as anywhere else.
TEST(TextFile, WindowsStaleTemporariesGoFromTheLongestFolders) {
    TempDir dir;
    const std::string folder = folderOfLength(dir, MAX_PATH - 1 - 10);
    makeFolder(folder);
    const std::string stale = ".other.set~0123456789abcdef.saving";
    const HANDLE h =
        CreateFileW((unlimited(folder) + L"\\" + std::filesystem::path(stale).wstring()).c_str(),
                    GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= 2ull * 3600 * 10000000; // two hours old
    const FILETIME old{t.LowPart, t.HighPart};
    ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &old));
    CloseHandle(h);
    saveFile(folder + "\\other.set", "kept");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{stale, "other.set"}));
    removeStaleTemporaries(folder);
    EXPECT_EQ(namesIn(folder), std::set<std::string>{"other.set"});
}
#endif

} // namespace
} // namespace morvane
