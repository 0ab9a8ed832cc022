/*
 * Checks how favorites are appended to, read from and cleared out of favorites.lst in a given
 * directory. Each test lays out a temporary directory, calls the functions on it, and then
 * compares the raw bytes, the entries read back or what is left in the directory. Reading is
 * lenient and gives whatever whole entries it finds, while a save that cannot keep the old text
 * throws FileError and leaves the file alone. Two tables of rows cover the snapshot, which also
 * says whether it may take appends, and the size cap. One test starts several processes that
 * append to the same file at once.
 */
#include "favorites/favorites_file.h"

#include "fixtures/game_helper.h"
#include "fixtures/hostile_support.h"
#include "fixtures/name_list_support.h"
#include "fixtures/test_support.h"
#include "launch/process_start.h"
#include "storage/text_file.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace morvane {
namespace {

using test::TempDir;
using V = std::vector<std::string>;

TEST(Favorites, AppendWritesQuotedLinesOldestFirst) {
    TempDir dir;
    appendFavorite(dir.str(), "10.0.0.1");
    // No line break ends the file; the next append puts one in front of its own entry.
    EXPECT_EQ(test::readBytes(dir / "favorites.lst"), "\"10.0.0.1\"");
    // A repeated entry and an empty one are both kept, the empty one as a pair of quotes, so the
    // list has four entries in the end. The comma in the last entry is inside quotes and does not
    // split it.
    appendFavorite(dir.str(), "10.0.0.1");
    appendFavorite(dir.str(), "");
    appendFavorite(dir.str(), "a, b");
    EXPECT_EQ(test::readBytes(dir / "favorites.lst"),
              "\"10.0.0.1\"\r\n\"10.0.0.1\"\r\n\"\"\r\n\"a, b\"");
    EXPECT_EQ(readFavorites(dir.str()), (V{"10.0.0.1", "10.0.0.1", "", "a, b"}));
}

TEST(Favorites, HandMadeFilesReadFieldByField) {
    TempDir dir;
    // A comma separates fields just as a line break does, and quotes are optional, so the first
    // line gives two entries.
    test::writeBytes(dir / "favorites.lst", "\"one\",two\r\n\"three\"");
    EXPECT_EQ(readFavorites(dir.str()), (V{"one", "two", "three"}));
    // Cut off inside the last entry: the entries before it.
    test::writeBytes(dir / "favorites.lst", "\"one\",two\r\n\"thr");
    // The closing quote of the third entry is missing, so that entry is dropped and not returned
    // as "thr".
    EXPECT_EQ(readFavorites(dir.str()), (V{"one", "two"}));
    TempDir none;
    EXPECT_EQ(readFavorites(none.str()), V{});
}

TEST(Favorites, UnreadableFileIsNeverReplaced) {
    TempDir dir;
    // A folder under the file's name can be neither read as a list nor written over. Appending has
    // to throw and leave it there, while reading answers with an empty list and does not throw.
    std::filesystem::create_directory(dir / "favorites.lst");
    EXPECT_THROW(appendFavorite(dir.str(), "x"), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "favorites.lst"));
    EXPECT_EQ(readFavorites(dir.str()), V{});
}

#ifndef _WIN32
TEST(Favorites, FileWithoutReadPermissionIsNeverReplaced) {
    TempDir dir;
    test::writeBytes(dir / "favorites.lst", "\"kept\"");
    // The directory is opened to everyone and the file stays writable, so that only the missing
    // read right can stop the save. A save that took the unreadable file for an empty one could
    // replace it here and lose "kept".
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    std::filesystem::permissions(dir / "favorites.lst", std::filesystem::perms::others_write |
                                                            std::filesystem::perms::owner_write);
    // Root reads any file: the save runs with an ordinary user's rights.
    const auto result = test::runUnprivileged([&] {
        EXPECT_THROW(appendFavorite(dir.str(), "new"), FileError);
        EXPECT_EQ(readFavorites(dir.str()), V{});
    });
    EXPECT_EQ(result, test::Unprivileged::Passed);
    // The read right comes back first, or the check below could not read the file when the tests
    // run as an ordinary user.
    std::filesystem::permissions(dir / "favorites.lst", std::filesystem::perms::owner_all);
    EXPECT_EQ(test::readBytes(dir / "favorites.lst"), "\"kept\"");
}
#endif

