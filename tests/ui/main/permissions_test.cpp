// What the main window does with files and folders the player may not read
// or write. This program runs with an ordinary user's rights, also when the
// tests are started as root (see as_ordinary_user.sh): root reads and writes
// anything, which would hide every case here.
#include "fixtures/ui_fixture.h"
#include "forms/file_list.h"
#include "main/translation.h"
#include "storage/ownership.h"
#include "storage/settings_location.h"

#include <QAbstractButton>
#include <QFile>
#include <QLocale>
#include <cstdlib>
#include <pwd.h>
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
    list->setCurrentIndex(list->model()->index(list->row("p.lpr"), 0));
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

// The session ends (a signal closes the window) while that report is open:
// the file the load could not read and the one it has not come to yet stay
// as they were; only a file already read is written.
TEST_F(PermissionsTest, SessionEndingWhileAnUnreadableFileIsReportedKeepsWhatWasNotRead) {
    const std::string exe = "/games/morvane";
    const std::string settings = "\"1\"\r\n\"/games/\"\r\n\"" + programDir.str() + "\"";
    const struct {
        const char* locked;
        bool exePathWritten;
    } rows[] = {{"exepath.set", false}, {"other.set", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.locked);
        writeBytes(programDir / "exepath.set", exe);
        writeBytes(programDir / "other.set", settings);
        setMode(programDir / row.locked, 0200);
        prompts.whileMessageOpen = [&](const QString& text) {
            EXPECT_EQ(text, "Cannot read " + q(programDir / row.locked) + ": Permission denied");
            // Taken away: only the close sequence could bring it back.
            if (row.exePathWritten) std::filesystem::remove(programDir / "exepath.set");
            window->close();
        };
        open();
        prompts.whileMessageOpen = nullptr;
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(prompts.messages().size(), 1) << "the load goes no further";
        setMode(programDir / row.locked, 0644);
        EXPECT_EQ(file("exepath.set"), exe);
        EXPECT_EQ(file("other.set"), settings);
        window.reset();
        programEnds = 0;
        prompts.calls.clear();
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
    EXPECT_EQ(shownPresetDirectory(), q(programDir.str()));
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

// Restores HOME and XDG_CONFIG_HOME however the test ends.
struct SavedEnvironment {
    std::optional<std::string> home, config;
    SavedEnvironment() {
        if (const char* h = std::getenv("HOME")) home = h;
        if (const char* c = std::getenv("XDG_CONFIG_HOME")) config = c;
    }
    ~SavedEnvironment() {
        setVariable("HOME", home ? home->c_str() : nullptr);
        setVariable("XDG_CONFIG_HOME", config ? config->c_str() : nullptr);
    }
};

// The folder the test run gives with other users' files (as_ordinary_user.sh).
std::optional<std::string> othersFolder() {
    const char* dir = std::getenv("MORVANE_TEST_OTHERS");
    if (!dir) return std::nullopt;
    return std::string(dir);
}

// A settings file others may write in is no file of the player's: anyone
// could choose what "Run game!" starts. It is reported with the reason,
// read as empty and never written in the session; the others are saved as usual.
TEST_F(PermissionsTest, SettingsFileOthersMayWriteIsReportedAndKept) {
    // umask 002 setups give each user a group of their own; nobody's group is shared.
    const bool ownGroup = isPrivateGroupOf(::getegid(), ::geteuid());
    const std::string exe = programDir / "game/morvane";
    const std::string settings = "\"1\"\r\n\"\"\r\n\"" + programDir.str() + "\"";
    struct Case {
        const char* file;
        mode_t mode;
        const char* reason; // none: the file is the player's and read
    };
    const Case cases[] = {
        {"exepath.set", 0666, "Writable by other users"},
        {"exepath.set", 0602, "Writable by other users"},
        {"exepath.set", 0664, ownGroup ? nullptr : "Writable by a group of other users"},
        {"exepath.set", 0640, nullptr},
        {"other.set", 0646, "Writable by other users"},
        {"runner.set", 0666, "Writable by other users"},
        {"favorites.lst", 0666, "Writable by other users"},
        {"favorites.lst", 0620, ownGroup ? nullptr : "Writable by a group of other users"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.mode));
        writeBytes(programDir / "exepath.set", exe);
        writeBytes(programDir / "other.set", settings);
        writeBytes(programDir / "runner.set", "planted-runner");
        writeBytes(programDir / "favorites.lst", "\"planted\"");
        for (const char* name : {"exepath.set", "other.set", "runner.set", "favorites.lst"})
            setMode(programDir / name, 0644);
        setMode(programDir / c.file, c.mode);
        const std::string before = file(c.file);
        prompts.calls.clear();
        open();
        const QStringList shown = prompts.messages();
        const QString message = "Cannot read " + q(programDir / c.file) + ": " + c.reason;
        if (c.reason) {
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.front(), message);
            EXPECT_EQ(prompts.calls.front().icon, MessageIcon::Exclamation);
        } else {
            EXPECT_FALSE(shown.join("\n").contains("Cannot read"));
        }
        if (std::string(c.file) == "runner.set" && c.reason) {
            EXPECT_FALSE(shownCommandLine().startsWith("planted-runner"));
        }
        if (std::string(c.file) == "favorites.lst" && c.reason) {
            EXPECT_EQ(items("Combo2"), QStringList{});
            QTest::keyClicks(combo("Combo2")->lineEdit(), "new");
            press("Command9");
            EXPECT_EQ(prompts.messages().join('\n').toStdString(), shown.join('\n').toStdString())
                << "the save goes no further: nothing more said";
            EXPECT_EQ(items("Combo2"), QStringList{});
            prompts.calls.clear();
            action("clearfav")->trigger();
            EXPECT_EQ(prompts.messages(),
                      QStringList{"Error while deleting favorite server list!"});
        }
        text("Text1")->setText("/elsewhere/morvane");
        action("quit")->trigger();
        if (c.reason) {
            EXPECT_EQ(file(c.file), before) << "never written";
        } else if (std::string(c.file) == "exepath.set") {
            EXPECT_EQ(file(c.file), "/elsewhere/morvane");
        }
        if (std::string(c.file) != "exepath.set") {
            EXPECT_EQ(file("exepath.set"), "/elsewhere/morvane") << "saved as usual";
        }
        window.reset();
    }
}

