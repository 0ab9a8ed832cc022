/*
 * Drives the launcher's main window through its widgets and compares layout, captions, starting
 * values, focus, the command line preview and the files left on disk with fixed expectations.
 * Tests open the window through the fixture, find controls by object name, act on them, then read
 * back a widget, the preview text or a file in programDir. open(false) gives the window as built,
 * before load() has run; open() also loads, so files a test depends on must be written before that
 * call. Answers to input prompts are likewise queued in prompts before the click that asks for
 * them.
 */
#include "fixtures/ui_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace morvane::test {
namespace {

using MainWindowTest = WindowTest;

// Tries the widget classes in turn and returns the first match's text; check boxes count as
// QAbstractButton. Combo boxes, the file list and the multi-line preview match none and give a
// null string, which Qt compares equal to the "" in the table. For a line edit the result is its
// content, so "60" for Text3 is a starting value, not a label.
QString captionOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}

// Places are relative to the parent, so the parent's name is checked as well: Label1 at (8, 24) in
// Frame4, itself at (232, 8), lies at (240, 32) in the client area. Frame3 is designed at x 496
// with width 521, reaching 1017 in a window 537 wide; it is moved to (8, 8) when the preview
// opens.
TEST_F(MainWindowTest, EveryControlHasItsNameCaptionAndPlace) {
    open(false);
    // The designed window: name, caption, place in pixels, frame.
    const struct {
        const char* name;
        const char* caption;
        QRect place;
        const char* parent;
    } controls[] = {
        {"Frame2", "Presets", {8, 8, 217, 353}, "client"},
        {"Frame4", "Necessary settings", {232, 8, 305, 81}, "client"},
        {"Frame1", "Run options", {232, 96, 297, 265}, "client"},
        {"Frame3", "Command line", {496, 8, 521, 353}, "client"},
        {"Label1", "morvane.exe path:", {8, 24, 81, 17}, "Frame4"},
        {"Text1", "morvane.exe", {88, 24, 169, 19}, "Frame4"},
        {"Command12", "...", {264, 24, 25, 17}, "Frame4"},
        {"Label6", "Game directory:", {8, 48, 89, 17}, "Frame4"},
        {"Text5", "", {88, 48, 169, 19}, "Frame4"},
        {"Command14", "...", {264, 48, 25, 17}, "Frame4"},
        {"Label2", "Load mod:", {8, 16, 65, 17}, "Frame1"},
        {"Combo1", "", {80, 16, 201, 21}, "Frame1"},
        {"Command13", "Find installed mods in game directory", {80, 41, 201, 19}, "Frame1"},
        {"Check1", "Enable console", {8, 64, 257, 17}, "Frame1"},
        {"Check2", "Fullscreen", {8, 88, 257, 17}, "Frame1"},
        {"Check3", "Enable cheats", {8, 112, 257, 17}, "Frame1"},
        {"Check4", "Skip intro", {8, 136, 257, 17}, "Frame1"},
        {"Check5", "Set max FPS:", {8, 160, 153, 17}, "Frame1"},
        {"Text3", "60", {184, 160, 25, 19}, "Frame1"},
        {"Label3", "fps", {208, 160, 33, 17}, "Frame1"},
        {"Label4", "Connect to server (type IP or server name here)", {8, 184, 257, 17}, "Frame1"},
        {"Combo2", "", {8, 200, 161, 21}, "Frame1"},
        {"Command9", "Save to favorites", {176, 200, 105, 20}, "Frame1"},
        {"Label5", "Additional:", {8, 232, 57, 17}, "Frame1"},
        {"Text2", "", {80, 232, 201, 19}, "Frame1"},
        {"File1", "", {8, 20, 201, 253}, "Frame2"},
        {"Command4", "Set directory", {8, 288, 97, 25}, "Frame2"},
        {"Command5", "Refresh", {112, 288, 97, 25}, "Frame2"},
        {"Command2", "Load", {8, 320, 57, 25}, "Frame2"},
        {"Command6", "Delete", {80, 320, 57, 25}, "Frame2"},
        {"Command3", "Save", {152, 320, 57, 25}, "Frame2"},
        {"Command11", "Quit", {8, 368, 65, 49}, "client"},
        {"Command10", "About", {80, 368, 65, 49}, "client"},
        {"Command15", "Open website", {152, 368, 97, 49}, "client"},
        {"Command7", "Show command line", {256, 368, 121, 49}, "client"},
        {"Command1", "Run game!", {384, 368, 145, 49}, "client"},
        {"Text4", "", {8, 16, 505, 297}, "Frame3"},
        {"Command8", "Close", {8, 320, 505, 25}, "Frame3"},
    };
    for (const auto& c : controls) {
        QWidget* w = get(c.name);
        // Must stop the test here, since the next lines dereference the widget.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.place) << c.name;
        EXPECT_EQ(captionOf(w), QString::fromLatin1(c.caption)) << c.name;
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(c.parent)) << c.name;
    }
    EXPECT_EQ(get("Frame4")->geometry(), QRect(232, 8, 305, 81));
    EXPECT_EQ(get("Command1")->geometry(), QRect(384, 368, 145, 49));
    EXPECT_EQ(get<QGroupBox>("Frame1")->title(), "Run options");
    EXPECT_EQ(get("Command13")->toolTip(), "Find installed mods");
    EXPECT_EQ(window->width(), 537);
    // The 423 pixels cover only the client area; the menu bar's height depends on style and font
    // and is added at run time.
    EXPECT_EQ(window->height(), 423 + window->menuBar()->sizeHint().height());
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->windowIcon().isNull());
}

