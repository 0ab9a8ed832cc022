// "Start game through...": a runner such as wine before the game's line,
// kept in runner.set, and the hint for a Windows program started without one.
#include "fixtures/game_helper.h"
#include "fixtures/modal_box.h"
#include "fixtures/ui_fixture.h"

#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <functional>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane::test {
namespace {

#ifndef _WIN32

// Begins with a blank, so a test appends it straight to the quoted game path. Split at its blanks
// it gives the ten arguments that the recorded runs list after the game.
const QString kFresh =
    " +seta r_fullscreen 1 +vid_restart +seta net_allowCheats 1 +seta g_skipIntro 1";

// A stand-in runner first on PATH for the test's time, recording what it is given.
class RunnerTest : public WindowTest {
  protected:
    TempDir bin;
    // Declared before `game`, whose initialiser builds its path from this folder; members are
    // initialised in the order of declaration.
    TempDir games;
    GameRecorder recorder;
    // PATH as it was before the test, put back by TearDown; one that was not set is kept as empty
    // text.
    std::string savedPath;
    // A Windows program copied to Linux: no execute bit, in a folder with blanks.
    std::string game = games / "Morvane Game/morvane.exe";

    // Leaves the files ready but opens no window, so that a test can still write its own
    // runner.set before it calls open().
    void SetUp() override {
        // The game helper takes the runner's name, so the recorder's runs hold the arguments the
        // runner was given, without the runner itself.
        installGame(bin / "fake-wine");
        // The length is given because the fourth byte is a zero: taken as a plain C string, the
        // text would end after three bytes.
        writeBytes(game, std::string("MZ\x90\0", 4));
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        // In front of the old PATH, so this folder is searched first: "/tmp/b" and "/usr/bin" give
        // "/tmp/b:/usr/bin".
        setInheritedVariable("PATH", (bin.str() + ":" + savedPath).c_str());
        writeBytes(programDir / "exepath.set", game);
        // Three quoted lines; the second is the game folder, here with its closing separator, and
        // the third, the preset folder, is empty.
        writeBytes(programDir / "other.set", "\"0\"\r\n\"" + games.str() + "/\"\r\n\"\"");
    }
    void TearDown() override {
        setInheritedVariable("PATH", savedPath.c_str());
        WindowTest::TearDown();
    }
    // Starts the launcher again on the files the last window left in the program folder. The
    // recorded prompts are dropped, so that calls seen afterwards belong to the new start.
    void reopen() {
        window.reset();
        prompts.calls.clear();
        open();
    }
};

TEST_F(RunnerTest, LastOptionAsksForTheRunnerWhichGoesFirstAndIsKeptInRunnerSet) {
    open();
    const QList<QAction*> items = get<QMenu>("options")->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.back()->objectName(), "runner");
    EXPECT_EQ(items.back()->text(), "Start game through...");

    // The quotes keep "x y" together: the preview shows them as typed, while the runner gets
    // --debug and x y as two arguments without quotes.
    prompts.inputAnswers = {"fake-wine --debug \"x y\""};
    action("runner")->trigger();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, PromptCall::Input);
    EXPECT_EQ(prompts.calls[0].text, "Command that starts the game, such as wine (empty: none):");
    EXPECT_EQ(prompts.calls[0].title, "Start game through");
    // For an input box this is the text it was pre-filled with: empty here, as there is no
    // runner.set yet.
    EXPECT_EQ(prompts.calls[0].answer, "");
    EXPECT_EQ(shownCommandLine(), "fake-wine --debug \"x y\" " + q(game) + kFresh);

    press("Command1");
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args,
              (std::vector<std::string>{"--debug", "x y", game, "+seta", "r_fullscreen", "1",
                                        "+vid_restart", "+seta", "net_allowCheats", "1", "+seta",
                                        "g_skipIntro", "1"}));
    EXPECT_EQ(prompts.calls.size(), 1u) << "no message";
    EXPECT_FALSE(exists(programDir / "runner.set")) << "written on the way out only";

    // Cancelled, the box keeps the runner; it shows it pre-filled.
    action("runner")->trigger();
    EXPECT_EQ(prompts.calls.back().answer, "fake-wine --debug \"x y\"");
    action("quit")->trigger();
    EXPECT_EQ(file("runner.set"), "fake-wine --debug \"x y\"");

    reopen();
    EXPECT_EQ(shownCommandLine(), "fake-wine --debug \"x y\" " + q(game) + kFresh);
}