// Launchers that press "Save to favorites" at the same moment, each a
// process of its own: every entry of every one is kept, each once.
TEST(Favorites, LaunchersAppendingAtOnceKeepEveryEntry) {
    // The appender and the done files go into work, so that dir holds nothing but the list and the
    // entry count at the end can show leftovers.
    TempDir dir, work;
    constexpr int kLaunchers = 4;
    constexpr int kEach = 60;
    // Written before any launcher starts, so all of them append to a file that already has text to
    // lose.
    appendFavorite(dir.str(), "first");
    // A copy of its own, so the command line holds no blank.
    const std::string appender = work / (std::string("appender") + test::kProgramSuffix);
    std::filesystem::copy_file(FAVORITE_APPENDER, appender);
    for (int p = 0; p < kLaunchers; ++p)
        startDetached(appender + " " + quoteArgument<char>(dir.str()) + " launcher" +
                      std::to_string(p) + " " + std::to_string(kEach) + " " +
                      quoteArgument<char>(work / ("done" + std::to_string(p))));
    // Long past any run's time: only a hang reaches it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    // The appenders run detached, so their end shows only in the done files, one for each
    // launcher.
    const auto allDone = [&] {
        for (int p = 0; p < kLaunchers; ++p)
            if (!test::exists(work / ("done" + std::to_string(p)))) return false;
        return true;
    };
    while (!allDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Stops here on a timeout, since a list still being written would only give misleading
    // differences below.
    ASSERT_TRUE(allDone());
    // With "first", 4 launchers of 60 entries make 241 in all.
    V expected{"first"};
    for (int p = 0; p < kLaunchers; ++p) {
        EXPECT_EQ(test::readBytes(work / ("done" + std::to_string(p))), "0") << "failed saves";
        for (int i = 0; i < kEach; ++i)
            expected.push_back("launcher" + std::to_string(p) + "-" + std::to_string(i));
    }
    const NameList read = readFavorites(dir.str());
    V got(read.begin(), read.end());
    // Checked before the sort: the launchers' entries may mix in any order, but what was there
    // earlier stays in front.
    EXPECT_EQ(got.front(), "first");
    // The order between processes is not fixed, so both lists are sorted; they are then equal only
    // if no entry is lost, doubled or torn.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(test::entryCount(dir.str()), 1u) << "no lock file or temporary left";
}

TEST(Favorites, ClearDeletesTheFile) {
    TempDir dir;
    appendFavorite(dir.str(), "x");
    clearFavorites(dir.str());
    EXPECT_FALSE(test::exists(dir / "favorites.lst"));
    // The window takes no file to delete for an empty list, not a failure.
    try {
        clearFavorites(dir.str());
        // Reached only if the call returned without throwing. It records a failure and throws
        // nothing, so the catch below does not see it.
        ADD_FAILURE() << "nothing to delete, yet nothing said";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.missing()) << e.what();
    }
    // The opposite case: something is there but is no file to delete, so missing() must be false
    // and the caller can tell this from an empty list.
    std::filesystem::create_directory(dir / "favorites.lst");
    try {
        clearFavorites(dir.str());
        ADD_FAILURE() << "a folder in the file's place was deleted";
    } catch (const FileError& e) {
        EXPECT_FALSE(e.missing()) << e.what();
    }
}

// Whether the list read at start may take an appended entry without the
// file being read again: only a file read whole, or none at all.
struct SnapshotRow {
    const char* name;
    // Puts the row's file, or whatever stands in its place, into the fresh directory. A plain
    // function pointer, so the lambdas in the table may capture nothing.
    void (*lay)(const TempDir& dir);
    bool asOrdinaryUser;
    bool appendable;
    V entries;
};

// GoogleTest finds this by the argument's type and prints the row's name in place of its raw
// bytes.
void PrintTo(const SnapshotRow& row, std::ostream* out) {
    *out << row.name;
}

class FavoritesSnapshotTest : public ::testing::TestWithParam<SnapshotRow> {};

