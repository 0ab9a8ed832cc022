#include "storage/settings_location.h"

#include "fixtures/test_support.h"
#include "storage/paths.h"
#include "storage/text_file.h"

#include <gtest/gtest.h>
#include <map>

namespace morvane {
namespace {

EnvironmentLookup environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        const auto found = values.find(name);
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

TEST(SettingsLocation, PerUserFolderFollowsTheEnvironment) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::optional<std::string> expected;
    };
#ifdef _WIN32
    const Case cases[] = {
        {"APPDATA",
         {{"APPDATA", "C:\\Users\\p\\AppData\\Roaming"}},
         "C:\\Users\\p\\AppData\\Roaming\\Morvane Launcher"},
        {"APPDATA with its separator", {{"APPDATA", "D:\\"}}, "D:\\Morvane Launcher"},
        {"relative APPDATA", {{"APPDATA", "Roaming"}}, std::nullopt},
        {"no APPDATA", {{"HOME", "C:\\Users\\p"}}, std::nullopt},
    };
#else
    const Case cases[] = {
        {"XDG_CONFIG_HOME",
         {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/p"}},
         "/cfg/morvane-launcher"},
        {"XDG_CONFIG_HOME with its separator",
         {{"XDG_CONFIG_HOME", "/cfg/"}},
         "/cfg/morvane-launcher"},
        {"relative XDG_CONFIG_HOME is ignored",
         {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/p"}},
         "/home/p/.config/morvane-launcher"},
        {"empty XDG_CONFIG_HOME",
         {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/p"}},
         "/home/p/.config/morvane-launcher"},
        {"HOME only", {{"HOME", "/home/p q"}}, "/home/p q/.config/morvane-launcher"},
        {"root as HOME", {{"HOME", "/"}}, "/.config/morvane-launcher"},
        {"relative HOME", {{"HOME", "home"}}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(perUserSettingsDirectory(environment(c.env)), c.expected);
    }
}

TEST(SettingsLocation, ProgramFolderWhenWritableElsePerUser) {
#ifdef _WIN32
    const auto env = environment({{"APPDATA", "C:\\Roaming"}});
    const std::string perUser = "C:\\Roaming\\Morvane Launcher";
#else
    const auto env = environment({{"XDG_CONFIG_HOME", "/cfg"}});
    const std::string perUser = "/cfg/morvane-launcher";
#endif
    const SettingsLocation portable = settingsLocation("/opt/launcher", true, env);
    EXPECT_EQ(portable.directory, "/opt/launcher");
    EXPECT_FALSE(portable.perUser);

    const SettingsLocation installed = settingsLocation("/usr/bin", false, env);
    EXPECT_EQ(installed.directory, perUser);
    EXPECT_TRUE(installed.perUser);

    // No per-user folder to be had: the program folder, as before.
    const SettingsLocation nowhere = settingsLocation("/usr/bin", false, environment({}));
    EXPECT_EQ(nowhere.directory, "/usr/bin");
    EXPECT_FALSE(nowhere.perUser);
}

TEST(SettingsLocation, WritableFolderIsToldAndLeftAsItWas) {
    test::TempDir dir;
    EXPECT_TRUE(mayWriteIn(dir.str()));
    EXPECT_EQ(test::entryCount(dir.str()), 0u) << "the Windows test file is gone again";
    EXPECT_FALSE(mayWriteIn(dir / "missing"));
    test::writeBytes(dir / "file", "x");
    EXPECT_FALSE(mayWriteIn(dir / "file"));
}

TEST(SettingsLocation, DecidingMakesNoFolder) {
    test::TempDir dir;
    const SettingsLocation here = settingsLocation(dir.str());
    EXPECT_EQ(here.directory, dir.str());
    EXPECT_FALSE(here.perUser);
    EXPECT_EQ(test::entryCount(dir.str()), 0u);
}

TEST(SettingsLocation, MakeDirectoriesMakesTheMissingFoldersForTheOwner) {
    test::TempDir dir;
    const std::string inner = joinPath(joinPath(joinPath(dir.str(), "a"), "b c"), "d");
    makeDirectories(inner);
    EXPECT_TRUE(std::filesystem::is_directory(inner));
    // Written into at once, as the first save does.
    saveFile(joinPath(inner, "exepath.set"), "x");
    EXPECT_EQ(test::readBytes(joinPath(inner, "exepath.set")), "x");
#ifndef _WIN32
    using std::filesystem::perms;
    for (const std::string& made : {joinPath(dir.str(), "a"), inner})
        EXPECT_EQ(std::filesystem::status(made).permissions() & perms::all, perms::owner_all)
            << made;
    // A folder that is there keeps its mode.
    std::filesystem::permissions(inner, perms::owner_all | perms::group_read | perms::group_exec);
    makeDirectories(inner);
    EXPECT_EQ(std::filesystem::status(inner).permissions() & perms::all,
              perms::owner_all | perms::group_read | perms::group_exec);
#endif
    // A file in the way is no folder.
    test::writeBytes(dir / "file", "x");
    EXPECT_THROW(makeDirectories(joinPath(dir / "file", "sub")), FileError);
    EXPECT_THROW(makeDirectories(dir / "file"), FileError);
}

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
    EXPECT_EQ(readmeDirectory(bin, "readme.txt", false), docs);
    // A readme beside the program always wins: a portable folder named bin.
    test::writeBytes(bin + "/readme.txt", "x");
    EXPECT_EQ(readmeDirectory(bin, "readme.txt", true), bin);
    // Only a folder named bin is an install's.
    const std::string other = root / "usr/binary";
    std::filesystem::create_directories(other);
    EXPECT_EQ(readmeDirectory(other, "readme.txt", true), other);
    EXPECT_EQ(readmeDirectory("/bin", "no such readme", true), "/share/doc/morvane-launcher");
}
#endif

} // namespace
} // namespace morvane
