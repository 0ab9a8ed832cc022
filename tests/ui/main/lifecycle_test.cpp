// Startup, quitting and the game start through the main window.
#include "fixtures/game_helper.h"
#include "fixtures/ui_fixture.h"
#include "forms/file_list.h"
#include "launch/process_start.h"
#include "session/startup_read_ahead.h"
#include "storage/text_file.h"
#include "system/threads.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace morvane::test {
namespace {

using LifecycleTest = WindowTest;

std::string sep() {
    return std::string(1, QDir::separator().toLatin1());
}

TEST_F(LifecycleTest, FirstStartWritesTheDefaultPathAndNothingElse) {
    writeBytes(programDir / "favorites.lst", "\"srv\"");
    open();
    EXPECT_EQ(window->windowTitle(), "Morvane Launcher 1.1");
    EXPECT_EQ(file("exepath.set"), programDir.str() + sep() + "morvane.exe");
    EXPECT_FALSE(exists(programDir / "other.set"));
    EXPECT_EQ(items("Combo2"), QStringList{"srv"});
    EXPECT_TRUE(text("Text5")->text().isEmpty());
    EXPECT_FALSE(action("closeif")->isChecked());
    EXPECT_TRUE(prompts.calls.empty()) << "no scan, no question";
}

TEST_F(LifecycleTest, StartWithoutOtherSetShowsGamePathNotSet) {
    writeBytes(programDir / "exepath.set", "/games/morvane");
    open();
    EXPECT_EQ(text("Text1")->text(), "/games/morvane");
    EXPECT_EQ(prompts.messages(), QStringList{"Game path not set!"});
    EXPECT_EQ(prompts.calls[0].title, kTitle);
    EXPECT_TRUE(text("Text5")->text().isEmpty());
    EXPECT_FALSE(action("closeif")->isChecked());
}

TEST_F(LifecycleTest, ExePathIsTakenWholeEvenEmptyOrOverSeveralLines) {
    for (const std::string& value :
         {std::string(), std::string("C:\\a b\r\nsecond line"), std::string(32767, 'x')}) {
        writeBytes(programDir / "exepath.set", value);
        open();
        EXPECT_EQ(text("Text1")->text().toStdString(), value);
        action("quit")->trigger();
        EXPECT_EQ(file("exepath.set"), value) << "quitting writes it back unchanged";
    }
}

#ifndef _WIN32
// Settings kept in a synced folder and linked from the program folder, one
// link absolute and one relative: quitting writes through both, and a
// favourite goes through a link too.
TEST_F(LifecycleTest, LinkedSettingsStayLinksAndWhatTheyPointToTakesTheSaves) {
    namespace fs = std::filesystem;
    TempDir synced;
    writeBytes(synced / "exepath.set", "/games/old");
    writeBytes(synced / "other.set", "\"0\"\r\n\"/games/\"\r\n\"\"");
    writeBytes(synced / "favorites.lst", "\"old\"");
    fs::create_symlink(synced / "exepath.set", programDir / "exepath.set");
    for (const char* name : {"other.set", "favorites.lst"})
        fs::create_symlink(fs::relative(synced / name, programDir.path()), programDir / name);
    open();
    text("Text1")->setText("/games/new");
    action("closeif")->trigger();
    combo("Combo2")->setEditText("srv");
    press("Command9");
    action("quit")->trigger();
    for (const char* name : {"exepath.set", "other.set", "favorites.lst"})
        EXPECT_TRUE(fs::is_symlink(programDir / name)) << name;
    EXPECT_EQ(readBytes(synced / "exepath.set"), "/games/new");
    EXPECT_EQ(readBytes(synced / "other.set").substr(0, 16), "\"1\"\r\n\"/games/\"\r\n");
    EXPECT_EQ(readBytes(synced / "favorites.lst"), "\"old\"\r\n\"srv\"");
    EXPECT_EQ(entryCount(programDir.str()), 3u);
    EXPECT_EQ(entryCount(synced.str()), 3u);
}
#endif

// A game directory longer than its box is never shortened: other.set then
// counts as unreadable and is left as it is.
TEST_F(LifecycleTest, GameDirectoryLongerThanItsBoxKeepsOtherSet) {
    writeBytes(programDir / "exepath.set", "/games/morvane");
    const struct {
        const char* what;
        std::string dir;
        bool taken;
    } rows[] = {
        {"at the limit", sep() + std::string(32765, 'g') + sep(), true},
        // The scan cannot add a closing separator to a full box, so it leaves
        // the directory as it is and does not save other.set.
        {"at the limit without a closing separator", sep() + std::string(32766, 'g'), true},
        {"one character over", sep() + std::string(32766, 'g') + sep(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string settings = "\"1\"\r\n\"" + row.dir + "\"\r\n\"" + programDir.str() + "\"";
        writeBytes(programDir / "other.set", settings);
        prompts.calls.clear();
        open();
        if (row.taken) {
            EXPECT_TRUE(action("closeif")->isChecked());
            EXPECT_EQ(text("Text5")->text().toStdString(), row.dir) << "taken whole";
            EXPECT_TRUE(prompts.messages().isEmpty());
        } else {
            EXPECT_TRUE(text("Text5")->text().isEmpty());
            EXPECT_EQ(
                prompts.messages(),
                (QStringList{"Cannot read " + q(programDir / "other.set") + ": File too large",
                             "Game path not set!"}));
        }
        action("quit")->trigger();
        EXPECT_EQ(file("other.set"), settings) << "never written shortened";
        window.reset();
    }
}

TEST_F(LifecycleTest, FullStartReadsBothFilesFromTheProgramDirectory) {
    TempDir game, presets, elsewhere;
    writeBytes(game / "mymod/a.pk4", "x");
    writeBytes(presets / "p.lpr", "x");
    writeBytes(programDir / "exepath.set", "exe path");
    writeBytes(programDir / "other.set",
               "\"1\"\r\n\"" + game.str() + sep() + "\"\r\n\"" + presets.str() + "\"");
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.path());
    writeBytes(elsewhere / "exepath.set", "wrong");
    open();
    std::filesystem::current_path(cwd);

    EXPECT_EQ(text("Text1")->text(), "exe path");
    EXPECT_TRUE(action("closeif")->isChecked());
    EXPECT_EQ(text("Text5")->text(), q(game.str() + sep()));
    EXPECT_EQ(items("File1"), QStringList{"p.lpr"});
    EXPECT_EQ(items("Combo1"), QStringList{"mymod"});
    EXPECT_TRUE(combo("Combo1")->currentText().isEmpty()) << "the window opens with no mod";
    EXPECT_TRUE(prompts.calls.empty()) << "the start-up scan is quiet";
    press("Command13");
    EXPECT_EQ(prompts.messages().size(), 1) << "a scan by the button is not";
}

TEST_F(LifecycleTest, UnusablePresetDirectoryFallsBackToTheProgramDirectory) {
    writeBytes(programDir / "exepath.set", "x");
    writeBytes(programDir / "mine.lpr", "x");
    writeBytes(programDir / "other.set", "\"7\"\r\n\"\"\r\n\"" + programDir.str() + "/gone\"");
    open();
    EXPECT_EQ(items("File1"), QStringList{"mine.lpr"});
    EXPECT_FALSE(action("closeif")->isChecked()) << "7 leaves the item as it was";
}

TEST_F(LifecycleTest, QuitButtonSavesBothFilesBeforeAsking) {
    open();
    text("Text1")->setText("C:\\x, y\\morvane.exe");
    text("Text5")->setText(" D:\\Games, Morvane\\");
    prompts.questionAnswers = {false};
    get<QAbstractButton>("Command11")->click();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, PromptCall::Question);
    EXPECT_EQ(prompts.calls[0].text, "Quit?");
    EXPECT_EQ(prompts.calls[0].title, kTitle);
    EXPECT_EQ(file("exepath.set"), "C:\\x, y\\morvane.exe");
    EXPECT_EQ(file("other.set"),
              "\"0\"\r\n\" D:\\Games, Morvane\\\"\r\n\"" + programDir.str() + "\"");
    EXPECT_EQ(programEnds, 0);

    action("closeif")->trigger();
    prompts.questionAnswers = {true};
    get<QAbstractButton>("Command11")->click();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(file("other.set").substr(0, 3), "\"1\"");
}

TEST_F(LifecycleTest, QuitMenuAndClosingTheWindowSaveAndEnd) {
    open();
    text("Text5")->setText("/g/");
    action("quit")->trigger();
    EXPECT_EQ(programEnds, 1);
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_EQ(file("other.set"), "\"0\"\r\n\"/g/\"\r\n\"" + programDir.str() + "\"");

    window.reset();
    open();
    press("Command10"); // an About window open beside it goes too
    window->close();
    EXPECT_EQ(programEnds, 2);
    EXPECT_FALSE(window->findChild<QWidget*>("Form2")->isVisible());
}

TEST_F(LifecycleTest, UnwritableProgramDirectoryNeverStopsAQuit) {
    build(programDir / "does-not-exist", programDir / "does-not-exist");
    window->setProgramEnd([this] { ++programEnds; });
    window->load();
    action("quit")->trigger();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(entryCount(programDir.str()), 0u);
}

// Too big to read whole, or longer than its box: either way the file is not
// taken for a first start, which would write the default over it.
TEST_F(LifecycleTest, ExePathTooLongToReadIsReportedAndKeptWhileTheGameStarts) {
    GameRecorder recorder;
    const std::string game = programDir / (std::string("morvane") + kProgramSuffix);
    installGame(game);
    writeBytes(programDir / "other.set", "\"0\"\r\n\"\"\r\n\"\"");
    const auto sparse = [&] {
        writeBytes(programDir / "exepath.set", "");
        std::filesystem::resize_file(programDir / "exepath.set", kValueFileCap + 4096);
    };
    const auto overTheBox = [&] {
        open(false);
        writeBytes(programDir / "exepath.set", std::string(text("Text1")->maxLength() + 1, 'x'));
        window.reset();
    };
    const struct {
        std::function<void()> makeIt;
        bool overTheCap; // else over the box: the launcher's own words
    } cases[] = {{sparse, true}, {overTheBox, false}};
    for (const auto& [makeIt, overTheCap] : cases) {
        makeIt();
        const auto before = std::filesystem::file_size(programDir / "exepath.set");
        prompts.calls.clear();
        open();
        ASSERT_EQ(prompts.messages().size(), 2);
        const QString cannotRead = "Cannot read " + q(programDir / "exepath.set") + ": ";
#ifdef _WIN32
        // Over the cap, in the system's words (wine has none for it: "error 223").
        if (overTheCap) {
            EXPECT_TRUE(prompts.messages()[0].startsWith(cannotRead))
                << prompts.messages()[0].toStdString();
            EXPECT_GT(prompts.messages()[0].size(), cannotRead.size());
        } else
#endif
            EXPECT_EQ(prompts.messages()[0], cannotRead + "File too large") << overTheCap;
        EXPECT_EQ(prompts.calls[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(prompts.messages()[1], "Game path not set!") << "the load goes on";
        EXPECT_EQ(text("Text1")->text(), "");
        text("Text1")->setText(q(game));
        get<QAbstractButton>("Command1")->click();
        EXPECT_EQ(prompts.messages().size(), 2) << "the start is no failure";
        action("quit")->trigger();
        EXPECT_EQ(std::filesystem::file_size(programDir / "exepath.set"), before);
        EXPECT_EQ(file("other.set"), "\"0\"\r\n\"\"\r\n\"" + programDir.str() + "\"");
        window.reset();
    }
    EXPECT_EQ(recorder.wait(2).size(), 2u);
}

// A save killed part-way leaves its temporary; the next start removes those
// of an hour ago in the program and preset folders, and leaves younger ones
// that another launcher may still be writing. So it does when the reading
// ahead finds them, with the presets in a folder of their own, in the
// program folder, or in a stored folder that is gone.
TEST_F(LifecycleTest, StartRemovesTemporariesThatCrashedSavesLeft) {
    namespace fs = std::filesystem;
    const std::string old = ".other.set~0123456789abcdef.saving";
    const std::string young = ".p.lpr~fedcba9876543210.saving";
    for (const bool ahead : {false, true})
        for (const char* where : {"own folder", "program folder", "gone"}) {
            SCOPED_TRACE(std::string(where) + (ahead ? ", read ahead" : ""));
            TempDir presets;
            const std::string stored = where == std::string("own folder")       ? presets.str()
                                       : where == std::string("program folder") ? programDir.str()
                                                                                : presets / "gone";
            writeBytes(programDir / "exepath.set", "x");
            writeBytes(programDir / "other.set", "\"0\"\r\n\"\"\r\n\"" + stored + "\"");
            const auto now = fs::file_time_type::clock::now();
            for (const TempDir* dir : {&programDir, &presets}) {
                writeBytes(*dir / old, "torn");
                fs::last_write_time(*dir / old, now - std::chrono::hours(2));
                writeBytes(*dir / young, "torn");
            }
            std::optional<StartupReadAhead> readAhead;
            if (ahead) readAhead.emplace(programDir.str());
            open(false);
            if (ahead) session->setReadAhead(&*readAhead);
            window->load();
            readAhead.reset(); // its threads are done
            EXPECT_FALSE(exists(programDir / old));
            EXPECT_TRUE(exists(programDir / young));
            EXPECT_EQ(exists(presets / old), where != std::string("own folder"))
                << "only the listed folders are cleared";
            EXPECT_TRUE(exists(presets / young));
            EXPECT_EQ(items("File1").join('|'), "") << "temporaries are never presets";
            window.reset();
        }
}

// The program reads ahead, on threads of their own, what the load sequence
// will ask for. The window must come up exactly as it does without, also
// when the files changed in between.
TEST_F(LifecycleTest, ReadingAheadGivesTheSameWindow) {
    TempDir presets;
    TempDir game;
    writeBytes(presets / "b.lpr", "x");
    writeBytes(presets / "a.lpr", "x");
    writeBytes(game / "mymod/pak.pk4", "x");
    writeBytes(game / "other/pak.pk4", "x");
    writeBytes(programDir / "favorites.lst", "\"srv1\"\r\n\"srv2\"");
    writeBytes(programDir / "exepath.set", "/games/morvane");
    const std::string settings = "\"1\"\r\n\"" + game.str() + "\"\r\n\"" + presets.str() + "\"";
    const auto state = [this] {
        return QStringList{text("Text1")->text(),
                           text("Text5")->text(),
                           shownPresetDirectory(),
                           items("File1").join('|'),
                           items("Combo1").join('|'),
                           items("Combo2").join('|'),
                           QString::number(action("closeif")->isChecked()),
                           prompts.messages().join('|')};
    };
    const auto start = [&](bool ahead, const std::function<void()>& between) {
        writeBytes(programDir / "other.set", settings);
        prompts.calls.clear();
        std::optional<StartupReadAhead> readAhead;
        if (ahead) readAhead.emplace(programDir.str());
        between();
        open(false);
        if (ahead) session->setReadAhead(&*readAhead);
        window->load();
        const QStringList got = state();
        window.reset();
        return got;
    };
    const QStringList plain = start(false, [] {});
    EXPECT_EQ(plain[3], "a.lpr|b.lpr");
    EXPECT_EQ(plain[4], "mymod|other");
    EXPECT_EQ(plain[5], "srv1|srv2");
    EXPECT_EQ(start(true, [] {}), plain);

    // The settings changed after the reading ahead: the window follows the
    // preset and game folders other.set names now. (The favourites are as
    // they were read when the program started.)
    TempDir elsewhere;
    writeBytes(elsewhere / "z.lpr", "x");
    const QStringList changed = start(true, [&] {
        writeBytes(programDir / "other.set",
                   "\"0\"\r\n\"" + game.str() + "/\"\r\n\"" + elsewhere.str() + "\"");
        writeBytes(programDir / "favorites.lst", "\"new\"");
    });
    EXPECT_EQ(changed[2], q(elsewhere.str()));
    EXPECT_EQ(changed[3], "z.lpr");
    EXPECT_EQ(changed[4], "mymod|other");
    EXPECT_EQ(changed[6], "0");
}

void emptyFolder(const TempDir& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        std::filesystem::remove_all(entry.path());
}

// A start whose load stops at a "Cannot read" box, and what the load has read
// by the time the box is open. The session's own test holds every moment;
// these show that the window measures with its boxes, opens the box the
// session asks for, and that both of its ways out reach the session.
struct LoadMoment {
    const char* name;
    const char* unreadable; // the file the box is about
    std::function<void(const TempDir& program, const TempDir& game, const TempDir& presets)>
        prepare;
    bool exePathRead;
    bool otherSetRead;
    bool closes; // the window closes, or the session manager asks for the settings
};

std::string otherSet(const TempDir& game, const TempDir& presets) {
    return "\"1\"\r\n\"" + game.str() + "\"\r\n\"" + presets.str() + "\"";
}

void PrintTo(const LoadMoment& moment, std::ostream* out) {
    *out << moment.name;
}

const LoadMoment kLoadMoments[] = {
    {"ExePathLongerThanItsBoxWindowClosed", "exepath.set",
     [](const TempDir& d, const TempDir& g, const TempDir& p) {
         writeBytes(d / "exepath.set", std::string(32768, 'x'));
         writeBytes(d / "other.set", otherSet(g, p));
     },
     false, false, true},
    {"OtherSetLongerThanItsBoxSettingsAsked", "other.set",
     [](const TempDir& d, const TempDir&, const TempDir& p) {
         writeBytes(d / "exepath.set", "/games/morvane");
         writeBytes(d / "other.set",
                    "\"1\"\r\n\"/" + std::string(32767, 'g') + "\"\r\n\"" + p.str() + "\"");
     },
     true, false, false},
#ifndef _WIN32
    {"RunnerSetAFolderWindowClosed", "runner.set",
     [](const TempDir& d, const TempDir& g, const TempDir& p) {
         writeBytes(d / "exepath.set", "/games/morvane");
         writeBytes(d / "other.set", otherSet(g, p));
         std::filesystem::create_directory(d / "runner.set");
     },
     true, true, true},
#endif
};

class SessionEndingAtAStartupMessage : public LifecycleTest,
                                       public ::testing::WithParamInterface<LoadMoment> {};

// The window closes (what a signal does) or the session manager asks for
// the settings (before a logout) while the box is open: a file the load has
// read is written from the window, one it could not read or has not come to
// yet stays as it was.
TEST_P(SessionEndingAtAStartupMessage, WritesOnlyWhatTheLoadHasRead) {
    const LoadMoment& moment = GetParam();
    const bool closes = moment.closes;
    TempDir game, presets;
    moment.prepare(programDir, game, presets);
    const auto snapshot = [&] {
        std::map<std::string, std::string> out;
        for (const char* f : {"exepath.set", "other.set", "runner.set"})
            out[f] = !exists(programDir / f)                         ? "absent"
                     : std::filesystem::is_directory(programDir / f) ? "folder"
                                                                     : file(f);
        return out;
    };
    const auto before = snapshot();
    const std::map<std::string, bool> read = {{"exepath.set", moment.exePathRead},
                                              {"other.set", moment.otherSetRead},
                                              {"runner.set", false}};
    std::map<std::string, std::string> after;
    int boxes = 0;
    prompts.whileMessageOpen = [&](const QString& text) {
        if (boxes++ > 0) return;
        EXPECT_TRUE(text.startsWith("Cannot read " + q(programDir / moment.unreadable)))
            << text.toStdString();
        // Taken away: only the way out can bring a file back, from the window.
        for (const auto& [f, wasRead] : read)
            if (wasRead) std::filesystem::remove(programDir / f);
        if (closes)
            window->close();
        else
            window->saveOnTheWayOut();
        after = snapshot();
    };
    open();
    prompts.whileMessageOpen = nullptr;
    for (const auto& [f, wasRead] : read) {
        SCOPED_TRACE(f);
        if (wasRead && before.at(f) == "absent")
            EXPECT_EQ(after[f], programDir.str() + sep() + "morvane.exe");
        else
            EXPECT_EQ(after[f], before.at(f)) << (wasRead ? "written back" : "kept");
    }
    if (closes) {
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(boxes, 1) << "the load goes no further";
        EXPECT_EQ(snapshot(), after) << "and writes nothing more";
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, SessionEndingAtAStartupMessage, ::testing::ValuesIn(kLoadMoments),
                         [](const auto& info) { return std::string(info.param.name); });

// What the program read ahead when it started is not taken once a message of
// the load has been open, however long: the lists show the folders as the
// load finds them after the box, as without the reading ahead.
TEST_F(LifecycleTest, ListsAfterAStartupMessageAreNotTheReadAheadOnes) {
    const struct {
        const char* name;
        const char* exePath;
        const char* otherSet;
        bool runnerFolder;
        bool newPreset, newMod; // what the lists show of what came during the box
    } rows[] = {
        {"exepath.set too large", nullptr, "stored", false, true, true},
        {"other.set too large", "/games/morvane", nullptr, false, true, false},
#ifndef _WIN32
        // The preset list was filled before this box.
        {"runner.set a folder", "/games/morvane", "stored", true, false, true},
#endif
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir game, presets;
        writeBytes(game / "mymod/pak.pk4", "x");
        writeBytes(presets / "a.lpr", "x");
        const auto start = [&](bool ahead) {
            emptyFolder(programDir);
            writeBytes(programDir / "b.lpr", "x");
            writeBytes(programDir / "exepath.set",
                       row.exePath ? std::string(row.exePath) : std::string(2'000'000, 'x'));
            writeBytes(programDir / "other.set",
                       row.otherSet ? otherSet(game, presets) : std::string(2'000'000, 'x'));
            if (row.runnerFolder) std::filesystem::create_directory(programDir / "runner.set");
            std::optional<StartupReadAhead> readAhead;
            if (ahead) readAhead.emplace(programDir.str());
            prompts.whileMessageOpen = [&](const QString& text) {
                if (!text.startsWith("Cannot read ")) return;
                writeBytes(presets / "new.lpr", "x");
                writeBytes(programDir / "new.lpr", "x");
                writeBytes(game / "newmod/pak.pk4", "x");
            };
            prompts.calls.clear();
            open(false);
            if (ahead) session->setReadAhead(&*readAhead);
            window->load();
            prompts.whileMessageOpen = nullptr;
            const QStringList got{items("File1").join('|'), items("Combo1").join('|'),
                                  prompts.messages().join('|')};
            window.reset();
            readAhead.reset();
            std::filesystem::remove(presets / "new.lpr");
            std::filesystem::remove_all(game / "newmod");
            return got;
        };
        const QStringList plain = start(false);
        EXPECT_EQ(plain[0].split('|').contains("new.lpr"), row.newPreset) << plain[0].toStdString();
        EXPECT_EQ(plain[1].split('|').contains("newmod"), row.newMod) << plain[1].toStdString();
        EXPECT_EQ(start(true), plain);
    }
}

// The real program fills the mod list once the window is up. What wants the
// list before that (the mod box dropped down) finds it filled, and the late
// fill never takes away what the player typed or loaded.
struct EarlyAction {
    const char* name;
    std::function<void(MainWindow& w)> act;
    const char* modBoxAfter;
    bool wantsTheList = false;
};

class ModListAfterTheFirstShow : public LifecycleTest,
                                 public ::testing::WithParamInterface<EarlyAction> {
  public:
    TempDir game;
    void SetUp() override {
        writeBytes(game / "mymod/pak.pk4", "x");
        writeBytes(game / "other/pak.pk4", "x");
        writeBytes(programDir / "exepath.set", "/games/morvane");
        writeBytes(programDir / "other.set", "\"0\"\r\n\"" + game.str() + "\"\r\n\"\"");
        writeBytes(programDir / "p.lpr",
                   "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"presetmod\"\r\n\"0\"\r\n"
                   "\"1\"\r\n\"\"\r\n\"1\"\r\n\"1\"\r\n\"0\"\r\n\"60\"\r\n\"\"");
    }
};

void PrintTo(const EarlyAction& action, std::ostream* out) {
    *out << action.name;
}

TEST_P(ModListAfterTheFirstShow, LosesNothingTypedOrLoaded) {
    open(false);
    window->load(ModListing::Later);
    EXPECT_TRUE(prompts.calls.empty());
    window->show();
    ASSERT_TRUE(items("Combo1").isEmpty()) << "the list is still to come";
    GetParam().act(*window);
    if (GetParam().wantsTheList)
        EXPECT_EQ(items("Combo1"), (QStringList{"mymod", "other"})) << "filled first";
    else
        EXPECT_TRUE(items("Combo1").isEmpty()) << "the fill comes after what was done";
    EXPECT_EQ(combo("Combo1")->currentText(), GetParam().modBoxAfter);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(20);
    EXPECT_EQ(combo("Combo1")->currentText(), GetParam().modBoxAfter) << "and not again later";
    EXPECT_EQ(items("Combo1"), (QStringList{"mymod", "other"}));
    if (*GetParam().modBoxAfter) {
        EXPECT_TRUE(shownCommandLine().contains(GetParam().modBoxAfter)) << "the mod the game gets";
    }
}

template <typename T = QWidget> T* child(MainWindow& w, const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
}

const EarlyAction kEarlyActions[] = {
    {"TypedIntoTheModBox",
     [](MainWindow& w) { QTest::keyClicks(child<QComboBox>(w, "Combo1")->lineEdit(), "mine"); },
     "mine"},
    {"ModBoxOpenedFromTheKeyboard",
     [](MainWindow& w) {
         QTest::keyClick(child<QComboBox>(w, "Combo1"), Qt::Key_Down, Qt::AltModifier);
         child<QComboBox>(w, "Combo1")->hidePopup();
     },
     "", true},
    {"PresetLoaded",
     [](MainWindow& w) {
         auto* list = child<FileList>(w, "File1");
         list->setCurrentIndex(list->model()->index(list->row("p.lpr"), 0));
         child<QAbstractButton>(w, "Command2")->click();
     },
     "presetmod"},
    {"PreviewShown",
     [](MainWindow& w) {
         child<QAbstractButton>(w, "Command7")->click();
         child<QAbstractButton>(w, "Command8")->click();
     },
     ""},
};

INSTANTIATE_TEST_SUITE_P(Early, ModListAfterTheFirstShow, ::testing::ValuesIn(kEarlyActions),
                         [](const auto& info) { return std::string(info.param.name); });

// Left to the window's first show, the list is the same, and the load's
// messages come in the same order, before the window shows.
TEST_F(LifecycleTest, ModListAfterTheFirstShowIsTheSameListWithTheSameMessages) {
    TempDir game;
    writeBytes(game / "mymod/pak.pk4", "x");
    const std::string settings[] = {"\"0\"\r\n\"" + game.str() + "\"\r\n\"\"",
                                    "\"0\"\r\n\"\"\r\n\"\"", std::string(2'000'000, 'x')};
    for (const std::string& other : settings) {
        writeBytes(programDir / "exepath.set", "/games/morvane");
        const auto start = [&](ModListing listing) {
            writeBytes(programDir / "other.set", other);
            prompts.calls.clear();
            open(false);
            window->load(listing);
            const QStringList messages = prompts.messages();
            window->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            QTest::qWait(20);
            const QStringList got{messages.join('|'), prompts.messages().join('|'),
                                  items("Combo1").join('|'), text("Text5")->text(),
                                  q(file("other.set").substr(0, 100))};
            window.reset();
            return got;
        };
        const QStringList now = start(ModListing::Now);
        EXPECT_EQ(start(ModListing::Later), now);
    }
}

// A read-ahead whose mod scan ends when the test says so, as a slow disk's
// would: what the window asks of it, and when.
class HeldModScan final : public SessionReadAhead {
  public:
    FavoritesSnapshot favorites() override { return {}; }
    std::optional<NameList> presets(const std::string&) override { return std::nullopt; }
    std::optional<NameList> mods(const std::string&) override {
        ++modsAsked;
        return NameList{"fromthescan"};
    }
    void startMods() override { started = true; }
    void whenModsRead(std::function<void()> done) override {
        const std::lock_guard<std::mutex> lock(mutex);
        onRead = std::move(done);
    }
    // Ends the scan on a thread of its own, as a reader would.
    void finish() {
        std::thread([this] {
            const std::lock_guard<std::mutex> lock(mutex);
            if (onRead) std::exchange(onRead, nullptr)();
        }).join();
    }
    bool waiting() {
        const std::lock_guard<std::mutex> lock(mutex);
        return static_cast<bool>(onRead);
    }

    std::mutex mutex;
    std::function<void()> onRead;
    bool started = false;
    int modsAsked = 0;
};

// A window whose load left its mod list to a held scan of an empty game folder.
class HeldModScanTest : public LifecycleTest {
  protected:
    TempDir game;
    HeldModScan scan;
    void SetUp() override {
        writeBytes(programDir / "exepath.set", "/games/morvane");
        writeBytes(programDir / "other.set", "\"0\"\r\n\"" + game.str() + "\"\r\n\"\"");
        open(false);
        session->setReadAhead(&scan);
        window->load(ModListing::Later);
    }
};

// The scan starts once the window is on the screen, and the window paints
// and takes input while it runs; its list comes when it ends.
TEST_F(HeldModScanTest, ModListLeftForLaterIsScannedOnceTheWindowShowsAndNothingWaitsForIt) {
    EXPECT_FALSE(scan.started) << "the window's start comes first";
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(20);
    EXPECT_TRUE(scan.started);
    EXPECT_TRUE(scan.waiting());
    EXPECT_EQ(scan.modsAsked, 0) << "nothing waited for the scan";
    QTest::keyClicks(text("Text2"), "+set x 1");
    EXPECT_EQ(text("Text2")->text(), "+set x 1") << "the window takes input meanwhile";
    EXPECT_TRUE(items("Combo1").isEmpty());
    scan.finish();
    QTest::qWait(20);
    EXPECT_EQ(items("Combo1"), QStringList{"fromthescan"});
    EXPECT_EQ(scan.modsAsked, 1);
}

// A window closed before the scan ends is not called when it does.
TEST_F(HeldModScanTest, ModScanEndingAfterTheWindowIsGoneCallsNothing) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(20);
    ASSERT_TRUE(scan.waiting());
    window.reset();
    EXPECT_FALSE(scan.waiting()) << "the window forgot its call on the way out";
    scan.finish();
    QTest::qWait(20);
    EXPECT_EQ(scan.modsAsked, 0);
}

// A mod set while the late fill is still to come, by keys or as a screen
// reader or voice control writes it (the whole text at once, no key event),
// is still in the box once the list has come, and is the mod the game gets.
struct EarlyMod {
    const char* name;
    std::function<void(QLineEdit* box, const QString& mod)> set;
};

void PrintTo(const EarlyMod& way, std::ostream* out) {
    *out << way.name;
}

class ModSetBeforeTheLateFill : public HeldModScanTest,
                                public ::testing::WithParamInterface<EarlyMod> {};

TEST_P(ModSetBeforeTheLateFill, SurvivesTheFillAndReachesTheGame) {
    GameRecorder recorder;
    const std::string exe = programDir / (std::string("morvane") + kProgramSuffix);
    installGame(exe);
    text("Text1")->setText(q(exe));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return scan.waiting(); }, 5000)) << "the fill is held";
    GetParam().set(combo("Combo1")->lineEdit(), QStringLiteral("mymod"));
    ASSERT_EQ(combo("Combo1")->currentText(), "mymod");
    scan.finish();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !items("Combo1").isEmpty(); }, 5000));
    EXPECT_EQ(items("Combo1"), QStringList{"fromthescan"});
    QTest::qWait(20);
    EXPECT_EQ(combo("Combo1")->currentText(), "mymod") << "the list came, the text stayed";
    press("Command1");
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<std::string>& args = runs[0].args;
    const std::vector<std::string> mod = {"+set", "fs_game", "mymod"};
    std::string started;
    for (const std::string& a : args)
        started += " " + a;
    EXPECT_NE(std::search(args.begin(), args.end(), mod.begin(), mod.end()), args.end())
        << "the game got:" << started;
    EXPECT_TRUE(prompts.calls.empty());
}

