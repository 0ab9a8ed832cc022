// The windows driven as a player drives them: typed keys, Tab, Return,
// Escape and mouse clicks, never text set from code.
#include "fixtures/game_helper.h"
#include "fixtures/ui_fixture.h"
#include "forms/text_conversion.h"
#include "info/readme_viewer.h"
#include "install/game_directory_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>

namespace morvane::test {
namespace {

class KeyboardTest : public WindowTest {
  protected:
    TempDir game;
    void SetUp() override {
        for (const char* mod : {"base", "mymodlong"})
            writeBytes(game / (std::string(mod) + "/pak.pk4"), "x");
        exe = programDir / (std::string("morvane") + kProgramSuffix);
        installGame(exe);
        writeBytes(programDir / "exepath.set", exe);
        writeBytes(programDir / "other.set",
                   "\"0\"\r\n\"" + game.str() + toLocal(nativeSep()) + "\"\r\n\"\"");
        writeBytes(programDir / "favorites.lst", "\"192.168.1.10\"\r\n\"MyServer\"");
        open();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void click(const char* name) const { QTest::mouseClick(get(name), Qt::LeftButton); }
    // The control that has the focus, by its name: the box of a combo's
    // line, say.
    static std::string focused() {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (!w->objectName().isEmpty()) return w->objectName().toStdString();
        return {};
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) const {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, k, modifiers);
    }
    // The controls Tab (or Shift+Tab) reaches from the focused one, that one
    // first, until the focus comes back to it.
    std::vector<std::string> chain(Qt::Key k) const {
        const std::string start = focused();
        std::vector<std::string> seen{start};
        for (int i = 0; i < 60; ++i) {
            key(k);
            if (focused() == start) return seen;
            seen.push_back(focused());
        }
        seen.push_back("(no way back)");
        return seen;
    }
    // "Options" > `item` with the mouse, as a player picks it.
    void pickMenuItem(const char* item) const {
        auto* options = window->findChild<QMenu*>(QStringLiteral("options"));
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(options->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
        QTest::mouseClick(options, Qt::LeftButton, {},
                          options->actionGeometry(action(item)).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !options->isVisible(); }));
    }
    std::vector<std::string> gameArguments() const {
        GameRecorder recorder;
        click("Command1");
        const auto runs = recorder.wait(1);
        return runs.size() == 1 ? runs[0].args : std::vector<std::string>{"(no start)"};
    }
    std::string exe;
};

// Whatever leaves the box, the text is exactly what was typed: no inline
// completion, no entry matched without regard to case.
TEST_F(KeyboardTest, ComboBoxesKeepExactlyWhatWasTyped) {
    ASSERT_EQ(items("Combo1"), (QStringList{"base", "mymodlong"}));
    const struct {
        const char* box;
        const char* typed;
        bool leaveByTab;
    } rows[] = {
        {"Combo2", "192.168.1.1", false}, {"Combo2", "192.168.1.1", true},
        {"Combo2", "myserver", true},     {"Combo2", "myserver", false},
        {"Combo1", "Base", true},         {"Combo1", "Base", false},
        {"Combo1", "mymod", true},        {"Combo1", "mymod", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.box) + " " + row.typed + (row.leaveByTab ? " Tab" : " click"));
        QComboBox* box = combo(row.box);
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QTest::keyClick(box->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(row.typed));
        EXPECT_EQ(box->currentText(), row.typed) << "while typing";
        if (row.leaveByTab)
            QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
        else
            click("Text2"); // a click into another box takes the focus
        EXPECT_FALSE(box->hasFocus());
        EXPECT_EQ(box->currentText(), row.typed);
    }
}

TEST_F(KeyboardTest, RunGameGetsTheServerAsTyped) {
    GameRecorder recorder;
    QComboBox* box = combo("Combo2");
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(box->lineEdit(), QStringLiteral("192.168.1.1"));
    click("Command1");
    const auto runs = recorder.wait(1);
    ASSERT_EQ(runs.size(), 1u);
    const auto& args = runs[0].args;
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ(args[args.size() - 2], "+connect");
    EXPECT_EQ(args.back(), "192.168.1.1");
}

TEST_F(KeyboardTest, EntriesArePickedFromTheListByArrowKeys) {
    QComboBox* box = combo("Combo2");
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(box->currentText(), "192.168.1.10");
    QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(box->currentText(), "MyServer");
}