// Every change a player makes reaches the session as it is made: the preview,
// a preset saved and the close sequence all see what was typed last, also
// after a preset has set the boxes.
TEST_F(MainWindowTest, WhatIsTypedIsWhatThePreviewPresetsAndTheWayOutTake) {
    // With this file present the load takes the path from it instead of making a first start, and
    // the close at the end has an old value to replace.
    writeBytes(programDir / "exepath.set", "/games/morvane");
    // Quoted values separated by CRLF with none after the last; the third is the mod that ends up
    // in Combo1.
    writeBytes(programDir / "p.lpr", "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"presetmod\"\r\n"
                                     "\"0\"\r\n\"1\"\r\n\"\"\r\n\"1\"\r\n\"1\"\r\n\"0\"\r\n"
                                     "\"60\"\r\n\"\"");
    open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Sends real key events, as setText would skip the textEdited signal that only user input
    // raises. Ctrl+A selects the old content so that the typed text replaces it rather than adding
    // to it.
    const auto type = [](QWidget* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    };
    type(text("Text1"), "/typed/morvane");
    type(text("Text5"), "/typed/game/");
    type(combo("Combo1")->lineEdit(), "typedmod");
    type(text("Text2"), "+extra 1");
    type(combo("Combo2")->lineEdit(), "typed.server");
    // The default click point is the middle of the widget, here about x 128 of 257, which can fall
    // to the right of a short caption and miss the box. A point near the left edge hits the
    // indicator.
    QTest::mouseClick(check("Check1"), Qt::LeftButton, {}, QPoint(4, 4));
    const QString line = shownCommandLine();
    for (const char* part : {"/typed/morvane", "typedmod", "+extra 1", "typed.server"})
        EXPECT_TRUE(line.contains(QString::fromLatin1(part)))
            << part << " in " << line.toStdString();
    EXPECT_TRUE(line.contains("com_allowConsole")) << line.toStdString();

    // A preset sets the boxes; what is typed after it counts, not the preset's.
    {
        // The index is looked up by file name, so the test does not depend on how the list is
        // sorted.
        auto* list = get<FileList>("File1");
        list->setCurrentIndex(list->model()->index(list->row("p.lpr"), 0));
    }
    press("Command2");
    // Shows that the preset really replaced "typedmod"; without this the checks below could pass
    // although nothing was loaded.
    EXPECT_EQ(combo("Combo1")->currentText(), "presetmod");
    type(combo("Combo1")->lineEdit(), "aftermod");
    // The line is asked for anew because the preview text is made when it opens and does not
    // follow later changes.
    EXPECT_TRUE(shownCommandLine().contains("aftermod"));
    EXPECT_FALSE(shownCommandLine().contains("presetmod"));

    window->close();
    // Loading the preset in between must not touch the path: presets carry no executable.
    EXPECT_EQ(file("exepath.set"), "/typed/morvane");
    // Three values: "0" for the unchecked closeif item, the game directory as typed with its
    // trailing slash, and the preset directory, still programDir.
    EXPECT_EQ(file("other.set"), "\"0\"\r\n\"/typed/game/\"\r\n\"" + programDir.str() + "\"");
}