// "Run game!" through a runner, with a file of another user's named as the
// game's path up to its blank ("Morvane" beside "Morvane Game", in a folder
// all may write): the runner gets the path the preview shows.
TEST_F(RunnerTest, RunGameHandsTheRunnerThePathThePreviewShows) {
    // Cut at its first blank, ".../Morvane Game/morvane.exe" would become ".../Morvane", which is
    // this file.
    writeBytes(games / "Morvane", "not executable");
    // Only root may give a file to another user; under any other account the file stays the
    // tester's own and the rest of the test runs the same.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((games / "Morvane").c_str(), 65533, 65533), 0);
    }
    // Everyone may write here, and the sticky bit (the leading 1) lets users remove only their own
    // files, as in /tmp.
    ASSERT_EQ(::chmod(games.str().c_str(), 01777), 0);
    open();
    prompts.inputAnswers = {"fake-wine"};
    action("runner")->trigger();
    EXPECT_EQ(shownCommandLine(), "fake-wine " + q(game) + kFresh);
    press("Command1");
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    // The path arrives as one argument, blank included, and not split into two.
    EXPECT_EQ(runs[0].args,
              (std::vector<std::string>{game, "+seta", "r_fullscreen", "1", "+vid_restart", "+seta",
                                        "net_allowCheats", "1", "+seta", "g_skipIntro", "1"}));
    EXPECT_EQ(prompts.calls.size(), 1u) << "no message";
}

// The runner has one holder: what runner.set gave, and then what the input
// box took, is what the box offers again, what the start runs and what
// runner.set gets.
TEST_F(RunnerTest, TheRunnerTheBoxOffersIsTheOneStartedAndWritten) {
    writeBytes(programDir / "runner.set", "fake-wine --first");
    open();
    action("runner")->trigger(); // cancelled
    ASSERT_FALSE(prompts.calls.empty());
    EXPECT_EQ(prompts.calls.back().answer, "fake-wine --first");

    prompts.inputAnswers = {"fake-wine --second"};
    action("runner")->trigger();
    // The single queued answer went to the box before, so this one is cancelled and only shows
    // what it was pre-filled with.
    action("runner")->trigger(); // cancelled
    EXPECT_EQ(prompts.calls.back().answer, "fake-wine --second");

    press("Command1");
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_FALSE(runs[0].args.empty());
    EXPECT_EQ(runs[0].args[0], "--second");
    action("quit")->trigger();
    EXPECT_EQ(file("runner.set"), "fake-wine --second");
}

TEST_F(RunnerTest, AnEmptyAnswerClearsTheRunner) {
    writeBytes(programDir / "runner.set", "fake-wine");
    open();
    EXPECT_EQ(shownCommandLine(), "fake-wine " + q(game) + kFresh);
    // An empty field that was accepted, which differs from a cancelled box: that one would leave
    // fake-wine in place.
    prompts.inputAnswers = {QStringLiteral("")};
    action("runner")->trigger();
    EXPECT_EQ(shownCommandLine(), q(game) + kFresh);
    action("quit")->trigger();
    // A runner.set that was there is left empty, not deleted; with none there before, an empty
    // runner makes no file.
    EXPECT_TRUE(exists(programDir / "runner.set"));
    EXPECT_EQ(file("runner.set"), "");
}

TEST_F(RunnerTest, NoRunnerWritesNoRunnerSet) {
    open();
    action("quit")->trigger();
    // Shows that quitting did save the settings, so the missing runner.set is not just a save that
    // never ran.
    EXPECT_TRUE(exists(programDir / "other.set"));
    EXPECT_FALSE(exists(programDir / "runner.set"));
}

// As `echo fake-wine > runner.set` leaves it.
TEST_F(RunnerTest, ARunnerSetEndingInALineEndStartsTheGame) {
    // The recorder keeps the runs of earlier rounds, so the second round waits for two runs in
    // all, not one.
    std::size_t started = 0;
    for (const char* bytes : {"fake-wine\n", "fake-wine\r\n"}) {
        SCOPED_TRACE(bytes);
        writeBytes(programDir / "runner.set", bytes);
        reopen();
        EXPECT_EQ(shownCommandLine(), "fake-wine " + q(game) + kFresh);
        press("Command1");
        const auto runs = recorder.wait(++started);
        ASSERT_EQ(runs.size(), started);
        // With the game as the very first argument, nothing of the line end has slipped in between
        // the runner and the path.
        for (const GameRun& run : runs)
            EXPECT_EQ(run.args.at(0), game);
        EXPECT_TRUE(prompts.messages().isEmpty());
    }
}

