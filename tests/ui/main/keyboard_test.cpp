// The windows driven as a player drives them: typed keys, Tab, Return,
// Escape and mouse clicks, never text set from code.
#include "fixtures/game_helper.h"
#include "fixtures/ui_fixture.h"
#include "info/readme_viewer.h"
#include "install/game_directory_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace morvane::test {
namespace {

class KeyboardTest : public WindowTest {
  protected:
    TempDir game;
    void SetUp() override {
        for (const char* mod : {"base", "mymodlong"})
            writeBytes(game / (std::string(mod) + "/pak.pk4"), "x");
        exe = programDir / "morvane";
        installGame(exe);
        writeBytes(programDir / "exepath.set", exe);
        writeBytes(programDir / "other.set", "\"0\"\r\n\"" + game.str() + "/\"\r\n\"\"");
        writeBytes(programDir / "favorites.lst", "\"192.168.1.10\"\r\n\"MyServer\"");
        open();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void click(const char* name) const { QTest::mouseClick(get(name), Qt::LeftButton); }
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
        list->setCurrentRow(0);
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
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(0).center());
    ASSERT_EQ(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(combo("Combo1")->currentText(), "mymod");
    EXPECT_EQ(combo("Combo2")->currentText(), "srv");
    EXPECT_TRUE(prompts.messages() == QStringList{}) << prompts.messages().join('|').toStdString();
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
    EXPECT_EQ(text("Text5")->text(), q(game.str()) + "/") << "Back keeps the old directory";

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
