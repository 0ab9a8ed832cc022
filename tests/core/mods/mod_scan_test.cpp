#include "mods/mod_scan.h"

#include "fixtures/name_list_support.h"
#include "fixtures/test_support.h"
#include "system/directory_listing.h"
#include "system/name_order.h"
#include "system/paths.h"

#include <algorithm>
#include <gtest/gtest.h>
#ifdef __linux__
#include <sched.h>
#endif

namespace morvane {
namespace {

using test::TempDir;
using V = std::vector<std::string>;

TEST(ModScan, FindsSubDirectoriesWithAVisibleLowerCaseArchive) {
    TempDir game;
    test::writeBytes(game / "mymod/data.pk4", "x");
    test::writeBytes(game / "base/pak000.pk4", "x");
    test::writeBytes(game / "Another/readme.txt", "x");
    test::writeBytes(game / "Another/z.pk4", "x");
    test::writeBytes(game / "caps/DATA.PK4", "x");
    test::writeBytes(game / "hiddenonly/.secret.pk4", "x");
    ASSERT_TRUE(test::markHidden(game / "hiddenonly/.secret.pk4"));
    test::writeBytes(game / "deeper/sub/data.pk4", "x");
    test::writeBytes(game / "short/pk4", "x");
    test::writeBytes(game / "top.pk4", "x");
    std::filesystem::create_directories(game / "empty");
    std::filesystem::create_directories(game / "dirarchive/folder.pk4");
    const std::string dir = game.str() + kSeparator;
    EXPECT_EQ(findMods(dir), (V{"Another", "base", "mymod"}));
    EXPECT_EQ(findMods(game.str()), (V{"Another", "base", "mymod"})) << "without the separator";
}

// A folder `name` in `game` of three other files and one archive, listed
// first or last among them. The listing order is the file system's own (by
// name hash on ext4, newest first on tmpfs, by name on NTFS), so names and
// the order of making are tried until the archive comes there.
bool folderWithArchiveListed(const TempDir& game, const std::string& name, bool first) {
    const std::string folder = joinPath(game.str(), name);
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::filesystem::remove_all(folder);
        const std::string n = std::to_string(attempt);
        const std::string archive =
            std::string(1, static_cast<char>('a' + attempt % 26)) + n + ".pk4";
        const V others = {"m" + n + ".txt", "notes" + n + ".cfg", "readme" + n + ".txt"};
        const bool madeFirst = attempt % 2 == 0;
        if (madeFirst) test::writeBytes(joinPath(folder, archive), "x");
        for (const std::string& other : others)
            test::writeBytes(joinPath(folder, other), "x");
        if (!madeFirst) test::writeBytes(joinPath(folder, archive), "x");
        V listed;
        forEachEntry(folder, [&listed](const EntryView& e) {
            listed.emplace_back(e.name);
            return true;
        });
        if (listed.size() == others.size() + 1 &&
            (first ? listed.front() : listed.back()) == archive)
            return true;
    }
    return false;
}

// The archive decides its folder wherever the listing puts it among the
// folder's other files.
TEST(ModScan, AnArchiveListedFirstOrLastAmongOtherFilesMakesAMod) {
    TempDir game;
    ASSERT_TRUE(folderWithArchiveListed(game, "archivefirst", true));
    ASSERT_TRUE(folderWithArchiveListed(game, "archivelast", false));
    test::writeBytes(game / "none/m.txt", "x");
    test::writeBytes(game / "none/readme.txt", "x");
    EXPECT_EQ(findMods(game.str()), (V{"archivefirst", "archivelast"}));
}

// Only hidden files are left out: a hidden folder with an archive is a mod.
TEST(ModScan, AHiddenFolderWithAnArchiveIsAMod) {
    TempDir game;
    test::writeBytes(game / ".hiddenmod/data.pk4", "x");
    ASSERT_TRUE(test::markHidden(game / ".hiddenmod"));
    test::writeBytes(game / "mymod/data.pk4", "x");
    EXPECT_EQ(findMods(game.str()), (V{".hiddenmod", "mymod"}));
}

TEST(ModScan, MissingOrUnlistableDirectoryHasNoMods) {
    TempDir game;
    EXPECT_EQ(findMods(game / "missing/"), V{});
    EXPECT_EQ(findMods(""), V{});
    test::writeBytes(game / "file", "x");
    EXPECT_EQ(findMods(game / "file"), V{});
}

#ifdef _WIN32
// Windows hides by attribute, not by name: a hidden or system archive makes no
// mod, a read-only or archive-flagged one does, and so does a dot name.
TEST(ModScan, WindowsAttributesDecideWhatIsHidden) {
    const struct {
        const char* folder;
        const char* file;
        DWORD attributes;
    } cases[] = {
        {"hidden", "data.pk4", FILE_ATTRIBUTE_HIDDEN},
        {"system", "data.pk4", FILE_ATTRIBUTE_SYSTEM},
        {"hiddensystem", "data.pk4", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
        {"readonly", "data.pk4", FILE_ATTRIBUTE_READONLY},
        {"archive", "data.pk4", FILE_ATTRIBUTE_ARCHIVE},
        {"dotname", ".data.pk4", FILE_ATTRIBUTE_NORMAL},
    };
    TempDir game;
    for (const auto& c : cases) {
        const std::string file = joinPath(joinPath(game.str(), c.folder), c.file);
        test::writeBytes(file, "x");
        ASSERT_TRUE(SetFileAttributesA(file.c_str(), c.attributes)) << c.folder;
    }
    // Wine reports Unix dot files as hidden; Windows itself goes by the attribute alone.
    const std::string dotFile = joinPath(joinPath(game.str(), "dotname"), ".data.pk4");
    const bool dotHidden = GetFileAttributesA(dotFile.c_str()) & FILE_ATTRIBUTE_HIDDEN;
    const V expected = dotHidden ? V{"archive", "readonly"} : V{"archive", "dotname", "readonly"};
    EXPECT_EQ(findMods(game.str() + "\\"), expected);
}
#else
// Creating symbolic links on Windows needs rights a test cannot count on.
TEST(ModScan, SymlinkedFoldersCountOnceAndLoopsDoNotStopIt) {
    TempDir game;
    test::writeBytes(game / "mod/a.pk4", "x");
    std::filesystem::create_directory_symlink(game.path(), game.path() / "loop");
    std::filesystem::create_directory_symlink(game.path() / "mod", game.path() / "linked");
    EXPECT_EQ(findMods(game.str()), (V{"linked", "mod"}));
}
#endif

// However many threads share the folders, each mod is found once and the
// order is the name order: one thread, the few a scan takes at most, and more
// threads than there are batches of folders.
TEST(ModScan, EveryThreadCountFindsTheSameMods) {
    TempDir game;
    V expected;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "m" + std::to_string(i);
        test::writeBytes(game / (name + (i % 3 == 0 ? "/a.txt" : "/a.pk4")), "");
        if (i % 3 != 0) expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end(), nameLess);
    for (const unsigned threads : {0u, 1u, kModScanThreads, 64u})
        EXPECT_EQ(findMods(game.str(), threads), expected) << threads << " threads";
}

#ifdef __linux__
// Confined to one processor (as with taskset), the scan runs on the calling
// thread alone; the answer is the same.
TEST(ModScan, OneProcessorScansOnTheCallingThread) {
    TempDir game;
    for (int i = 0; i < 300; ++i)
        test::writeBytes(game / ("m" + std::to_string(i) + "/a.pk4"), "");
    const NameList everywhere = findMods(game.str());
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned threads = modScanThreads();
    const NameList confined = findMods(game.str());
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(threads, 1u);
    EXPECT_EQ(confined, everywhere);
    EXPECT_EQ(confined.size(), 300u);
}
#endif

} // namespace
} // namespace morvane
