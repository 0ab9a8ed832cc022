#include "favorites/favorites_file.h"

#include "fixtures/hostile_support.h"
#include "fixtures/name_list_support.h"
#include "fixtures/test_support.h"
#include "storage/text_file.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::TempDir;
using V = std::vector<std::string>;

TEST(Favorites, AppendWritesQuotedLinesOldestFirst) {
    TempDir dir;
    appendFavorite(dir.str(), "10.0.0.1");
    EXPECT_EQ(test::readBytes(dir / "favorites.lst"), "\"10.0.0.1\"");
    appendFavorite(dir.str(), "10.0.0.1");
    appendFavorite(dir.str(), "");
    appendFavorite(dir.str(), "a, b");
    EXPECT_EQ(test::readBytes(dir / "favorites.lst"),
              "\"10.0.0.1\"\r\n\"10.0.0.1\"\r\n\"\"\r\n\"a, b\"");
    EXPECT_EQ(readFavorites(dir.str()), (V{"10.0.0.1", "10.0.0.1", "", "a, b"}));
}

TEST(Favorites, HandMadeFilesReadFieldByField) {
    TempDir dir;
    test::writeBytes(dir / "favorites.lst", "\"one\",two\r\n\"three\"");
    EXPECT_EQ(readFavorites(dir.str()), (V{"one", "two", "three"}));
    // Cut off inside the last entry: the entries before it.
    test::writeBytes(dir / "favorites.lst", "\"one\",two\r\n\"thr");
    EXPECT_EQ(readFavorites(dir.str()), (V{"one", "two"}));
    TempDir none;
    EXPECT_EQ(readFavorites(none.str()), V{});
}

TEST(Favorites, UnreadableFileIsNeverReplaced) {
    TempDir dir;
    std::filesystem::create_directory(dir / "favorites.lst");
    EXPECT_THROW(appendFavorite(dir.str(), "x"), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "favorites.lst"));
    EXPECT_EQ(readFavorites(dir.str()), V{});
}

#ifndef _WIN32
TEST(Favorites, FileWithoutReadPermissionIsNeverReplaced) {
    TempDir dir;
    test::writeBytes(dir / "favorites.lst", "\"kept\"");
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    std::filesystem::permissions(dir / "favorites.lst", std::filesystem::perms::others_write |
                                                            std::filesystem::perms::owner_write);
    // Root reads any file: the save runs with an ordinary user's rights.
    const auto result = test::runUnprivileged([&] {
        EXPECT_THROW(appendFavorite(dir.str(), "new"), FileError);
        EXPECT_EQ(readFavorites(dir.str()), V{});
    });
    EXPECT_EQ(result, test::Unprivileged::Passed);
    std::filesystem::permissions(dir / "favorites.lst", std::filesystem::perms::owner_all);
    EXPECT_EQ(test::readBytes(dir / "favorites.lst"), "\"kept\"");
}
#endif

TEST(Favorites, ClearDeletesTheFile) {
    TempDir dir;
    appendFavorite(dir.str(), "x");
    clearFavorites(dir.str());
    EXPECT_FALSE(test::exists(dir / "favorites.lst"));
    EXPECT_THROW(clearFavorites(dir.str()), FileError);
}

} // namespace
} // namespace morvane
