// "Create shortcut for selected preset": the desktop entry it writes starts
// the launcher with that very preset, whatever its name holds.
#include "fixtures/desktop_entry_reader.h"
#include "fixtures/game_helper.h"
#include "fixtures/ui_fixture.h"

#include <QMenu>
#include <QProcess>

namespace morvane::test {
namespace {

#if defined(LAUNCHER) && !defined(_WIN32)

// Values are quoted, one to a line, split by CR LF with none after the last. After the two header
// lines come nine values; "my mod" and "+exec a.cfg" are the two that can be told apart in the
// command line expected below.
const std::string kPreset = "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"my mod\"\r\n\"1\"\r\n"
                            "\"0\"\r\n\"+exec a.cfg\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"60\"\r\n\"\"";

// Runs against a private copy of the launcher and a private XDG_DATA_HOME, so an entry lands under
// data/applications and not among the desktop entries of whoever runs the tests. A test calls
// openWith() first and then pick(), unless it wants no selection.
class ShortcutTest : public WindowTest {
  protected:
    TempDir data;
    std::string savedData;
    // Keeps an unset variable apart from an empty one, so that TearDown can remove it instead of
    // leaving it set to "".
    bool hadData = false;
    std::string launcher = programDir / "morvane-launcher";
    std::string applications = data / "applications";

    void SetUp() override {
        if (const char* d = std::getenv("XDG_DATA_HOME")) {
            hadData = true;
            savedData = d;
        }
        setInheritedVariable("XDG_DATA_HOME", data.str().c_str());
        // A real executable is needed here: one test runs what the entry names, another moves it
        // and then removes it.
        std::filesystem::copy_file(LAUNCHER, launcher);
        // This path comes back as the first word of the printed command line.
        writeBytes(programDir / "exepath.set", "/games/morvane.exe");
        writeBytes(programDir / "other.set", "\"0\"\r\n\"" + data.str() + "/\"\r\n\"\"");
    }
    void TearDown() override {
        setInheritedVariable("XDG_DATA_HOME", hadData ? savedData.c_str() : nullptr);
        WindowTest::TearDown();
    }
    void openWith(const std::string& presetName) {
        // Written before open(), so the preset is already there when the window fills its list.
        writeBytes(programDir / presetName, kPreset);
        open();
        // The entry has to name this copy: the test compares the first Exec argument with it.
        window->setLauncherPath(q(launcher));
        window->show();
    }
    // Clicks the preset's row, as a player picks it.
    void pick(const QString& name) const {
        auto* list = get<FileList>("File1");
        const int row = list->row(name);
        // A failed ASSERT leaves only pick(), not the test that called it, so the checks after the
        // call still run.
        ASSERT_GE(row, 0);
        // visualRect() answers in viewport coordinates, so the click goes to the viewport and not
        // to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 0)).center());
        ASSERT_EQ(list->selectedName(), name);
    }
};

TEST_F(ShortcutTest, LastFileItemWithoutASelectionSaysSo) {
    openWith("p1.lpr");
    const QList<QAction*> items = get<QMenu>("file")->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.back()->objectName(), "shortcut");
    EXPECT_EQ(items.back()->text(), "Create shortcut for selected preset");
    // The preset p1.lpr exists but no row was picked, so the action has nothing to work on.
    action("shortcut")->trigger();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "No file selected!");
    EXPECT_EQ(prompts.calls[0].title, kTitle);
    EXPECT_EQ(prompts.calls[0].icon, MessageIcon::None);
    // Not even the folder for entries may be made when there is nothing to write.
    EXPECT_FALSE(exists(applications));
}

