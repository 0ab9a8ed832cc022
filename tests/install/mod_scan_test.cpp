/*
 * Builds small directory trees in a temporary directory and compares the names findMods returns,
 * order included, with a fixed list. The message text is tested apart, without touching the disk.
 */
#include "install/mod_scan.h"

#include "storage/paths.h"
#include "test_support.h"

#include <gtest/gtest.h>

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
    // An archive two levels down does not make the top folder a mod.
    test::writeBytes(game / "deeper/sub/data.pk4", "x");
    // The whole name is "pk4" without a dot, so it has no such extension.
    test::writeBytes(game / "short/pk4", "x");
    test::writeBytes(game / "top.pk4", "x");
    std::filesystem::create_directories(game / "empty");
    // A directory named like an archive does not count as one.
    std::filesystem::create_directories(game / "dirarchive/folder.pk4");
    const std::string dir = game.str() + kSeparator;
    // Upper case sorts before lower case here, so "Another" precedes "base".
    EXPECT_EQ(findMods(dir), (V{"Another", "base", "mymod"}));
    EXPECT_EQ(findMods(game.str()), (V{"Another", "base", "mymod"})) << "without the separator";
}

TEST(ModScan, MissingOrUnlistableDirectoryHasNoMods) {
    TempDir game;
    EXPECT_EQ(findMods(game / "missing/"), V{});
    EXPECT_EQ(findMods(""), V{});
    test::writeBytes(game / "file", "x");
    EXPECT_EQ(findMods(game / "file"), V{});
}

TEST(ModScan, SymlinkedFoldersCountOnceAndLoopsDoNotStopIt) {
    TempDir game;
    test::writeBytes(game / "mod/a.pk4", "x");
    // Leads back to the game directory, which holds no archive directly, so "loop" is not listed,
    // while "linked" is listed beside its target "mod".
    std::filesystem::create_directory_symlink(game.path(), game.path() / "loop");
    std::filesystem::create_directory_symlink(game.path() / "mod", game.path() / "linked");
    EXPECT_EQ(findMods(game.str()), (V{"linked", "mod"}));
}

TEST(ModScan, MessageWording) {
    EXPECT_EQ(modScanMessage(2, "C:\\Games\\Morvane\\"),
              "2 folders found in C:\\Games\\Morvane\\ directory");
    // One folder still reads "folders"; the wording has no singular.
    EXPECT_EQ(modScanMessage(1, "/g/"), "1 folders found in /g/ directory");
    EXPECT_EQ(modScanMessage(0, "/g/"), "0 folders found in /g/ directory");
}

} // namespace
} // namespace morvane