TEST_F(MainWindowTest, InitialStatesAreTheFreshStartOptions) {
    // Without the load these are the values the window is built with; after a first start Text1
    // would hold the full path in programDir instead.
    open(false);
    EXPECT_EQ(text("Text1")->text(), "morvane.exe");
    EXPECT_EQ(text("Text3")->text(), "60");
    // What the session holds, as a player sees it: the preview starts the
    // executable the box shows, and a preset saved after a load that found
    // no files has every other value.
    EXPECT_TRUE(shownCommandLine().startsWith("morvane.exe")) << shownCommandLine().toStdString();
    EXPECT_FALSE(text("Text3")->isEnabled());
    EXPECT_TRUE(get<QPlainTextEdit>("Text4")->isReadOnly());
    // isHidden is used because isVisible is false for every child of a window not yet shown. The
    // preview was opened above, so this also needs it to be closed again.
    EXPECT_TRUE(get("Frame3")->isHidden());
    EXPECT_TRUE(combo("Combo1")->isEditable());
    EXPECT_TRUE(combo("Combo2")->isEditable());
    EXPECT_EQ(action("closeif")->isChecked(), false);
    EXPECT_EQ(window->windowTitle(), "Morvane Launcher") << "the version comes with the load";
    window->load();
    // The name has to be queued before the press, as Command3 asks for it during the click.
    // "fresh" is saved as fresh.lpr.
    prompts.inputAnswers = {"fresh"};
    press("Command3");
    // The "60" is saved although the frame rate box is disabled, so a preset keeps the number
    // while the option is off.
    EXPECT_EQ(file("fresh.lpr"), "\"Morvane Launcher Profile\"\r\n\"1.0\"\r\n\"\"\r\n\"0\"\r\n"
                                 "\"1\"\r\n\"\"\r\n\"1\"\r\n\"1\"\r\n\"0\"\r\n\"60\"\r\n\"\"");
}

TEST_F(MainWindowTest, MenuBarHoldsEveryItemUnchecked) {
    open(false);
    const auto menus = window->menuBar()->actions();
    // The number of menus is asserted because the table below uses 0 and 1 as indices into this
    // list.
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "File");
    EXPECT_EQ(menus[1]->text(), "Options");
    const struct {
        const char* name;
        const char* caption;
        int menu;
    } items[] = {{"run", "Run game!", 0},
                 {"quit", "Quit", 0},
                 {"closeif", "Close launcher after game started", 1},
                 {"clearfav", "Clear favorite server list", 1},
                 {"showc", "Show command line", 1},
                 {"changedir", "Change preset directory", 1},
                 {"ResetPRDir", "Reset default preset directory", 1}};
    for (const auto& item : items) {
        QAction* a = action(item.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), item.caption);
        // Checks which menu holds the item, not its position there.
        EXPECT_TRUE(menus[item.menu]->menu()->actions().contains(a)) << item.name;
        EXPECT_FALSE(a->isChecked());
        EXPECT_TRUE(a->isEnabled() && a->isVisible());
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
}

TEST_F(MainWindowTest, EveryBoxIsAnnouncedByWhatItIsFor) {
    open(false);
    // A buddy label gives its box an accessible name and a target for keyboard access. Label3
    // follows its box on screen but is still paired with it.
    const struct {
        const char* label;
        const char* box;
    } buddies[] = {{"Label1", "Text1"},  {"Label6", "Text5"}, {"Label2", "Combo1"},
                   {"Label4", "Combo2"}, {"Label5", "Text2"}, {"Label3", "Text3"}};
    for (const auto& b : buddies)
        EXPECT_EQ(get<QLabel>(b.label)->buddy(), get(b.box)) << b.label;
    // These need a name of their own: "..." is the caption of two buttons, "fps" alone says little
    // about Text3, and File1 and Text4 have no label in the table above.
    for (const char* name : {"File1", "Text4", "Text3", "Command12", "Command14"})
        EXPECT_FALSE(get(name)->accessibleName().isEmpty()) << name;
}

TEST_F(MainWindowTest, EveryCaptionFitsItsBox) {
    open(false);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QFontMetrics fm(w->font());
        const std::string name = w->objectName().toStdString();
        // Wrapped labels are left out because horizontalAdvance measures the text as one line,
        // which may rightly be wider than the label.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()) {
            EXPECT_LE(fm.horizontalAdvance(label->text()), w->width()) << name;
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            // Has to come before the QAbstractButton branch, which would also match a check box
            // but measure only its text; sizeHint includes the indicator and its spacing.
            EXPECT_LE(box->sizeHint().width(), w->width()) << name;
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // Keeps 4 pixels for the button's edges: Command12 is 25 wide, so its caption may take
            // at most 21.
            EXPECT_LE(fm.horizontalAdvance(button->text()) + 4, w->width()) << name;
        }
    }
}