TEST_F(ShortcutTest, EntryStartsTheLauncherWithThatPresetWhateverItsName) {
    // Holds characters that mean something to a shell, to the Exec line or to a file name: quotes,
    // a dollar sign, backticks, a percent sign with a letter, a backslash and separators.
    const std::string name = "say \"hi\" $HOME `id` 100% %f back\\slash;&|.lpr";
    openWith(name);
    pick(q(name));
    action("shortcut")->trigger();
    // The name loses ".lpr", and each special byte becomes an underscore and two hex digits: a
    // blank gives _20, a quote _22, the backslash _5C. So " 100%" turns into _20100_25.
    const std::string entry = applications + "/" +
                              "morvane-launcher-preset-say_20_22hi_22_20_24HOME_20_60id_60_20100_25"
                              "_20_25f_20back_5Cslash_3B_26_7C.desktop";
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "Shortcut created: " + q(entry));
    EXPECT_EQ(prompts.calls[0].title, kTitle);
    EXPECT_EQ(prompts.calls[0].icon, MessageIcon::None);
    ASSERT_TRUE(exists(entry));

    // Started as a desktop reads the Exec line, it shows that preset's line.
    auto keys = desktopEntryKeys(readBytes(entry));
    // The value is compared as it stands in the file, where a backslash is written twice; the
    // percent sign stays single here, as field codes count only in Exec.
    EXPECT_EQ(keys["Name"], "Morvane: say \"hi\" $HOME `id` 100% %f back\\\\slash;&|");
    const auto args = execArguments(keys["Exec"]);
    ASSERT_TRUE(args) << keys["Exec"];
    // The launcher and two more arguments: a name with blanks that fell apart would give more.
    ASSERT_EQ(args->size(), 3u);
    EXPECT_EQ((*args)[0], launcher);
    QStringList arguments;
    for (std::size_t i = 1; i < args->size(); ++i)
        arguments.push_back(q((*args)[i]));
    QProcess process;
    // The extra option makes the launcher print the game's command line, which shows what the
    // entry would load without a game being there.
    process.start(q((*args)[0]), arguments << "--print-command-line");
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.readAllStandardOutput().toStdString(),
              "/games/morvane.exe +set fs_game my mod +seta com_allowConsole 1 +seta "
              "r_fullscreen 0 +vid_restart +exec a.cfg\n");
}

TEST_F(ShortcutTest, AFileTheLauncherDidNotMakeIsKept) {
    openWith("p1.lpr");
    const std::string entry = applications + "/morvane-launcher-preset-p1.desktop";
    const std::string theirs = "[Desktop Entry]\nType=Application\nName=Theirs\nExec=theirs\n";
    // Placed under the very name the launcher would choose for p1.lpr, so that creating the
    // shortcut runs into it.
    writeBytes(entry, theirs);
    pick("p1.lpr");
    action("shortcut")->trigger();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "Error while creating shortcut!");
    EXPECT_EQ(prompts.calls[0].title, kTitle);
    EXPECT_EQ(prompts.calls[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(readBytes(entry), theirs);

    // Its own entry it makes again, for a launcher that moved.
    std::filesystem::remove(entry);
    // The selection made above still holds, so the action can be triggered again without another
    // pick().
    action("shortcut")->trigger();
    std::filesystem::create_directory(programDir / "moved");
    std::filesystem::rename(launcher, programDir / "moved/morvane-launcher");
    window->setLauncherPath(q(programDir / "moved/morvane-launcher"));
    action("shortcut")->trigger();
    // Skips the error from the first attempt, as the prompts are not cleared in between. The
    // second success shows that an entry of the launcher's own is replaced.
    EXPECT_EQ(prompts.messages().mid(1),
              QStringList({"Shortcut created: " + q(entry), "Shortcut created: " + q(entry)}));
    EXPECT_NE(readBytes(entry).find("moved/morvane-launcher"), std::string::npos);

    // A launcher removed since it started gets no shortcut that starts nothing.
    std::filesystem::remove(programDir / "moved/morvane-launcher");
    // Taken before the failing attempt, to show that the old entry is neither emptied nor removed
    // by it.
    const std::string before = readBytes(entry);
    action("shortcut")->trigger();
    EXPECT_EQ(prompts.messages().back(), "Error while creating shortcut!");
    EXPECT_EQ(readBytes(entry), before);
}

#endif

} // namespace
} // namespace morvane::test