// A preset may grey a box; the player's clicks and Space then only tick and
// untick it, until a preset greys it again.
TEST_F(KeyboardTest, GreyedBoxOnlyTicksAndUnticksOnceClicked) {
    const std::string greyed =
        "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"\"\r\n\"2\"\r\n\"1\"\r\n"
        "\"\"\r\n\"1\"\r\n\"1\"\r\n\"0\"\r\n\"60\"\r\n\"\"";
    writeBytes(programDir / "grey.lpr", greyed);
    click("Command5");
    auto* list = get<FileList>("File1");
    ASSERT_EQ(items("File1"), QStringList{"grey.lpr"});
    QCheckBox* box = check("Check1");
    for (int round = 0; round < 2; ++round) {
        list->setCurrentIndex(list->model()->index(0, 0));
        click("Command2");
        ASSERT_EQ(box->checkState(), Qt::PartiallyChecked);
        std::vector<Qt::CheckState> seen;
        for (int i = 0; i < 4; ++i) {
            if (round == 0) // on the box itself, at its left
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            else
                QTest::keyClick(box, Qt::Key_Space);
            seen.push_back(box->checkState());
        }
        EXPECT_EQ(seen, (std::vector<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked,
                                                     Qt::Unchecked}))
            << (round == 0 ? "clicks" : "Space");
    }
}

TEST_F(KeyboardTest, ReturnAndEnterPressTheFocusedButtonAndLoadTheSelectedPreset) {
    QWidget* preview = get("Frame3");
    get("Command7")->setFocus();
    QTest::keyClick(get("Command7"), Qt::Key_Return);
    EXPECT_TRUE(preview->isVisible());
    QTest::keyClick(get("Command8"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(preview->isVisible());

    writeBytes(programDir / "p.lpr",
               "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"mymod\"\r\n\"1\"\r\n\"1\"\r\n\"\"\r\n"
               "\"1\"\r\n\"1\"\r\n\"0\"\r\n\"60\"\r\n\"srv\"");
    click("Command5");
    auto* list = get<FileList>("File1");
    const QModelIndex first = list->model()->index(0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    ASSERT_EQ(list->currentIndex(), first);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(combo("Combo1")->currentText(), "mymod");
    EXPECT_EQ(combo("Combo2")->currentText(), "srv");
    EXPECT_TRUE(prompts.messages() == QStringList{}) << prompts.messages().join('|').toStdString();
}

// Return presses buttons only: a focused check box keeps its state, and the
// game gets the options as they were.
TEST_F(KeyboardTest, ReturnAndEnterLeaveAFocusedCheckBoxAsItIs) {
    const auto before = gameArguments();
    get("Command13")->setFocus(Qt::TabFocusReason);
    for (const char* name : {"Check1", "Check2", "Check3", "Check4", "Check5"}) {
        SCOPED_TRACE(name);
        key(Qt::Key_Tab);
        ASSERT_EQ(focused(), name);
        const Qt::CheckState state = check(name)->checkState();
        key(Qt::Key_Return);
        EXPECT_EQ(check(name)->checkState(), state) << "Return";
        key(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(check(name)->checkState(), state) << "Enter";
    }
    EXPECT_FALSE(text("Text3")->isEnabled());
    EXPECT_EQ(gameArguments(), before);
    // Space still ticks the focused box.
    key(Qt::Key_Space);
    EXPECT_EQ(check("Check5")->checkState(), Qt::Checked);
}

// While the command-line preview is open, Tab and Shift+Tab go round what
// is shown: the preview and the bottom row. What lies under the preview
// comes back to the round when it closes, and the focus goes back to where
// the player was.
TEST_F(KeyboardTest, TabGoesRoundOnlyWhatIsShown) {
    const std::vector<std::string> closed{
        "Command1",  "Command7", "Command15", "Command10", "Command11", "File1",     "Command4",
        "Command5",  "Command2", "Command6",  "Command3",  "Text1",     "Command12", "Text5",
        "Command14", "Combo1",   "Command13", "Check1",    "Check2",    "Check3",    "Check4",
        "Check5",    "Combo2",   "Command9",  "Text2"};
    const std::vector<std::string> open{"Text4",     "Command8",  "Command1", "Command7",
                                        "Command15", "Command10", "Command11"};
    // Shift+Tab goes the same round backwards.
    const auto backwards = [](std::vector<std::string> round) {
        std::reverse(round.begin() + 1, round.end());
        return round;
    };
    ASSERT_EQ(focused(), "Command1");
    EXPECT_EQ(chain(Qt::Key_Tab), closed);
    EXPECT_EQ(chain(Qt::Key_Backtab), backwards(closed));

    key(Qt::Key_Tab); // to "Show command line"
    ASSERT_EQ(focused(), "Command7");
    key(Qt::Key_Return);
    ASSERT_TRUE(get("Frame3")->isVisible());
    EXPECT_EQ(focused(), "Text4") << "the preview takes the focus";
    EXPECT_EQ(chain(Qt::Key_Tab), open);
    EXPECT_EQ(chain(Qt::Key_Backtab), backwards(open));
    key(Qt::Key_Return); // refreshes nothing from the preview's text
    key(Qt::Key_Space);
    EXPECT_TRUE(get("Frame3")->isVisible());

    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "Command8");
    key(Qt::Key_Space);
    ASSERT_FALSE(get("Frame3")->isVisible());
    EXPECT_EQ(focused(), "Command7") << "back where the preview was opened";
    key(Qt::Key_Backtab);
    EXPECT_EQ(chain(Qt::Key_Tab), closed);
}

// The preview opened from the menu while a covered control has the focus:
// keys no longer reach that control, and it has the focus again once the
// preview closes.
TEST_F(KeyboardTest, KeysNeverReachAControlUnderThePreview) {
    const struct {
        const char* control;
        Qt::Key key;
    } rows[] = {{"Check1", Qt::Key_Space},
                {"Command9", Qt::Key_Space},
                {"Command3", Qt::Key_Return},
                {"Text2", Qt::Key_X}};
    const auto before = gameArguments();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control);
        get(row.control)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focused(), row.control);
        pickMenuItem("showc");
        ASSERT_TRUE(get("Frame3")->isVisible());
        EXPECT_EQ(focused(), "Text4");
        key(row.key);
        key(Qt::Key_Tab);
        ASSERT_EQ(focused(), "Command8");
        key(Qt::Key_Return);
        EXPECT_EQ(focused(), row.control);
    }
    EXPECT_EQ(gameArguments(), before);
    EXPECT_TRUE(prompts.calls.empty()) << "no question, no message";
    EXPECT_EQ(items("Combo2"), (QStringList{"192.168.1.10", "MyServer"}));
}