const EarlyMod kEarlyMods[] = {
    {"Typed", [](QLineEdit* box, const QString& mod) { QTest::keyClicks(box, mod); }},
    // What assistive tools call: the accessible text written whole, and the
    // value set.
    {"WrittenThroughTheAccessibleText",
     [](QLineEdit* box, const QString& mod) {
         QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
         ASSERT_NE(accessible, nullptr);
         ASSERT_NE(accessible->editableTextInterface(), nullptr);
         accessible->editableTextInterface()->insertText(0, mod);
     }},
    {"SetAsTheAccessibleValue",
     [](QLineEdit* box, const QString& mod) {
         QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
         ASSERT_NE(accessible, nullptr);
         accessible->setText(QAccessible::Value, mod);
     }},
};

INSTANTIATE_TEST_SUITE_P(Ways, ModSetBeforeTheLateFill, ::testing::ValuesIn(kEarlyMods),
                         [](const auto& info) { return std::string(info.param.name); });

#ifdef __linux__
// With processors to spare the real read-ahead scans after the window is up:
// a mod added after the start-up reading began, before the window showed, is
// in the list.
TEST_F(LifecycleTest, ReadAheadScansTheModsOnlyOnceTheWindowShows) {
    if (spareProcessors() == 0) GTEST_SKIP() << "one processor: nothing is read ahead";
    TempDir game;
    writeBytes(game / "first/pak.pk4", "x");
    writeBytes(programDir / "exepath.set", "/games/morvane");
    writeBytes(programDir / "other.set", "\"0\"\r\n\"" + game.str() + "\"\r\n\"\"");
    StartupReadAhead readAhead(programDir.str());
    // Everything before the scan read, and time for a scan that would not wait.
    readAhead.presets(programDir.str());
    QTest::qWait(100);
    writeBytes(game / "second/pak.pk4", "x");
    open(false);
    session->setReadAhead(&readAhead);
    window->load(ModListing::Later);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !items("Combo1").isEmpty(); }, 5000));
    EXPECT_EQ(items("Combo1"), (QStringList{"first", "second"}));
    window.reset();
}
#endif

