#include "storage/settings_location.h"

#include "fixtures/test_support.h"
#include "storage/text_file.h"
#include "system/paths.h"
#include "system/program_dir.h"

#include <gtest/gtest.h>
#include <map>

namespace morvane {
namespace {

// The lookup owns its map, so it may outlive the call that made it. An absent name gives no value
// while an empty one gives "", and the cases below need both.
EnvironmentLookup environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

// Returns a copy on each call, so one lookup can be asked repeatedly. databaseHome({}) is an
// account without a known home.
HomeLookup databaseHome(std::optional<std::string> home) {
    return [home = std::move(home)] { return home; };
}

TEST(SettingsLocation, PerUserFolderFollowsTheEnvironment) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::optional<std::string> database; // the password database's home
        // No value means that no per-user folder can be named.
        std::optional<std::string> expected;
    };
#ifdef _WIN32
    // HOME and the database home do not count on Windows: without an absolute APPDATA there is no
    // folder. "D:\" already ends in a separator and gets no second one.
    const Case cases[] = {
        {"APPDATA",
         {{"APPDATA", "C:\\Users\\p\\AppData\\Roaming"}},
         std::nullopt,
         "C:\\Users\\p\\AppData\\Roaming\\Morvane Launcher"},
        {"APPDATA with its separator", {{"APPDATA", "D:\\"}}, std::nullopt, "D:\\Morvane Launcher"},
        {"relative APPDATA", {{"APPDATA", "Roaming"}}, std::nullopt, std::nullopt},
        {"no APPDATA", {{"HOME", "C:\\Users\\p"}}, "C:\\Users\\p", std::nullopt},
    };
#else
    // The first absolute path wins: XDG_CONFIG_HOME as it is, then HOME with .config, then the
    // database home with .config. An empty or relative value is passed over as if unset, so "cfg"
    // with HOME "/home/p" gives "/home/p/.config/morvane-launcher". HOME "/" must give "/.config",
    // not "//.config".
    const Case cases[] = {
        {"XDG_CONFIG_HOME",
         {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/p"}},
         "/db",
         "/cfg/morvane-launcher"},
        {"XDG_CONFIG_HOME with its separator",
         {{"XDG_CONFIG_HOME", "/cfg/"}},
         std::nullopt,
         "/cfg/morvane-launcher"},
        {"relative XDG_CONFIG_HOME is ignored",
         {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/p"}},
         "/db",
         "/home/p/.config/morvane-launcher"},
        {"empty XDG_CONFIG_HOME",
         {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/p"}},
         std::nullopt,
         "/home/p/.config/morvane-launcher"},
        {"HOME before the database",
         {{"HOME", "/home/p q"}},
         "/db",
         "/home/p q/.config/morvane-launcher"},
        {"root as HOME", {{"HOME", "/"}}, std::nullopt, "/.config/morvane-launcher"},
        // Started under env -i: the account's home still has the folder.
        {"no HOME", {}, "/home/db", "/home/db/.config/morvane-launcher"},
        {"empty HOME", {{"HOME", ""}}, "/home/db", "/home/db/.config/morvane-launcher"},
        {"relative HOME", {{"HOME", "home"}}, "/home/db", "/home/db/.config/morvane-launcher"},
        {"relative HOME, no database home", {{"HOME", "home"}}, std::nullopt, std::nullopt},
        {"nothing", {}, std::nullopt, std::nullopt},
    };
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(perUserSettingsDirectory(environment(c.env), databaseHome(c.database)),
                  c.expected);
    }
}

#ifndef _WIN32
TEST(SettingsLocation, PasswordDatabaseHomeIsThisUsersAbsoluteHome) {
    // The same lookup the preset shortcut uses for its folder without HOME.
    const auto home = passwordDatabaseHome();
    // Needs an account that the password database knows; the assertion also guards the dereference
    // below.
    ASSERT_TRUE(home.has_value());
    EXPECT_EQ(home->front(), '/');
    // An empty environment falls through to the database, while in the next line an absolute HOME
    // wins over it.
    EXPECT_EQ(homeDirectory(environment({}), passwordDatabaseHome), home);
    EXPECT_EQ(homeDirectory(environment({{"HOME", "/h"}}), passwordDatabaseHome), "/h");
}
#endif

TEST(SettingsLocation, ProgramFolderDecidesWhereTheFilesLive) {
#ifdef _WIN32
    const auto env = environment({{"APPDATA", "C:\\Roaming"}});
    const std::string perUser = "C:\\Roaming\\Morvane Launcher";
#else
    const auto env = environment({{"XDG_CONFIG_HOME", "/cfg"}});
    const std::string perUser = "/cfg/morvane-launcher";
#endif
    const std::string program = "/opt/launcher";
    struct Case {
        const char* what;
        // The three flags are writable, own and installed, in that order.
        ProgramFolder folder;
        std::string directory;
        // Whether files may still be read from the program folder although saves go to the
        // per-user one.
        bool readsProgramFolder;
    };
    // Only writable, own and not installed together keep the files beside the program. Read-only
    // but own saves elsewhere and still reads from there, while a folder others may write in is
    // not even read, since anyone could have put the files there.
    const Case cases[] = {
        {"portable", {true, true, false}, program, false},
        {"read-only, the player's own", {false, true, false}, perUser, true},
        {"others may write there (1777)", {true, false, false}, perUser, false},
        {"read-only, others may write there", {false, false, false}, perUser, false},
        // Root may write in /usr/bin; an installed layout is never portable.
        {"installed, writable", {true, true, true}, perUser, false},
        {"installed", {false, true, true}, perUser, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SettingsLocation got = settingsLocation(program, c.folder, env, databaseHome({}));
        EXPECT_EQ(got.directory, c.directory);
        // The flag has to agree with the directory, so it is derived from the expected path and
        // not listed in the table.
        EXPECT_EQ(got.perUser, c.directory == perUser);
#ifdef _WIN32
        EXPECT_EQ(got.readFallback, "") << "Windows cannot tell who may write there";
#else
        EXPECT_EQ(got.readFallback, c.readsProgramFolder ? program : "");
#endif
        // No per-user folder to be had: the program folder, as before.
        const SettingsLocation nowhere =
            settingsLocation(program, c.folder, environment({}), databaseHome({}));
        // Without a per-user folder the flags no longer matter: even a read-only or installed
        // program folder is named, and a later save there may fail.
        EXPECT_EQ(nowhere.directory, program);
        EXPECT_FALSE(nowhere.perUser);
        EXPECT_EQ(nowhere.readFallback, "");
    }
}

TEST(SettingsLocation, WritableFolderIsToldAndLeftAsItWas) {
    test::TempDir dir;
    // A real attempt on the folder, which may need a test file; the count below shows that nothing
    // stays behind.
    EXPECT_TRUE(mayWriteIn(dir.str()));
    EXPECT_EQ(test::entryCount(dir.str()), 0u) << "the Windows test file is gone again";
    EXPECT_FALSE(mayWriteIn(dir / "missing"));
    test::writeBytes(dir / "file", "x");
    // A writable file is still no folder that could take the settings.
    EXPECT_FALSE(mayWriteIn(dir / "file"));
}

TEST(SettingsLocation, DecidingMakesNoFolder) {
    test::TempDir dir;
    // Facts and environment come from the system here. A fresh temporary folder is writable, the
    // player's own and no installed layout, so it is chosen itself.
    const SettingsLocation here = settingsLocation(dir.str());
    EXPECT_EQ(here.directory, dir.str());
    EXPECT_FALSE(here.perUser);
    EXPECT_EQ(test::entryCount(dir.str()), 0u);
}

TEST(SettingsLocation, MakeDirectoriesMakesTheMissingFoldersForTheOwner) {
    test::TempDir dir;
    // Three levels are missing, one with a blank in its name, so a single call has to make them
    // from the top down.
    const std::string inner = joinPath(joinPath(joinPath(dir.str(), "a"), "b c"), "d");
    makeDirectories(inner);
    EXPECT_TRUE(std::filesystem::is_directory(inner));
    // Written into at once, as the first save does.
    saveFile(joinPath(inner, "exepath.set"), "x");
    EXPECT_EQ(test::readBytes(joinPath(inner, "exepath.set")), "x");
#ifndef _WIN32
    using std::filesystem::perms;
    // Both the outermost and the innermost new folder get 0700, so no other user can look into the
    // settings on the way down.
    for (const std::string& made : {joinPath(dir.str(), "a"), inner})
        EXPECT_EQ(std::filesystem::status(made).permissions() & perms::all, perms::owner_all)
            << made;
    // A folder that is there keeps its mode.
    std::filesystem::permissions(inner, perms::owner_all | perms::group_read | perms::group_exec);
    // Calling it again is no error and must not put back 0700: the player may have opened the
    // folder to a group on purpose, here with 0750.
    makeDirectories(inner);
    EXPECT_EQ(std::filesystem::status(inner).permissions() & perms::all,
              perms::owner_all | perms::group_read | perms::group_exec);
#endif
    // A file in the way is no folder.
    test::writeBytes(dir / "file", "x");
    // The file stands in for a parent here and for the folder itself in the next line; both throw,
    // where an existing folder is accepted quietly.
    EXPECT_THROW(makeDirectories(joinPath(dir / "file", "sub")), FileError);
    EXPECT_THROW(makeDirectories(dir / "file"), FileError);
}

#ifdef _WIN32
// %APPDATA% under a user name the code page cannot spell ("\u0141ukasz" in 1252
// and 932): its short form names that folder, where a look-alike would name
// C:\\users\\Lukasz, another user's.
TEST(SettingsLocation, AppDataTheCodePageCannotSpellIsTakenByItsShortForm) {
    test::TempDir dir;
    const std::wstring user = dir.path().wstring() + L"\\\u0141ukasz";
    const std::wstring appData = user + L"\\AppData";
    ASSERT_TRUE(CreateDirectoryW(user.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(appData.c_str(), nullptr));
    // The look-alike really exists, so a wrong conversion would find a folder and work in it
    // instead of failing visibly.
    ASSERT_TRUE(CreateDirectoryW((dir.path().wstring() + L"\\Lukasz").c_str(), nullptr));
    // Under a code page that can spell the name, the short form would not be needed and the test
    // would prove nothing.
    ASSERT_FALSE(codePageText(appData));

    // Needs a volume that keeps short names; without one there is no spelling to return.
    const std::optional<std::string> spelled = codePagePath(appData);
    ASSERT_TRUE(spelled);
    EXPECT_EQ(spelled->find("Lukasz"), std::string::npos) << *spelled;

    // Large enough for the longest value Windows allows a variable, 32767 characters and the
    // closing null.
    wchar_t saved[32768];
    const DWORD had = GetEnvironmentVariableW(L"APPDATA", saved, 32768);
    ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", appData.c_str()));
    const auto folder = perUserSettingsDirectory(processEnvironment);
    // Restored before the next assertion can leave the test. A null pointer removes the variable
    // if it was not set before.
    SetEnvironmentVariableW(L"APPDATA", had > 0 && had < 32768 ? saved : nullptr);
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, *spelled + "\\Morvane Launcher");
    makeDirectories(*folder);
    // Looked up by the wide name, which shows that the folder made through the short form lies
    // under the real user folder and not under the look-alike.
    const DWORD made = GetFileAttributesW((appData + L"\\Morvane Launcher").c_str());
    EXPECT_TRUE(made != INVALID_FILE_ATTRIBUTES && (made & FILE_ATTRIBUTE_DIRECTORY));

    // A path that is not there has no short form: nothing names it.
    EXPECT_EQ(codePagePath(user + L"\\gone"), std::nullopt);
}
#endif

#ifndef _WIN32
// The folder's own owner and mode, as the process sees them.
TEST(SettingsLocation, ProgramFolderOthersMayWriteInIsNotThePlayersOwn) {
    using std::filesystem::perms;
    test::TempDir root;
    const std::string dir = root / "launcher";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* what;
        perms mode;
        bool own;
    };
    // The write bit for others decides. The sticky bit of 1777 stops others from removing files
    // but not from adding new ones, so such a folder is no more the player's own than 0757.
    const Case cases[] = {
        {"0755",
         perms::owner_all | perms::group_read | perms::group_exec | perms::others_read |
             perms::others_exec,
         true},
        {"0555, read-only",
         perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
             perms::others_read | perms::others_exec,
         true},
        {"1777, as /tmp", perms::all | perms::sticky_bit, false},
        {"0757", perms::owner_all | perms::group_read | perms::group_exec | perms::others_all,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the mode exactly, whereas the mode of a newly made folder would depend on the
        // umask.
        std::filesystem::permissions(dir, c.mode);
        const ProgramFolder folder = programFolder(dir);
        // The writable flag is not compared, because root may write even in a 0555 folder and the
        // result would depend on who runs the test.
        EXPECT_EQ(folder.own, c.own);
        EXPECT_FALSE(folder.installed);
        if (!c.own) {
            // Writable, and still never a portable folder.
            const SettingsLocation got =
                settingsLocation(dir, folder, environment({{"XDG_CONFIG_HOME", "/cfg"}}));
            EXPECT_TRUE(got.perUser);
            EXPECT_EQ(got.readFallback, "");
        }
    }
    // Gives the owner full rights again, so that the folder can be removed whichever case came
    // last.
    std::filesystem::permissions(dir, perms::owner_all);
}

// Decided by the layout alone: PREFIX/bin beside the package's marker,
// PREFIX/share/morvane-launcher/installed. The doc folder, which minimal
// images leave out (and others may keep without the package), tells nothing.
TEST(SettingsLocation, InstalledLayoutAlwaysUsesThePerUserFolder) {
    test::TempDir root;
    const std::string bin = root / "usr/bin";
    std::filesystem::create_directories(bin);
    EXPECT_FALSE(isInstalledLayout(bin)) << "no marker";
    std::filesystem::create_directories(root / "usr/share/doc/morvane-launcher");
    EXPECT_FALSE(isInstalledLayout(bin)) << "a doc folder alone";
    std::filesystem::remove_all(root / "usr/share/doc");
    std::filesystem::create_directories(root / "usr/share/morvane-launcher/installed");
    EXPECT_FALSE(isInstalledLayout(bin)) << "a folder of the marker's name";
    std::filesystem::remove(root / "usr/share/morvane-launcher/installed");
    test::writeBytes(root / "usr/share/morvane-launcher/installed", "");
    EXPECT_TRUE(isInstalledLayout(bin));
    // The test's folder is writable (and root may write anywhere): still installed.
    const ProgramFolder folder = programFolder(bin);
    EXPECT_TRUE(folder.writable);
    EXPECT_TRUE(folder.installed);
    const SettingsLocation got =
        settingsLocation(bin, folder, environment({{"HOME", root / "home"}}));
    EXPECT_EQ(got.directory, root / "home/.config/morvane-launcher");
    EXPECT_EQ(got.readFallback, "");
    EXPECT_EQ(test::entryCount(bin), 0u);
    // The build's own folders and the unpacked archive are no such layout.
    for (const char* portable : {"dist", "morvane-launcher-1.1-Linux", "usr/binary"}) {
        std::filesystem::create_directories(root / portable);
        EXPECT_FALSE(isInstalledLayout(root / portable)) << portable;
    }
}

// A read-only program folder: each file is read from there until the
// per-user folder has its own, and one that is not the player's own counts
// as none.
TEST(SettingsLocation, EachFileIsReadFromTheFallbackUntilThePerUserFolderHasIt) {
    test::TempDir root;
    const std::string perUser = root / "config";
    const std::string program = root / "program";
    std::filesystem::create_directories(perUser);
    std::filesystem::create_directories(program);
    test::writeBytes(program + "/exepath.set", "shared");
    test::writeBytes(program + "/other.set", "shared");
    test::writeBytes(program + "/favorites.lst", "planted");
    // Open to everyone, so this file is not the player's own and must not be taken from the
    // fallback.
    std::filesystem::permissions(program + "/favorites.lst", std::filesystem::perms::all);
    test::writeBytes(perUser + "/other.set", "own");

    // exepath.set is only in the program folder and is the player's own, so it is read there;
    // other.set is in both, and the per-user copy wins.
    EXPECT_EQ(directoryToRead(perUser, program, "exepath.set"), program);
    EXPECT_EQ(directoryToRead(perUser, program, "other.set"), perUser);
    EXPECT_EQ(directoryToRead(perUser, program, "favorites.lst"), perUser) << "writable by others";
    // With the file in neither folder the per-user one is named, so the reader reports it missing
    // from the place where a save would put it.
    EXPECT_EQ(directoryToRead(perUser, program, "runner.set"), perUser) << "in neither";
    EXPECT_EQ(directoryToRead(perUser, "", "exepath.set"), perUser) << "no fallback";
    // Tells of the fallback alone, without regard to the per-user folder, and follows the same
    // ownership rule.
    EXPECT_TRUE(fallbackHas(program, "exepath.set"));
    EXPECT_FALSE(fallbackHas(program, "favorites.lst"));
    EXPECT_FALSE(fallbackHas("", "exepath.set"));

    // Anything of that name in the per-user folder is its own, even one
    // that cannot be read: it is reported, not passed over.
    std::filesystem::create_directory(perUser + "/exepath.set");
    EXPECT_EQ(directoryToRead(perUser, program, "exepath.set"), perUser);
    std::filesystem::remove(perUser + "/exepath.set");
    // The link leads nowhere, so a check that follows links would call the name free. The name
    // itself counts, and the program folder's copy stays unused.
    std::filesystem::create_symlink(root / "nowhere", perUser + "/exepath.set");
    EXPECT_EQ(directoryToRead(perUser, program, "exepath.set"), perUser);
}
#endif

#ifndef _WIN32
TEST(SettingsLocation, ReadmeOfAnInstalledLauncherIsUnderSharedDoc) {
    test::TempDir root;
    const std::string bin = root / "usr/bin";
    const std::string docs = root / "usr/share/doc/morvane-launcher";
    std::filesystem::create_directories(bin);
    // No readme anywhere: an installed launcher names the shared place, a
    // portable one its own folder.
    EXPECT_EQ(readmeDirectory(bin, "readme.txt", true), docs);
    EXPECT_EQ(readmeDirectory(bin, "readme.txt", false), bin);
    test::writeBytes(docs + "/readme.txt", "x");
    // A readme that exists in the shared place is found even for a launcher not marked as
    // installed.
    EXPECT_EQ(readmeDirectory(bin, "readme.txt", false), docs);
    // A readme beside the program always wins: a portable folder named bin.
    test::writeBytes(bin + "/readme.txt", "x");
    EXPECT_EQ(readmeDirectory(bin, "readme.txt", true), bin);
    // Only a folder named bin is an install's.
    const std::string other = root / "usr/binary";
    std::filesystem::create_directories(other);
    // The shared readme exists, yet "usr/binary" does not lead to it.
    EXPECT_EQ(readmeDirectory(other, "readme.txt", true), other);
    // The folder above "/bin" is the root, so the answer must start with one slash. The odd file
    // name keeps a readme on the machine itself from changing the result.
    EXPECT_EQ(readmeDirectory("/bin", "no such readme", true), "/share/doc/morvane-launcher");
}
#endif

} // namespace
} // namespace morvane
