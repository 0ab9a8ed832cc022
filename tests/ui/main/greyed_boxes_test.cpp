// A box a preset greys adds nothing to the game's line; once the player
// clicks it, it ticks and unticks as any other and its words follow.
#include "fixtures/game_helper.h"
#include "fixtures/ui_fixture.h"
#include "forms/file_list.h"
#include "forms/text_conversion.h"

#include <QAccessible>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace morvane::test {
namespace {

struct GreyedRow {
    const char* name;
    const char* box;
    int value;            // which of the preset's nine values the box holds
    const char* key;      // the setting the box sets; absent while greyed
    const char* ticked;   // what a ticked box adds
    const char* unticked; // what an unticked one adds, if anything
};

void PrintTo(const GreyedRow& row, std::ostream* out) {
    *out << row.name;
}

class GreyedBoxTest : public WindowTest, public ::testing::WithParamInterface<GreyedRow> {
  protected:
    void SetUp() override {
        exe = programDir / (std::string("morvane") + kProgramSuffix);
        installGame(exe);
        writeBytes(programDir / "exepath.set", exe);
        writeBytes(programDir / "other.set",
                   "\"0\"\r\n\"" + game.str() + toLocal(nativeSep()) + "\"\r\n\"\"");
        // Every box unticked but the one under test, which is greyed.
        std::string values[9] = {"", "0", "0", "", "0", "0", "0", "60", ""};
        values[GetParam().value] = "2";
        std::string preset = "\"Morvane Launcher Profile\"\r\n\"1.0\"";
        for (const std::string& v : values)
            preset += "\r\n\"" + v + "\"";
        writeBytes(programDir / "grey.lpr", preset);
        open();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void click(const char* name) const { QTest::mouseClick(get(name), Qt::LeftButton); }
    // The preset picked from the list and loaded, as a player does.
    void loadPreset() const {
        click("Command5");
        auto* list = get<FileList>("File1");
        const int row = list->row(QStringLiteral("grey.lpr"));
        ASSERT_GE(row, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
        ASSERT_EQ(list->currentIndex().row(), row);
        click("Command2");
    }
    // What the started game got, as one line.
    std::string startedLine() const {
        GameRecorder recorder;
        click("Command1");
        const auto runs = recorder.wait(1);
        if (runs.size() != 1) return "(no start)";
        std::string line;
        for (const auto& a : runs[0].args)
            line += " " + a;
        return line;
    }
    TempDir game;
    std::string exe;
};

TEST_P(GreyedBoxTest, AddsNothingUntilClickedThenFollowsTheTick) {
    const GreyedRow& row = GetParam();
    QCheckBox* box = check(row.box);
    loadPreset();
    ASSERT_EQ(box->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(shownCommandLine().contains(QLatin1String(row.key))) << "the preview";
    EXPECT_EQ(startedLine().find(row.key), std::string::npos) << "the started game";

    // On the box itself, at its left.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    ASSERT_EQ(box->checkState(), Qt::Checked);
    EXPECT_TRUE(shownCommandLine().contains(QLatin1String(row.ticked)));
    EXPECT_NE(startedLine().find(row.ticked), std::string::npos);

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    ASSERT_EQ(box->checkState(), Qt::Unchecked);
    if (row.unticked)
        EXPECT_TRUE(shownCommandLine().contains(QLatin1String(row.unticked)));
    else
        EXPECT_FALSE(shownCommandLine().contains(QLatin1String(row.key)));

    // Greyed again only by loading the preset again.
    loadPreset();
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(shownCommandLine().contains(QLatin1String(row.key)));
}

// A screen reader's or voice control's "Toggle" does what a click does: the
// greyed box ticks, then unticks and ticks as a box clicked from greyed does.
TEST_P(GreyedBoxTest, AccessibleToggleDoesWhatAClickDoes) {
    const GreyedRow& row = GetParam();
    QCheckBox* box = check(row.box);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(access, nullptr);
    QAccessibleActionInterface* actions = access->actionInterface();
    ASSERT_NE(actions, nullptr);
    const QString toggle = QAccessibleActionInterface::toggleAction();
    ASSERT_TRUE(actions->actionNames().contains(toggle));
    // The box's state after each of three goes from greyed, as the screen
    // reader and the game's line show it.
    const auto goes = [&](const std::function<void()>& go) {
        loadPreset();
        std::vector<std::string> seen;
        for (int i = 0; i < 3; ++i) {
            go();
            const QAccessible::State state = access->state();
            seen.push_back(std::to_string(box->checkState()) +
                           " checked=" + std::to_string(state.checked) +
                           " mixed=" + std::to_string(state.checkStateMixed) + " " +
                           shownCommandLine().toStdString());
        }
        return seen;
    };
    loadPreset();
    ASSERT_EQ(box->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(access->state().checkStateMixed) << "read as greyed, neither ticked nor not";
    EXPECT_FALSE(access->state().checked);
    const auto clicked =
        goes([box] { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); });
    ASSERT_EQ(clicked.size(), 3u);
    EXPECT_EQ(clicked[0].substr(0, 1), "2") << "a click ticks a greyed box";
    EXPECT_EQ(goes([&] { actions->doAction(toggle); }), clicked);
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, GreyedBoxTest,
    ::testing::Values(
        GreyedRow{"Cheats", "Check3", 4, "net_allowCheats", "+seta net_allowCheats 1", nullptr},
        GreyedRow{"SkipIntro", "Check4", 5, "g_skipIntro", "+seta g_skipIntro 1", nullptr},
        GreyedRow{"Console", "Check1", 1, "com_allowConsole", "+seta com_allowConsole 1", nullptr},
        GreyedRow{"Fullscreen", "Check2", 2, "r_fullscreen", "+seta r_fullscreen 1 +vid_restart",
                  "+seta r_fullscreen 0 +vid_restart"},
        GreyedRow{"MaxFps", "Check5", 6, "com_unlock", "+seta com_unlock_maxFPS 60", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvane::test