class GameStartTest : public WindowTest {
  protected:
    GameRecorder recorder;
    std::string game;
    void SetUp() override {
        game = programDir / (std::string("Game Folder/morvane") + kProgramSuffix);
        installGame(game);
        open();
        text("Text1")->setText(q(game));
    }
};

TEST_F(GameStartTest, RunGameStartsTheGameWithTheWindowsOptions) {
    combo("Combo1")->setEditText("mymod");
    check("Check1")->setCheckState(Qt::Checked);
    text("Text2")->setText("; touch " + q(programDir / "pwned") + " $(id) | cat `id`");
    get<QAbstractButton>("Command1")->click();
    action("run")->trigger();
    const auto runs = recorder.wait(2);
    ASSERT_EQ(runs.size(), 2u) << "each press starts the game once";
    // The path goes unquoted: a Windows program reads the words after its
    // blank as arguments before the game's own.
#ifdef _WIN32
    const std::vector<std::string> before = splitArguments(game.substr(game.find(' ')));
#else
    const std::vector<std::string> before;
#endif
    for (const auto& run : runs) {
        ASSERT_GT(run.args.size(), before.size() + 2);
        EXPECT_EQ(std::vector<std::string>(run.args.begin(), run.args.begin() + before.size()),
                  before);
        EXPECT_EQ(run.args[before.size()], "+set");
        EXPECT_EQ(run.args[before.size() + 2], "mymod");
        EXPECT_NE(std::find(run.args.begin(), run.args.end(), "$(id)"), run.args.end());
    }
    EXPECT_FALSE(exists(programDir / "pwned"));
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_EQ(file("exepath.set"), game);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(GameStartTest, MissingExecutableShowsTheMessageAndKeepsThePath) {
    action("closeif")->trigger();
    const std::string missing = programDir / "no game here";
    text("Text1")->setText(q(missing));
    get<QAbstractButton>("Command1")->click();
    EXPECT_EQ(prompts.messages(), QStringList{"Error! Bad exe filename, or invalid values!"});
    EXPECT_EQ(prompts.calls[0].title, kTitle);
    EXPECT_EQ(prompts.calls[0].icon, MessageIcon::None);
    EXPECT_EQ(file("exepath.set"), missing);
    EXPECT_EQ(programEnds, 0) << "a failed start keeps the launcher open";

    text("Text1")->clear();
    get<QAbstractButton>("Command1")->click();
    EXPECT_EQ(prompts.messages().size(), 2);
}

TEST_F(GameStartTest, CloseAfterStartSavesAndEndsWhileTheGameRuns) {
    qputenv("MORVANE_FAKE_GAME_SLEEP", "2");
    action("closeif")->trigger();
    get<QAbstractButton>("Command1")->click();
    qunsetenv("MORVANE_FAKE_GAME_SLEEP");
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(file("other.set").substr(0, 3), "\"1\"");
    EXPECT_EQ(file("exepath.set"), game);
    EXPECT_EQ(recorder.wait(1).size(), 1u);
}

TEST_F(GameStartTest, OpenPreviewKeepsItsLineWhenTheGameStarts) {
    press("Command7");
    const QString shown = get<QPlainTextEdit>("Text4")->toPlainText();
    check("Check1")->setCheckState(Qt::Checked);
    press("Command1");
    EXPECT_EQ(get<QPlainTextEdit>("Text4")->toPlainText(), shown);
    // The game got the line of the options as they were at the press.
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(std::find(runs[0].args.begin(), runs[0].args.end(), "com_allowConsole"),
              runs[0].args.end());
}

} // namespace
} // namespace morvane::test
