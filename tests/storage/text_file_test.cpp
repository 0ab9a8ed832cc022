/*
 * Saves, loads and deletes real files in a fresh TempDir for each file test, and checks path
 * joining on plain strings. A save goes through a temporary beside the target that is then renamed
 * over it, so the tests watch the target's bytes and also the number of entries in the folder,
 * which gives away a leftover temporary. Saved files are checked with test::readBytes as well as
 * loadFile, so a mistake shared by saving and loading cannot hide. temporaryPathFor tells the
 * tests where the temporary goes, so they can block its place or leave a torn one there.
 */
#include "storage/text_file.h"

#include "reliability/hostile_support.h"
#include "storage/paths.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <set>

namespace morvane {
namespace {

using test::TempDir;

TEST(TextFile, SaveWritesExactlyTheBytesAndLoadReadsThemBack) {
    TempDir dir;
    // The explicit length carries the string past the embedded zero byte, where construction from
    // a bare literal would stop. Quotes and CR LF must come through untranslated too.
    const std::string bytes = std::string("\"a\"\r\n\"b,c\"\r\n\0x\xff", 14);
    saveFile(dir / "f.set", bytes);
    EXPECT_EQ(test::readBytes(dir / "f.set"), bytes);
    EXPECT_EQ(loadFile(dir / "f.set"), bytes);
    // Saving nothing over a file of 14 bytes must leave an existing, empty file, neither the old
    // bytes nor a missing file.
    saveFile(dir / "f.set", "");
    EXPECT_EQ(loadFile(dir / "f.set"), "");
    EXPECT_EQ(test::entryCount(dir.str()), 1u);
}

TEST(TextFile, SaveReplacesAnExistingFile) {
    TempDir dir;
    // The old text is the longer one: a save that wrote over it in place without cutting the rest
    // would leave "new and longer".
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

    // The temporary's place is taken by a directory: the old file stays whole.
    test::writeBytes(dir / "f.set", "old");
    std::filesystem::create_directory(temporaryPathFor(dir / "f.set"));
    EXPECT_THROW(saveFile(dir / "f.set", "new"), FileError);
    EXPECT_EQ(test::readBytes(dir / "f.set"), "old");
}

#ifndef _WIN32
TEST(TextFile, SaveIntoAReadOnlyDirectoryKeepsTheOldFile) {
    TempDir dir;
    test::writeBytes(dir / "f.set", "old");
    // Everyone may still read and list, but no one may write, so no temporary can be created while
    // f.set can be read back below. The file has to be written before this step. TempDir's
    // destructor gives the owner's rights back.
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                        std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                        std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // Root may write anywhere: the save runs with an ordinary user's rights.
    const auto result =
        test::runUnprivileged([&] { EXPECT_THROW(saveFile(dir / "f.set", "new"), FileError); });
    // Only the Failed outcome fails the test; other values of the result are accepted.
    EXPECT_NE(result, test::Unprivileged::Failed);
    EXPECT_EQ(test::readBytes(dir / "f.set"), "old");
    EXPECT_EQ(test::entryCount(dir.str()), 1u);
}
#endif

TEST(TextFile, TemporaryLeftByACrashIsReusedAndNeverTheTarget) {
    TempDir dir;
    const std::string target = dir / "other.set";
    const std::string tmp = temporaryPathFor(target);
    // The temporary sits in the target's own folder, which keeps the rename within one file
    // system.
    EXPECT_EQ(tmp, dir / ".other.set.saving");
    test::writeBytes(target, "old");
    test::writeBytes(tmp, "torn half-writ");
#ifdef _WIN32
    // A crash leaves the temporary hidden; made read-only too, it must still give way.
    ASSERT_TRUE(SetFileAttributesA(tmp.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
#endif
    // Loading looks at the target alone: the torn temporary beside it is not taken for a newer
    // version.
    EXPECT_EQ(loadFile(target), "old");
    saveFile(target, "new");
    EXPECT_EQ(test::readBytes(target), "new");
    EXPECT_FALSE(test::exists(tmp));
}

#ifndef _WIN32
// Windows limits the whole path (MAX_PATH) before any one name reaches 255.
TEST(TextFile, EveryNameTheFileSystemTakesCanBeSaved) {
    TempDir dir;
    std::set<std::string> temporaries;
    // The dot and ".saving" add 8 characters. A name of 247 gives a temporary of exactly 255, but
    // 248 would give 256, so from there on the temporary's name has to be shortened.
    for (const std::size_t length : {1u, 200u, 247u, 248u, 251u, 255u}) {
        // The two names of one length differ only in their last character. A temporary made by
        // just cutting off the end of a long name would be the same for both, and the set would
        // hold fewer than 12.
        for (const char last : {'a', 'b'}) {
            const std::string name = std::string(length - 1, 'n') + last;
            const std::string tmp = temporaryPathFor(dir / name);
            EXPECT_LE(std::filesystem::path(tmp).filename().string().size(), 255u) << length;
            EXPECT_EQ(std::filesystem::path(tmp).filename().string().front(), '.');
            EXPECT_EQ(tmp, temporaryPathFor(dir / name)) << "fixed, so a crash's is reused";
            temporaries.insert(tmp);
            saveFile(dir / name, "x");
            EXPECT_EQ(test::readBytes(dir / name), "x") << length;
            EXPECT_FALSE(test::exists(tmp));
        }
    }
    // Six lengths with two endings each make 12 names.
    EXPECT_EQ(temporaries.size(), 12u) << "names that differ get their own temporary";
}
#endif

TEST(TextFile, LoadTellsMissingFromUnreadable) {
    TempDir dir;
    // A try block instead of EXPECT_THROW, because the caught error itself is asked whether the
    // file was missing. FAIL leaves the test at once when nothing is thrown.
    try {
        loadFile(dir / "none");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.missing());
    }
    // A directory is there but cannot be read as a file, so the error must not claim that the name
    // is missing.
    std::filesystem::create_directory(dir / "adir");
    try {
        loadFile(dir / "adir");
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
    // The file is already gone: deleting it again is an error, not a silent success.
    EXPECT_THROW(deleteFile(dir / "x.lpr"), FileError);
    // std::filesystem::remove would delete an empty directory like this one, so a bare call to it
    // would not pass here.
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
    // Without the open handle the save would go through and the test would prove nothing about a
    // refusal.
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
#endif

// joinPath puts in a separator even when the folder already ends in one, so "/" and "opt" give
// "//opt". Off Windows a backslash is an ordinary character of a name and is left as it is.
TEST(Paths, JoinAndClosingSeparatorOnPlatformPaths) {
    const struct {
        const char* dir;
        const char* name;
        const char* joined;
    } joins[] = {
#ifdef _WIN32
        {"C:\\Games\\Morvane", "base", "C:\\Games\\Morvane\\base"},
        {"C:\\", "Games", "C:\\\\Games"},
        {"C:", "Games", "C:\\Games"},
        {"\\\\server\\share", "x.lpr", "\\\\server\\share\\x.lpr"},
        {"C:/Games", "base", "C:/Games\\base"},
#else
        {"/opt/Morvane", "base", "/opt/Morvane/base"},
        {"/", "opt", "//opt"},
        {"opt\\x", "base", "opt\\x/base"},
#endif
    };
    for (const auto& j : joins)
        EXPECT_EQ(joinPath(j.dir, j.name), j.joined) << j.dir;

    // Closing separators go, also when there are two, but a root keeps one: "//" becomes "/" and
    // not an empty path. The drive root keeps its backslash because "C:" alone means the current
    // folder of that drive. On Windows a closing "/" is not taken for a separator and stays.
    const struct {
        const char* dir;
        const char* without;
    } closings[] = {
#ifdef _WIN32
        {"C:\\", "C:\\"},
        {"C:\\\\", "C:\\"},
        {"D:\\Games\\", "D:\\Games"},
        {"D:\\Games\\\\", "D:\\Games"},
        {"\\", "\\"},
        {"C:/Games/", "C:/Games/"},
#else
        {"/", "/"},
        {"//", "/"},
        {"/opt/Morvane/", "/opt/Morvane"},
        {"C:\\", "C:\\"},
#endif
    };
    for (const auto& c : closings)
        EXPECT_EQ(withoutClosingSeparator(c.dir), c.without) << c.dir;
}

// The same rules spelled with kSeparator, so they are checked on either platform. An empty folder
// still gets its separator: "" and "b" give a path from the root, so an empty folder must not be
// passed to mean the current one.
TEST(Paths, JoinAddsOneSeparatorAndNeverNormalises) {
    const std::string s(1, kSeparator);
    EXPECT_EQ(joinPath("a", "b"), "a" + s + "b");
    EXPECT_EQ(joinPath("a" + s, "b"), "a" + s + s + "b");
    EXPECT_EQ(joinPath("", "b"), s + "b");
    EXPECT_EQ(withoutClosingSeparator("a" + s + s), "a");
    EXPECT_EQ(withoutClosingSeparator(s), s);
}

} // namespace
} // namespace morvane