TEST_F(RunnerTest, AnUnreadableRunnerSetIsReportedAndKept) {
    // A folder in the file's place makes the read fail with EISDIR for root as well, which taking
    // away read permission would not.
    std::filesystem::create_directory(programDir / "runner.set");
    open();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "Cannot read " + q(programDir / "runner.set") + ": " +
                                         QString::fromLocal8Bit(std::strerror(EISDIR)));
    EXPECT_EQ(prompts.calls[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(prompts.calls[0].title, kTitle);
    EXPECT_EQ(shownCommandLine(), q(game) + kFresh) << "read as if empty";
    prompts.inputAnswers = {"fake-wine"};
    action("runner")->trigger();
    action("quit")->trigger();
    // Even with a new runner entered, the save on quitting does not replace what could not be read
    // at the start.
    EXPECT_TRUE(std::filesystem::is_directory(programDir / "runner.set"));
}

TEST_F(RunnerTest, AFailedStartOfAWindowsProgramSaysWhatToDo) {
    const QString plain = "Error! Bad exe filename, or invalid values!";
    const QString hint = plain + "\nThis is a Windows program: set Options > Start game "
                                 "through... (for example to wine).";
    // Two literals, because E is a hexadecimal digit: written as one, the escape would run on into
    // the letters.
    writeBytes(games / "Morvane Game/elf", "\x7f"
                                           "ELF");
    // The hint needs both a Windows program and no runner. Each later row lacks one of these, and
    // the last shows that a name ending in .exe is not enough without a file to look into.
    const struct {
        const char* what;
        std::string exePath;
        QString runner;
        QString message;
    } cases[] = {
        {"a Windows program, no runner", game, "", hint},
        {"no Windows program, no runner", games / "Morvane Game/elf", "", plain},
        {"a Windows program, a runner not on PATH", game, "nowine", plain},
        {"no file at all", games / "Morvane Game/gone.exe", "", plain},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        text("Text1")->setText(q(c.exePath));
        // The rows share one window, so an empty runner has to be entered too: otherwise "nowine"
        // of the third row would still be set in the fourth.
        prompts.inputAnswers = {c.runner.isEmpty() ? QStringLiteral("") : c.runner};
        action("runner")->trigger();
        // Drops the runner box's own call, so that calls[0] below is the message of the failed
        // start.
        prompts.calls.clear();
        press("Command1");
        EXPECT_EQ(prompts.messages(), QStringList{c.message});
        EXPECT_EQ(prompts.calls[0].icon, MessageIcon::None);
        EXPECT_EQ(prompts.calls[0].title, kTitle);
        EXPECT_EQ(file("exepath.set"), c.exePath) << "saved before the start";
    }
    EXPECT_TRUE(recorder.collect().empty());
}

// The real input box, typed into: Escape keeps the runner, an emptied field
// clears it.
TEST_F(RunnerTest, TypedIntoTheRealInputBox) {
    // This test builds its own session and window, since the fixture's scripted prompts would
    // answer without showing a box.
    QtPrompts real;
    Session session(programDir.str(), programDir.str());
    MainWindow w(session, real);
    w.setProgramEnd([] {});
    w.load();
    w.show();
    // Has to be called before the trigger, which returns only once the modal box is closed. The
    // keys are captured by copy because they run after this call has ended.
    const auto answer = [](std::function<void(QLineEdit*)> keys) {
        whenModal([keys](QWidget* modal) {
            auto* dialog = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            keys(dialog->findChild<QLineEdit*>());
        });
    };
    auto* runner = w.findChild<QAction*>(QStringLiteral("runner"));
    answer([](QLineEdit* box) {
        QTest::keyClicks(box, QStringLiteral("fake-wine"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    runner->trigger();
    EXPECT_EQ(w.previewLine(), "fake-wine " + q(game) + kFresh);
    // Whatever the typing made of the pre-filled text, Escape discards it, so the preview must
    // stay as it was.
    answer([](QLineEdit* box) {
        QTest::keyClicks(box, QStringLiteral(" --more"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    runner->trigger();
    EXPECT_EQ(w.previewLine(), "fake-wine " + q(game) + kFresh);
    // Selects all, deletes it and accepts with Return: the same empty answer the scripted tests
    // give, here from real keys.
    answer([](QLineEdit* box) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Return);
    });
    runner->trigger();
    EXPECT_EQ(w.previewLine(), q(game) + kFresh);
    w.close();
}

#endif

} // namespace
} // namespace morvane::test
