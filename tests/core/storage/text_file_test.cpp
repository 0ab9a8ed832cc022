#include "storage/text_file.h"

#include "favorites/favorites_file.h"
#include "presets/preset_file.h"
#include "presets/preset_list.h"
#include "storage/settings_files.h"

#include "fixtures/hostile_support.h"
#include "fixtures/name_list_support.h"
#include "fixtures/test_support.h"
#include "storage/paths.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#ifndef _WIN32
#include <sys/stat.h>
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

TEST(TextFile, CrashLeftTemporariesGoOnceTheyAreStale) {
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
    age(".p.lpr~00112233445566778.saving", std::chrono::minutes(600));       // too long
    age(".favorites.lst~aaaaaaaaaaaaaaaa.saving", std::chrono::minutes(50)); // may be saving
    fs::create_directory(dir / ".d~0123456789abcdef.saving");
    test::writeBytes(dir / "other.set", "old");

    removeStaleTemporaries(dir.str());
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path()))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{
                        ".other.set~0123456789abcdef.saving.x", "other.set~0123456789abcdef.saving",
                        ".p.lpr~0123456789abcdeg.saving", ".p.lpr~00112233445566778.saving",
                        ".favorites.lst~aaaaaaaaaaaaaaaa.saving", ".d~0123456789abcdef.saving",
                        "other.set"}));
    EXPECT_EQ(loadFile(dir / "other.set", kValueFileCap), "old");
    removeStaleTemporaries(dir / "missing"); // nothing to do, nothing thrown
}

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
        const mode_t before = ::umask(mask);
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.file) + " under umask " + std::to_string(mask));
            TempDir dir;
            struct stat st {};
            kind.save(dir.str(), "first");
            ASSERT_EQ(::stat((dir / kind.file).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
            ASSERT_EQ(::chmod((dir / kind.file).c_str(), 0640), 0);
            kind.save(dir.str(), "second");
            ASSERT_EQ(::stat((dir / kind.file).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0640u);
        }
        ::umask(before);
    }
}
#endif

TEST(TextFile, ReadsStopAtTheirCap) {
    TempDir dir;
    const std::string path = dir / "big";
    // A sparse file that claims far more than any memory.
    { std::ofstream out(path, std::ios::binary); }
    std::filesystem::resize_file(path, std::uintmax_t{64} << 30);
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
#endif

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

// A relative answer gets the working directory in front, and nothing else
// changes: no "..", no link is resolved.
TEST(Paths, RelativePathsTakeTheWorkingDirectoryInFront) {
    const struct {
        const char* path;
        const char* cwd;
        const char* out;
    } cases[] = {
#ifdef _WIN32
        {"rel", "C:\\Users\\p", "C:\\Users\\p\\rel"},
        {"..\\up", "C:\\Users\\p", "C:\\Users\\p\\..\\up"},
        {"rel", "C:\\", "C:\\rel"},
        {"D:\\abs", "C:\\Users", "D:\\abs"},
        {"\\\\server\\share", "C:\\Users", "\\\\server\\share"},
        {"\\root", "C:\\Users", "\\root"},
        {"C:drive", "C:\\Users", "C:drive"},
#else
        {"rel", "/home/p", "/home/p/rel"},
        {"../up/./x", "/home/p", "/home/p/../up/./x"},
        {"rel", "/", "/rel"},
        {"/abs", "/home/p", "/abs"},
        {" blank", "/home/p", "/home/p/ blank"},
#endif
        {"", "/home/p", ""},
        {"rel", "", "rel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fromWorkingDirectory(c.path, c.cwd), c.out) << c.path << " in " << c.cwd;
    EXPECT_FALSE(workingDirectory().empty());
    EXPECT_FALSE(isRelativePath(workingDirectory()));
}

// Under a double-byte code page the second byte of a character may be "\"
// (0x5C): ソフト is 83 5C 83 74 83 67 and 表 is 95 5C in code page 932. Such a
// name is a valid preset name and a folder ending in it keeps the whole
// character. Elsewhere those bytes are what they look like, one by one.
TEST(Paths, DoubleByteCharactersAreNeverTakenApart) {
    const std::string soft = "\x83\x5c\x83\x74\x83\x67";
    const std::string table = "\x95\x5c";
#ifdef _WIN32
    // The test script runs these tests once more under code page 932 and says so.
    if (const char* expected = std::getenv("MORVANE_EXPECT_CODE_PAGE")) {
        ASSERT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
    }
    const bool doubleByte = GetACP() == 932;
#else
    const bool doubleByte = false;
#endif
    SCOPED_TRACE(doubleByte ? "code page 932" : "single-byte or UTF-8");
    EXPECT_EQ(isValidPresetName(soft), doubleByte);
    EXPECT_EQ(isValidPresetName(soft + "|"), false);
    EXPECT_EQ(findCharacter(soft, "\\"), doubleByte ? std::string::npos : 1u);
    EXPECT_EQ(findLastCharacter("a" + table + "b", "\\"), doubleByte ? std::string::npos : 2u);
#ifdef _WIN32
    const std::string folder = "C:\\Games\\" + table;
    EXPECT_EQ(endsWithSeparator(folder), !doubleByte);
    EXPECT_EQ(withoutClosingSeparator(folder + "\\"), doubleByte ? folder : "C:\\Games\\\x95");
    if (doubleByte) {
        // Saved, listed and found again under its own name, nothing left beside it.
        TempDir dir;
        const std::string sub = dir.str() + "\\" + table;
        ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
        saveFile(presetPathFor(sub, soft), "x");
        EXPECT_EQ(listPresets(sub), std::vector<std::string>{soft + ".lpr"});
        EXPECT_EQ(listPresets(sub + "\\"), std::vector<std::string>{soft + ".lpr"});
        EXPECT_EQ(loadFile(sub + "\\" + soft + ".lpr", kValueFileCap), "x");
    }
#endif
}

TEST(Paths, ChildOfARootTakesNoSecondSeparator) {
#ifdef _WIN32
    EXPECT_EQ(childPath("C:\\", "Games"), "C:\\Games");
    EXPECT_EQ(childPath("C:\\Games", "mod"), "C:\\Games\\mod");
#else
    EXPECT_EQ(childPath("/", "games"), "/games");
    EXPECT_EQ(childPath("/games", "mod"), "/games/mod");
    EXPECT_EQ(childPath("/games//", "mod"), "/games//mod") << "never normalised";
#endif
}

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