TEST_F(MainWindowTest, RunGameIsFirstInTabOrderAndHoldsTheFocus) {
    open(false);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    // Window activation is asynchronous and no widget has the focus until it arrives, so the test
    // waits up to a second before comparing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }, 1000));
    EXPECT_EQ(QApplication::focusWidget(), get("Command1"));
    // Masked because a policy such as StrongFocus combines tab and click focus in one value.
    EXPECT_EQ(get("Command1")->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    window->hide();
}

TEST_F(MainWindowTest, MaxFpsBoxFollowsItsCheckBoxAlsoWhenCodeSetsIt) {
    open(false);
    QCheckBox* box = check("Check5");
    QLineEdit* fps = text("Text3");
    // Setting text from code works on a disabled box; 144 differs from the initial 60, so a reset
    // would be noticed below.
    fps->setText("144");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_TRUE(fps->isEnabled());
    // A change made by code emits no clicked signal, so the enabling has to hang on the state
    // change itself, as it does when a preset sets the box.
    box->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(fps->isEnabled());
    EXPECT_EQ(fps->text(), "144");
    box->setCheckState(Qt::Checked);
    EXPECT_TRUE(fps->isEnabled());
    // Comes last because Qt turns the check box into a three-state one here, which changes what
    // later clicks do.
    box->setCheckState(Qt::PartiallyChecked); // greyed: the box stays as it was
    EXPECT_TRUE(fps->isEnabled());
}

// Qt flips a checkable action before it emits triggered. A handler that flipped it again would
// leave it unchecked after the first trigger, which the first check would catch.
TEST_F(MainWindowTest, CloseAfterStartItemFlipsOncePerClick) {
    open(false);
    QAction* item = action("closeif");
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(action("closeif")->isChecked());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(action("closeif")->isChecked());
    action("closeif")->trigger();
    EXPECT_TRUE(item->isChecked());
}

// Check3 and Check4 are not set here, so cheats and skipIntro come from their checked initial
// state. An unchecked Check2 still writes "r_fullscreen 0", while an unchecked Check1 would drop
// its part altogether. Text3 counts only with Check5 checked and then brings three settings, with
// 120 in the middle one.
TEST_F(MainWindowTest, GenerateCodeReadsTheControls) {
    open(false);
    text("Text1")->setText("C:\\Games\\Morvane\\morvane.exe");
    combo("Combo1")->setEditText("mymod");
    check("Check1")->setCheckState(Qt::Checked);
    check("Check2")->setCheckState(Qt::Unchecked);
    text("Text2")->setText("+exec custom.cfg");
    check("Check5")->setCheckState(Qt::Checked);
    text("Text3")->setText("120");
    combo("Combo2")->setEditText("myserver");
    EXPECT_EQ(shownCommandLine(),
              "C:\\Games\\Morvane\\morvane.exe +set fs_game mymod +seta com_allowConsole 1 "
              "+seta r_fullscreen 0 +vid_restart +seta net_allowCheats 1 +exec custom.cfg "
              "+seta g_skipIntro 1 +seta com_unlock_timingMethod 1 +seta com_unlock_maxFPS 120 "
              "+seta com_unlockFPS 1 +connect myserver");
}

TEST_F(MainWindowTest, PreviewShowsTheLineOfItsOpeningAndGivesTheFrameBack) {
    open();
    const QString exe = text("Text1")->text();
    // No settings file was written, so the load makes a first start and proposes morvane.exe in
    // the program folder.
    EXPECT_EQ(exe, q(programDir.str()) + nativeSep() + "morvane.exe");
    auto* preview = get<QPlainTextEdit>("Text4");

    get<QAbstractButton>("Command7")->click();
    // Empty mod, server and additional boxes leave no trace in the line, and neither do the
    // unchecked console and frame rate options.
    EXPECT_EQ(preview->toPlainText(), exe + " +seta r_fullscreen 1 +vid_restart +seta "
                                            "net_allowCheats 1 +seta g_skipIntro 1");
    EXPECT_FALSE(get("Frame3")->isHidden());
    // Same size as designed, moved from x 496 to 8 so that it covers the place of the frames
    // hidden meanwhile.
    EXPECT_EQ(get("Frame3")->geometry(), QRect(8, 8, 521, 353));
    EXPECT_TRUE(get("Frame4")->isHidden());

    // A change is not shown until the preview is opened again.
    check("Check1")->setCheckState(Qt::Checked);
    EXPECT_FALSE(preview->toPlainText().contains("com_allowConsole"));
    // The menu item is used while the preview is already open, so it must rebuild the text and not
    // merely toggle the frame.
    action("showc")->trigger();
    EXPECT_TRUE(preview->toPlainText().contains("+seta com_allowConsole 1"));

    get<QAbstractButton>("Command8")->click();
    EXPECT_TRUE(get("Frame3")->isHidden());
    EXPECT_FALSE(get("Frame4")->isHidden());
    EXPECT_TRUE(text("Text1")->isEnabled());
    get<QAbstractButton>("Command8")->click(); // closing while closed changes nothing
    EXPECT_FALSE(get("Frame4")->isHidden());
}

} // namespace
} // namespace morvane::test