// A link is the player's when the player or root owns it; what counts then
// is the file it leads to, its owner and its mode.
TEST_F(PermissionsTest, LinkToAnotherUsersFileIsNotThePlayersOwn) {
    const auto others = othersFolder();
    if (!others) {
        GTEST_SKIP() << "run through as_ordinary_user.sh as root for other users' files";
    }
    struct Case {
        const char* target;
        const char* reason; // none: read
        const char* read;
    };
    const Case cases[] = {
        {"other.set", "Owned by another user", ""},
        {"root-open.set", "Writable by other users", ""},
        {"root.set", nullptr, "/root/planted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        std::filesystem::remove(programDir / "exepath.set");
        std::filesystem::create_symlink(*others + "/" + c.target, programDir / "exepath.set");
        prompts.calls.clear();
        open();
        if (c.reason) {
            ASSERT_FALSE(prompts.messages().isEmpty());
            EXPECT_EQ(prompts.messages().front(),
                      "Cannot read " + q(programDir / "exepath.set") + ": " + c.reason);
        }
        EXPECT_EQ(text("Text1")->text(), c.read);
        action("quit")->trigger();
        EXPECT_TRUE(std::filesystem::is_symlink(programDir / "exepath.set"));
        window.reset();
    }
}

// Another user's file in the player's own folder (left by an administrator,
// say) is not taken either.
TEST_F(PermissionsTest, AnotherUsersFileInThePlayersFolderIsNotTaken) {
    const auto others = othersFolder();
    if (!others) {
        GTEST_SKIP() << "run through as_ordinary_user.sh as root for other users' files";
    }
    const std::string folder = *others + "/program";
    const SettingsLocation location = settingsLocation(folder);
    ASSERT_FALSE(location.perUser) << "the player's own, writable folder";
    settingsDir = folder;
    open();
    ASSERT_GE(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages()[0],
              "Cannot read " + q(folder + "/exepath.set") + ": Owned by another user");
    // A link leads wherever its owner chose, even to a file of root's.
    EXPECT_EQ(prompts.messages()[1],
              "Cannot read " + q(folder + "/other.set") + ": A link owned by another user");
    EXPECT_EQ(text("Text1")->text(), "");
    action("quit")->trigger();
    EXPECT_EQ(readBytes(folder + "/exepath.set"), "/other/planted");
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/other.set"));
}

// A program folder anyone may write in (mode 1777, as /tmp) is not the
// player's: what another user puts there must not decide what "Run game!"
// starts. The per-user folder is used, as for a folder that cannot be written,
// and the first start's game path stays empty.
TEST_F(PermissionsTest, ProgramFolderOthersMayWriteInLeavesItsFilesUnread) {
    SavedEnvironment saved;
    TempDir home;
    setVariable("XDG_CONFIG_HOME", (home / "config").c_str());
    writeBytes(programDir / "exepath.set", "/planted/game");
    writeBytes(programDir / "runner.set", "planted-runner");
    writeBytes(programDir / "favorites.lst", "\"planted\"");
    for (const mode_t mode : {mode_t{01777}, mode_t{0757}, mode_t{0775}}) {
        SCOPED_TRACE(mode);
        setMode(programDir.str(), mode);
        const SettingsLocation location = settingsLocation(programDir.str());
        EXPECT_TRUE(location.perUser);
        EXPECT_EQ(location.directory, home / "config/morvane-launcher");
        EXPECT_EQ(location.readFallback, "") << "nothing is read from there either";
        settingsDir = location.directory;
        open();
        // A first start, which takes no morvane.exe another user may have put there.
        EXPECT_EQ(text("Text1")->text(), "");
        EXPECT_EQ(items("Combo2"), QStringList{});
        EXPECT_FALSE(shownCommandLine().startsWith("planted-runner"));
        action("quit")->trigger();
        window.reset();
        EXPECT_EQ(file("exepath.set"), "/planted/game");
        std::filesystem::remove_all(home / "config");
    }
    setMode(programDir.str(), 0755);
}

// A translation beside the program, in translations/, renames every text the
// player reads: it is taken only when the program folder, translations/ and
// the file are the player's own, as plugins and qt.conf are. Else another
// user could rename "Run game!".
TEST_F(PermissionsTest, TranslationIsTakenOnlyFromFoldersOfThePlayersOwn) {
    QFile qm(QStringLiteral(":/fixtures/translation_de.qm"));
    ASSERT_TRUE(qm.open(QIODevice::ReadOnly));
    const QByteArray bytes = qm.readAll();
    const std::string folder = programDir / "translations";
    const std::string planted = folder + "/morvane-launcher_de.qm";
    writeBytes(planted, bytes.toStdString());
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const struct {
        const char* what;
        mode_t program;
        mode_t translations;
        mode_t file;
        const char* caption;
    } cases[] = {
        {"all the player's own", 0755, 0755, 0644, "Spiel starten!"},
        {"a program folder all may write, as /tmp", 01777, 0755, 0644, "Run game!"},
        {"a program folder others may write", 0757, 0755, 0644, "Run game!"},
        {"a translations folder all may write", 0755, 01777, 0644, "Run game!"},
        {"a translation others may write", 0755, 0755, 0666, "Run game!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setMode(programDir.str(), c.program);
        setMode(folder, c.translations);
        setMode(planted, c.file);
        const Translation translation(programDir.str());
        open();
        EXPECT_EQ(get<QAbstractButton>("Command1")->text(), c.caption);
        EXPECT_EQ(action("run")->text(), c.caption);
        window.reset();
    }
    QLocale::setDefault(before);
    setMode(programDir.str(), 0755);
}

// A program folder that is the player's own but read-only (a share, a
// read-only medium) and holds settings: each file is read from there until
// the per-user folder has its own; every write goes to the per-user folder.
TEST_F(PermissionsTest, ReadOnlyProgramFolderSettingsAreReadUntilThePerUserFolderHasItsOwn) {
    SavedEnvironment saved;
    TempDir home;
    setVariable("XDG_CONFIG_HOME", (home / "config").c_str());
    const std::string perUser = home / "config/morvane-launcher";
    TempDir game;
    writeBytes(game / "mymod/a.pk4", "x");
    writeBytes(programDir / "exepath.set", "/games/shared");
    writeBytes(programDir / "other.set",
               "\"1\"\r\n\"" + game.str() + "/\"\r\n\"" + programDir.str() + "\"");
    writeBytes(programDir / "favorites.lst", "\"a\"\r\n\"b\"");
    writeBytes(programDir / "p.lpr", "x");
    setMode(programDir.str(), 0555);
    const SettingsLocation location = settingsLocation(programDir.str());
    ASSERT_TRUE(location.perUser);
    ASSERT_EQ(location.readFallback, programDir.str());
    settingsDir = location.directory;
    const auto start = [&] {
        prompts.calls.clear();
        open(false);
        session->setReadFallback(location.readFallback);
        window->load();
    };

    start();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join("\n").toStdString();
    EXPECT_EQ(text("Text1")->text(), "/games/shared") << "no first start";
    EXPECT_EQ(text("Text5")->text(), q(game.str() + "/"));
    EXPECT_TRUE(action("closeif")->isChecked());
    EXPECT_EQ(items("Combo1"), QStringList{"mymod"});
    EXPECT_EQ(items("File1"), QStringList{"p.lpr"});
    EXPECT_EQ(items("Combo2"), (QStringList{"a", "b"}));
    EXPECT_FALSE(exists(perUser)) << "nothing written at start";

    // The first "Save to favorites" starts from the list as read.
    QTest::keyClicks(combo("Combo2")->lineEdit(), "c");
    press("Command9");
    EXPECT_EQ(readBytes(perUser + "/favorites.lst"), "\"a\"\r\n\"b\"\r\n\"c\"");
    EXPECT_EQ(items("Combo2"), (QStringList{"a", "b", "c"}));
    text("Text1")->setText("/games/mine");
    action("quit")->trigger();
    window.reset();
    EXPECT_EQ(readBytes(perUser + "/exepath.set"), "/games/mine");
    EXPECT_EQ(readBytes(perUser + "/other.set"),
              "\"1\"\r\n\"" + game.str() + "/\"\r\n\"" + programDir.str() + "\"");
    EXPECT_EQ(file("exepath.set"), "/games/shared") << "the program folder is only read";

    // From now on the per-user files are read, file by file.
    std::filesystem::remove(perUser + "/exepath.set");
    start();
    EXPECT_EQ(text("Text1")->text(), "/games/shared") << "exepath.set from the program folder";
    EXPECT_EQ(items("Combo2"), (QStringList{"a", "b", "c"}));

    // Cleared, the list stays empty: the program folder's does not come back.
    action("clearfav")->trigger();
    EXPECT_EQ(prompts.messages().back(), "Favorite server list deleted!");
    EXPECT_EQ(readBytes(perUser + "/favorites.lst"), "");
    action("quit")->trigger();
    window.reset();
    start();
    EXPECT_EQ(items("Combo2"), QStringList{});
    window.reset();
    setMode(programDir.str(), 0755);
}

// Only a file that is the player's own is read from there: one others may
// write counts as none, without a message.
TEST_F(PermissionsTest, ReadOnlyProgramFolderFileOthersMayWriteCountsAsNone) {
    SavedEnvironment saved;
    TempDir home;
    setVariable("XDG_CONFIG_HOME", (home / "config").c_str());
    writeBytes(programDir / "exepath.set", "/planted/game");
    writeBytes(programDir / "favorites.lst", "\"planted\"");
    setMode(programDir / "exepath.set", 0666);
    setMode(programDir / "favorites.lst", 0646);
    setMode(programDir.str(), 0555);
    const SettingsLocation location = settingsLocation(programDir.str());
    settingsDir = location.directory;
    open(false);
    session->setReadFallback(location.readFallback);
    window->load();
    EXPECT_EQ(prompts.messages(), QStringList{}) << "a first start, which shows nothing";
    EXPECT_EQ(text("Text1")->text(), q(programDir / "morvane.exe"));
    EXPECT_EQ(items("Combo2"), QStringList{});
    EXPECT_EQ(readBytes(settingsDir + "/exepath.set"), programDir / "morvane.exe");
    window.reset();
    setMode(programDir.str(), 0755);
}

// Started without HOME (env -i, a service), the launcher still finds the
// per-user folder, in the home the password database gives.
TEST_F(PermissionsTest, NoHomeFindsThePerUserFolderThroughThePasswordDatabase) {
    SavedEnvironment saved;
    setVariable("HOME", nullptr);
    setVariable("XDG_CONFIG_HOME", nullptr);
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    setMode(programDir.str(), 0555);
    const SettingsLocation location = settingsLocation(programDir.str());
    setMode(programDir.str(), 0755);
    EXPECT_TRUE(location.perUser);
    EXPECT_EQ(location.directory, std::string(pw->pw_dir) + "/.config/morvane-launcher");
}

} // namespace
} // namespace morvane::test