TEST_F(KeyboardTest, SecondaryWindowsWorkWithoutAMouse) {
    // "Set game directory": Return opens the highlighted folder, Escape is Back.
    click("Command14");
    auto* form5 = window->findChild<GameDirectoryWindow*>(QStringLiteral("Form5"));
    ASSERT_NE(form5, nullptr);
    ASSERT_TRUE(form5->isVisible());
    auto* dirs = form5->findChild<DirectoryList*>(QStringLiteral("Dir1"));
    ASSERT_TRUE(dirs->open(q(game.str())));
    dirs->setFocus();
    int row = -1;
    for (int i = 0; i < dirs->count(); ++i)
        if (dirs->item(i)->text().trimmed() == QStringLiteral("mymodlong")) row = i;
    ASSERT_GE(row, 0);
    dirs->setCurrentRow(row); // highlighted, as a single click or the arrow keys do
    QTest::keyClick(dirs, Qt::Key_Return);
    EXPECT_EQ(dirs->path(), q(game / "mymodlong"));
    QTest::keyClick(dirs, Qt::Key_Escape);
    EXPECT_FALSE(form5->isVisible());
    EXPECT_EQ(text("Text5")->text(), q(game.str()) + nativeSep()) << "Back keeps the old directory";

    // About: Escape is its Close.
    click("Command10");
    auto* about = window->findChild<QWidget*>(QStringLiteral("Form2"));
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(about->isVisible());
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());

    // The readme viewer: Escape is its Close.
    writeBytes(programDir / "readme.txt", "readme");
    ReadmeViewer* viewer = openReadme();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->isVisible());
    QTest::keyClick(viewer, Qt::Key_Escape);
    EXPECT_FALSE(viewer->isVisible());
}

} // namespace
} // namespace morvane::test
