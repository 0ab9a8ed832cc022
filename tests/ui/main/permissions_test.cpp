// What the main window does with files and folders the player may not read
// or write. This program runs with an ordinary user's rights, also when the
// tests are started as root (see as_ordinary_user.sh): root reads and writes
// anything, which would hide every case here.
#include "fixtures/ui_fixture.h"
#include "forms/file_list.h"
#include "storage/settings_location.h"

#include <QAbstractButton>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane::test {
namespace {

using PermissionsTest = WindowTest;

void setVariable(const char* name, const char* value) {
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

void setMode(const std::string& path, mode_t mode) {
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

TEST(PermissionsRun, RunsWithoutRootsRights) {
    EXPECT_NE(::geteuid(), 0u) << "start this program through as_ordinary_user.sh";
}

TEST_F(PermissionsTest, SaveToFavoritesKeepsAFileItMayNotReadOrWrite) {
    for (const mode_t mode : {mode_t{0}, mode_t{0200}, mode_t{0444}}) {
        SCOPED_TRACE(mode);
        writeBytes(programDir / "favorites.lst", "\"kept\"");
        setMode(programDir / "favorites.lst", mode);
        open();
        prompts.calls.clear();
        combo("Combo2")->setEditText("new");
        get<QAbstractButton>("Command9")->click();
        // Nothing is reported; the list is what the unchanged file holds.
        EXPECT_TRUE(prompts.calls.empty());
        EXPECT_EQ(items("Combo2"), mode & 0400 ? QStringList{"kept"} : QStringList{});
        setMode(programDir / "favorites.lst", 0644);
        EXPECT_EQ(file("favorites.lst"), "\"kept\"");
        window.reset();
    }
}

TEST_F(PermissionsTest, ClearFavoritesThatCannotBeDeletedSaysSoAndKeepsThem) {
    writeBytes(programDir / "exepath.set", "x");
    writeBytes(programDir / "favorites.lst", "\"a\"\r\n\"b\"");
    struct Case {
        const char* what;
        mode_t file;
        mode_t folder;
    };
    for (const Case& c :
         {Case{"read-only file", 0444, 0755}, Case{"read-only folder", 0644, 0555}}) {
        SCOPED_TRACE(c.what);
        setMode(programDir / "favorites.lst", c.file);
        open();
        setMode(programDir.str(), c.folder);
        prompts.calls.clear();
        action("clearfav")->trigger();
        setMode(programDir.str(), 0755);
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text, "Error while deleting favorite server list!");
        EXPECT_EQ(prompts.calls[0].title, kTitle);
        EXPECT_EQ(prompts.calls[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(items("Combo2"), (QStringList{"a", "b"}));
        EXPECT_EQ(file("favorites.lst"), "\"a\"\r\n\"b\"");
        window.reset();
    }
}

TEST_F(PermissionsTest, ReadOnlyPresetIsNeitherReplacedNorDeleted) {
    writeBytes(programDir / "exepath.set", "x");
    writeBytes(programDir / "p.lpr", "\"kept\"");
    setMode(programDir / "p.lpr", 0444);
    open();
    prompts.calls.clear();
    prompts.inputAnswers = {"p"};
    get<QAbstractButton>("Command3")->click();
    EXPECT_EQ(prompts.messages(), QStringList{"Error while saving preset!"});

    prompts.calls.clear();
    prompts.questionAnswers = {true};
    auto* list = get<FileList>("File1");
    list->setCurrentRow(static_cast<int>(items("File1").indexOf("p.lpr")));
    get<QAbstractButton>("Command6")->click();
    // The failed delete has no message of its own; the list shows the file.
    EXPECT_EQ(prompts.messages(), QStringList{});
    EXPECT_TRUE(items("File1").contains("p.lpr"));
    EXPECT_EQ(file("p.lpr"), "\"kept\"");
    EXPECT_EQ(entryCount(programDir.str()), 2u) << "no temporary left";
}

// A settings file that is there but cannot be read is no first start and no
// empty file: it is reported, left alone for the whole session, and the other
// one is saved as usual.
TEST_F(PermissionsTest, UnreadableSettingsFileIsReportedAndNeverWritten) {
    const std::string exe = programDir / "game/morvane";
    const std::string settings =
        "\"1\"\r\n\"" + programDir.str() + "/game/\"\r\n\"" + programDir.str() + "\"";
    for (const char* locked : {"exepath.set", "other.set"}) {
        SCOPED_TRACE(locked);
        writeBytes(programDir / "exepath.set", exe);
        writeBytes(programDir / "other.set", settings);
        setMode(programDir / locked, 0200);
        prompts.calls.clear();
        open();
        ASSERT_FALSE(prompts.calls.empty());
        EXPECT_EQ(prompts.calls[0].text,
                  "Cannot read " + q(programDir / locked) + ": Permission denied");
        EXPECT_EQ(prompts.calls[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(prompts.calls[0].title, kTitle);
        text("Text1")->setText("/elsewhere/morvane");
        get<QAbstractButton>("Command1")->click(); // the save before a start skips it too
        action("quit")->trigger();
        setMode(programDir / locked, 0644);
        if (std::string(locked) == "exepath.set") {
            EXPECT_EQ(file("exepath.set"), exe);
            EXPECT_EQ(file("other.set"), settings) << "the other file is saved as usual";
        } else {
            EXPECT_EQ(file("other.set"), settings);
            EXPECT_EQ(file("exepath.set"), "/elsewhere/morvane");
        }
        window.reset();
    }
}

TEST_F(PermissionsTest, UnlistablePresetDirectoryIsRefused) {
    TempDir presets;
    writeBytes(presets / "locked/p.lpr", "x");
    setMode(presets / "locked", 0);
    open();
    prompts.calls.clear();
    prompts.inputAnswers.push_back(q(presets / "locked"));
    get<QAbstractButton>("Command4")->click();
    EXPECT_EQ(prompts.messages(), QStringList{"Invalid directory!"});
    EXPECT_EQ(get<FileList>("File1")->directory(), q(programDir.str()));
    setMode(presets / "locked", 0755);
}

// An installed launcher: the program folder is not the player's to write in.
// The files go to the per-user folder the environment names, made when the
// first file is written; before this, every game start failed there for
// want of a writable exepath.set.
TEST_F(PermissionsTest, ReadOnlyProgramFolderKeepsTheFilesInThePerUserFolder) {
    TempDir home;
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    struct Case {
        const char* what;
        std::optional<std::string> xdgConfigHome;
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME", home / "xdg", home / "xdg/morvane-launcher"},
        {"no XDG_CONFIG_HOME", std::nullopt, home / "home/.config/morvane-launcher"},
        {"relative XDG_CONFIG_HOME", "xdg", home / "home/.config/morvane-launcher"},
    };
    setMode(programDir.str(), 0555);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setVariable("XDG_CONFIG_HOME", c.xdgConfigHome ? c.xdgConfigHome->c_str() : nullptr);
        setVariable("HOME", (home / "home").c_str());
        const SettingsLocation location = settingsLocation(programDir.str());
        EXPECT_TRUE(location.perUser);
        EXPECT_EQ(location.directory, c.expected);
        EXPECT_FALSE(exists(c.expected)) << "deciding makes nothing";

        settingsDir = location.directory;
        open();
        EXPECT_EQ(readBytes(settingsDir + "/exepath.set"), programDir / "morvane.exe");
        // "Run game!" saves exepath.set before the start: it starts now.
        prompts.calls.clear();
        text("Text1")->setText("/bin/true");
        press("Command1");
        EXPECT_TRUE(prompts.messages().isEmpty());
        EXPECT_EQ(readBytes(settingsDir + "/exepath.set"), "/bin/true");
        action("quit")->trigger();
        EXPECT_EQ(readBytes(settingsDir + "/other.set"),
                  "\"0\"\r\n\"\"\r\n\"" + settingsDir + "\"");
        EXPECT_EQ(entryCount(programDir.str()), 0u);
        window.reset();
        std::filesystem::remove_all(home / "xdg");
        std::filesystem::remove_all(home / "home");
    }

    // The same folder writable: a portable launcher, whatever the environment says.
    setMode(programDir.str(), 0755);
    setVariable("XDG_CONFIG_HOME", (home / "xdg").c_str());
    const SettingsLocation portable = settingsLocation(programDir.str());
    EXPECT_FALSE(portable.perUser);
    EXPECT_EQ(portable.directory, programDir.str());
    setVariable("XDG_CONFIG_HOME", nullptr);
    setVariable("HOME", oldHome ? savedHome.c_str() : nullptr);
}

} // namespace
} // namespace morvane::test
