// Startup, quitting and the game start through the main window.
#include "fixtures/game_helper.h"
#include "fixtures/ui_fixture.h"
#include "forms/file_list.h"
#include "main/startup_read_ahead.h"

#include <QAbstractButton>
#include <chrono>
#include <functional>
#include <optional>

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
    window = std::make_unique<MainWindow>(q(programDir / "does-not-exist"), prompts);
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
    const std::string game = programDir / "morvane";
    installGame(game);
    writeBytes(programDir / "other.set", "\"0\"\r\n\"\"\r\n\"\"");
    const auto sparse = [&] {
        writeBytes(programDir / "exepath.set", "");
        std::filesystem::resize_file(programDir / "exepath.set", std::uintmax_t{64} << 30);
    };
    const auto overTheBox = [&] {
        open(false);
        writeBytes(programDir / "exepath.set", std::string(text("Text1")->maxLength() + 1, 'x'));
        window.reset();
    };
    for (const auto& makeIt : {std::function<void()>(sparse), std::function<void()>(overTheBox)}) {
        makeIt();
        const auto before = std::filesystem::file_size(programDir / "exepath.set");
        prompts.calls.clear();
        open();
        ASSERT_EQ(prompts.messages().size(), 2);
        EXPECT_EQ(prompts.messages()[0],
                  "Cannot read " + q(programDir / "exepath.set") + ": File too large");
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
            if (ahead) window->setReadAhead(&*readAhead);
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
                           get<FileList>("File1")->directory(),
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
        if (ahead) window->setReadAhead(&*readAhead);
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

class GameStartTest : public WindowTest {
  protected:
    GameRecorder recorder;
    std::string game;
    void SetUp() override {
        game = programDir / "Game Folder/morvane";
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
    for (const auto& run : runs) {
        EXPECT_EQ(run.args[0], "+set");
        EXPECT_EQ(run.args[2], "mymod");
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
    ::setenv("MORVANE_FAKE_GAME_SLEEP", "2", 1);
    action("closeif")->trigger();
    get<QAbstractButton>("Command1")->click();
    ::unsetenv("MORVANE_FAKE_GAME_SLEEP");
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
