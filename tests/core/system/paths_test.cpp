// Joining and the working directory: paths are joined with one separator and
// never normalised, and a double-byte character is never taken apart.
#include "system/paths.h"

#include "fixtures/name_list_support.h"
#include "fixtures/test_support.h"
#include "presets/preset_file.h"
#include "presets/preset_list.h"
#include "storage/settings_location.h"
#include "storage/text_file.h"

#include <gtest/gtest.h>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

namespace morvane {
namespace {

using test::TempDir;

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
    const DriveFolderLookup driveFolders = [](char drive) {
        return std::string(drive == 'D' ? "D:\\Games" : "");
    };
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
        {"\\\\?\\C:\\x", "D:\\Users", "\\\\?\\C:\\x"},
        {"C:/abs", "D:\\Users", "C:/abs"},
        // From the current drive's root: its drive or share in front.
        {"\\root", "C:\\Users", "C:\\root"},
        {"/root\\..\\x", "c:\\Users", "c:/root\\..\\x"},
        {"\\root", "\\\\server\\share\\Users", "\\\\server\\share\\root"},
        {"\\root", "\\\\server\\share", "\\\\server\\share\\root"},
        // On a drive's current folder: the working directory on that drive,
        // else the folder the system keeps for it (D: here).
        {"C:drive", "C:\\Users", "C:\\Users\\drive"},
        {"c:..\\drive", "C:\\Users", "C:\\Users\\..\\drive"},
        {"C:", "C:\\Users", "C:\\Users"},
        {"C:rel", "C:\\", "C:\\rel"},
        {"D:rel", "C:\\Users", "D:\\Games\\rel"},
        {"d:", "C:\\Users", "D:\\Games"},
        {"E:rel", "C:\\Users", "E:rel"}, // no folder known for E:
        {"D:rel", "\\\\server\\share", "D:\\Games\\rel"},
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
        EXPECT_EQ(fromWorkingDirectory(c.path, c.cwd, driveFolders), c.out)
            << c.path << " in " << c.cwd;
    EXPECT_FALSE(workingDirectory().empty());
    EXPECT_FALSE(isRelativePath(workingDirectory()));
}

#ifdef _WIN32
// The system keeps a current folder for each drive in a "=D:" variable;
// without one a drive's current folder is its root.
TEST(Paths, WindowsDriveFoldersAreTheSystemsOwn) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"=Q:", L"Q:\\Games\\Morvane"));
    EXPECT_EQ(currentFolderOfDrive('Q'), "Q:\\Games\\Morvane");
    EXPECT_EQ(currentFolderOfDrive('q'), "Q:\\Games\\Morvane");
    EXPECT_EQ(fromWorkingDirectory("q:mods", "C:\\Users"), "Q:\\Games\\Morvane\\mods");
    SetEnvironmentVariableW(L"=Q:", nullptr);
    EXPECT_EQ(currentFolderOfDrive('Q'), "Q:\\");
    EXPECT_EQ(fromWorkingDirectory("Q:mods", "C:\\Users"), "Q:\\mods");
    EXPECT_EQ(currentFolderOfDrive('?'), "");
    const std::string here = workingDirectory();
    EXPECT_EQ(currentFolderOfDrive(here[0]), here);
}
#endif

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
        // A per-user folder below one whose name ends in such a character.
        const std::string below = dir.str() + "\\" + soft + table + "\\Morvane Launcher";
        makeDirectories(below);
        const DWORD made = GetFileAttributesA(below.c_str());
        EXPECT_TRUE(made != INVALID_FILE_ATTRIBUTES && (made & FILE_ATTRIBUTE_DIRECTORY));
    }
#endif
}

#ifdef _WIN32
// A working directory the code page cannot spell is named by its short
// form: a relative "Set directory" answer joined to a look-alike
// would be another folder.
TEST(Paths, WorkingDirectoryTheCodePageCannotSpellIsItsShortForm) {
    TempDir dir;
    const std::wstring folder = dir.path().wstring() + L"\\\u0141\u00f3d\u017a";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    // The look-alikes of 1252 and 932.
    for (const wchar_t* alike : {L"\\L\u00f3dz", L"\\Lodz"})
        ASSERT_TRUE(CreateDirectoryW((dir.path().wstring() + alike).c_str(), nullptr));
    const std::string before = workingDirectory();
    ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
    const std::string here = workingDirectory();
    SetCurrentDirectoryA(before.c_str());
    ASSERT_FALSE(here.empty());
    saveFile(here + "\\marker.set", "x");
    EXPECT_NE(GetFileAttributesW((folder + L"\\marker.set").c_str()), INVALID_FILE_ATTRIBUTES);
}

#endif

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