TEST_P(FavoritesSnapshotTest, OnlyAFileReadWholeOrNoneTakesAppends) {
    const SnapshotRow& row = GetParam();
#ifdef _WIN32
    if (row.asOrdinaryUser) GTEST_SKIP() << "rights are POSIX modes here";
#endif
    TempDir dir;
    row.lay(dir);
    // Kept in a lambda so that the same checks can run directly or with an ordinary user's rights.
    const auto check = [&] {
        const FavoritesSnapshot read = readFavoritesSnapshot(dir.str());
        EXPECT_EQ(read.appendable, row.appendable);
        EXPECT_EQ(read.entries, row.entries);
    };
#ifndef _WIN32
    if (row.asOrdinaryUser) {
        std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
        EXPECT_EQ(test::runUnprivileged(check), test::Unprivileged::Passed);
        // Without this return the checks would run again with the test's own rights, and root
        // would read the file and find "a".
        return;
    }
#endif
    check();
}

// The entries alone do not decide whether appends are taken. A missing file and a folder both give
// an empty list, but only the missing file is appendable; the cut file gives "a" and still is not,
// because the list then holds less than the file does.
INSTANTIATE_TEST_SUITE_P(
    Favorites, FavoritesSnapshotTest,
    ::testing::Values(
        SnapshotRow{"Missing", [](const TempDir&) {}, false, true, {}},
        SnapshotRow{
            "ReadWhole",
            [](const TempDir& d) { test::writeBytes(d / "favorites.lst", "\"a\"\r\n\"b\""); },
            false,
            true,
            {"a", "b"}},
        SnapshotRow{"CutInsideAnEntry",
                    [](const TempDir& d) { test::writeBytes(d / "favorites.lst", "\"a\"\r\n\"b"); },
                    false,
                    false,
                    {"a"}},
        SnapshotRow{
            "FolderInItsPlace",
            [](const TempDir& d) { std::filesystem::create_directory(d / "favorites.lst"); },
            false,
            false,
            {}},
        SnapshotRow{"NoReadPermission",
                    [](const TempDir& d) {
                        // Others may write but not read: being able to write the file is not
                        // enough to make the snapshot appendable.
                        test::writeBytes(d / "favorites.lst", "\"a\"");
                        std::filesystem::permissions(d / "favorites.lst",
                                                     std::filesystem::perms::owner_write |
                                                         std::filesystem::perms::others_write);
                    },
                    true,
                    false,
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The cap holds the file as it would be after the append: the old text and
// the new entry with its line break together.
struct CapRow {
    const char* name;
    std::size_t oldSize;
    std::size_t entrySize;
    bool fits;
};

void PrintTo(const CapRow& row, std::ostream* out) {
    *out << row.name;
}

class FavoritesCapTest : public ::testing::TestWithParam<CapRow> {};

TEST_P(FavoritesCapTest, OldTextAndNewEntryTogetherStayWithinTheCap) {
    const CapRow& row = GetParam();
    TempDir dir;
    const std::string file = dir / "favorites.lst";
    // These three bytes are the mark looked for after a refused append; the resize below fills the
    // rest with zero bytes.
    test::writeBytes(file, "\"a\"");
    // Sparse: the size counts, not what the bytes are.
    std::filesystem::resize_file(file, row.oldSize);
    const std::string entry(row.entrySize, 'y');
    // The entry is quoted and goes after a line break: four bytes more.
    if (row.fits) {
        appendFavorite(dir.str(), entry);
        EXPECT_EQ(std::filesystem::file_size(file), row.oldSize + row.entrySize + 4);
    } else {
        EXPECT_THROW(appendFavorite(dir.str(), entry), FileError);
        EXPECT_EQ(std::filesystem::file_size(file), row.oldSize) << "left as it was";
        EXPECT_EQ(test::readBytes(file).substr(0, 3), "\"a\"");
    }
    EXPECT_EQ(test::entryCount(dir.str()), 1u) << "no temporary left";
}

// With the four added bytes, the first row ends at cap - 5 + 1 + 4 = cap, which is still allowed,
// and the second at cap + 1, which is refused. The third starts 100 bytes below the cap, but its
// entry takes it to cap + 104, so looking at the old size alone would let it through.
INSTANTIATE_TEST_SUITE_P(Favorites, FavoritesCapTest,
                         ::testing::Values(CapRow{"EndsAtTheCap", kFavoritesCap - 5, 1, true},
                                           CapRow{"OneByteOver", kFavoritesCap - 4, 1, false},
                                           CapRow{"OldTextFarBelowLongEntryOver",
                                                  kFavoritesCap - 100, 200, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvane
