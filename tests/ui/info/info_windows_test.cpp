// The About window, the web link, the readme viewer and the game directory window.
#include "fixtures/ui_fixture.h"
#include "info/about_window.h"
#include "info/readme_viewer.h"
#include "info/web_link.h"
#include "install/game_directory_window.h"
#include "storage/text_file.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

namespace morvane::test {
namespace {

using AboutTest = WindowTest;
using ReadmeTest = WindowTest;
using GameDirectoryTest = WindowTest;

AboutWindow* about(MainWindow& w) {
    return w.findChild<AboutWindow*>("Form2");
}

TEST_F(AboutTest, ShowsTheVersionAndStaysOneWindow) {
    open();
    get<QAbstractButton>("Command10")->click();
    AboutWindow* first = about(*window);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), "13 - About");
    EXPECT_EQ(first->findChild<QLabel*>("Label4")->text(), "Version: 1.1");
    EXPECT_EQ(first->findChild<QLabel*>("Label1")->text(), "Welcome to Morvane - Launcher!");
    EXPECT_TRUE(first->findChild<QLabel*>("Label2")->text().startsWith("My e-mail adress is: "));
    EXPECT_EQ(first->size(), QSize(647, 374));
    EXPECT_TRUE(first->isVisible());
    press("Command10");
    EXPECT_EQ(window->findChildren<AboutWindow*>().size(), 1);
    EXPECT_EQ(about(*window), first);
    first->close();
}

TEST_F(AboutTest, CloseOnlyHidesButTheTitleBarDestroys) {
    open();
    press("Command10");
    AboutWindow* shown = about(*window);
    shown->findChild<QLabel*>("Label4")->setText("marker");
    shown->findChild<QAbstractButton*>("Command1")->click();
    EXPECT_FALSE(shown->isVisible());
    press("Command10");
    EXPECT_EQ(about(*window), shown);
    EXPECT_EQ(shown->findChild<QLabel*>("Label4")->text(), "marker") << "no second load";

    shown->close(); // the title bar's close
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(about(*window), nullptr);
    press("Command10");
    EXPECT_EQ(about(*window)->findChild<QLabel*>("Label4")->text(), "Version: 1.1");
    about(*window)->close();
}

TEST_F(AboutTest, LinkAndButtonOpenTheSameAddress) {
    open();
    press("Command10");
    auto* link = about(*window)->findChild<QLabel*>("Label6");
    window->show();
    about(*window)->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about(*window)));
    QTest::mouseClick(link, Qt::LeftButton);
    get<QAbstractButton>("Command15")->click();
    ASSERT_EQ(openedUrls.size(), 2);
    EXPECT_EQ(openedUrls[0], openedUrls[1]);
    EXPECT_EQ(openedUrls[0], link->text());
    EXPECT_TRUE(openedUrls[0].startsWith("https://")) << openedUrls[0].toStdString();
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_NE(link->cursor().shape(), Qt::ArrowCursor);

    urlOpenerWorks = false;
    QTest::mouseClick(link, Qt::LeftButton);
    get<QAbstractButton>("Command15")->click();
    EXPECT_EQ(prompts.messages(),
              (QStringList{"Error! Shell32.dll not found!", "Shell32.dll not found!"}));
    for (const auto& c : prompts.calls) {
        EXPECT_EQ(c.title, "Error!");
        EXPECT_EQ(c.icon, MessageIcon::Exclamation);
    }
    about(*window)->close();
    window->hide();
}

TEST(WebLink, DesktopOpenerHandsTheAddressToTheSystemHandler) {
    TempDir bin;
    const std::string record = bin / "opened";
    writeBytes(bin / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + record + "'\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(bin.str()) + ":" + oldPath);
    const bool opened = openWithDesktop("https://morvane-launcher.example.org/");
    EXPECT_TRUE(QTest::qWaitFor([&] { return exists(record); }, 5000));
    qputenv("PATH", oldPath);
    EXPECT_TRUE(opened);
    EXPECT_EQ(readBytes(record), "https://morvane-launcher.example.org/");

    qputenv("PATH", QByteArray::fromStdString(bin / "empty"));
    EXPECT_FALSE(openWithDesktop("https://morvane-launcher.example.org/"));
    qputenv("PATH", oldPath);
}

// A readme far past any real one is shown up to the cap instead of ending
// the program.
TEST_F(ReadmeTest, HugeReadmeIsShownUpToItsCap) {
    const std::string line = "Morvane readme, line of 32 bytes\r\n";
    std::string text;
    text.reserve(kReadmeCap + (1u << 20));
    while (text.size() < kReadmeCap + (1u << 20))
        text += line;
    writeBytes(programDir / "readme.txt", text);
    open();
    ReadmeViewer* viewer = openReadme();
    ASSERT_NE(viewer, nullptr);
    const QString shown = viewer->findChild<QPlainTextEdit*>("rtb")->toPlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Morvane readme, line of 32 bytes\nMorvane")));
    // Each CR LF shows as one line end.
    const auto lines = static_cast<qsizetype>(kReadmeCap / line.size());
    EXPECT_EQ(shown.size(), static_cast<qsizetype>(kReadmeCap) - lines);
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(ReadmeTest, ShowsTheReadmeFromItsStartWithItsPathAsCaption) {
    writeBytes(programDir / "readme.txt", "Morvane readme\r\nHow to INSTALL the game.\r\n"
                                          "Then install mods.\r\n");
    open();
    ReadmeViewer* viewer = openReadme();
    ASSERT_NE(viewer, nullptr);
    const QString path = q(programDir.str()) + nativeSep() + "readme.txt";
    EXPECT_EQ(viewer->windowTitle(), path);
    auto* rtb = viewer->findChild<QPlainTextEdit*>("rtb");
    EXPECT_TRUE(rtb->isReadOnly());
    EXPECT_EQ(rtb->toPlainText(), "Morvane readme\nHow to INSTALL the game.\nThen install mods.\n");
    EXPECT_EQ(rtb->textCursor().position(), 0);
    EXPECT_EQ(openReadme(), viewer) << "the open viewer is reused";

    // Copy puts the whole text on the clipboard, whatever is selected.
    QTextCursor c = rtb->textCursor();
    c.setPosition(0);
    c.setPosition(7, QTextCursor::KeepAnchor);
    rtb->setTextCursor(c);
    viewer->findChild<QAction*>(QStringLiteral("clipboard"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), rtb->toPlainText());

    // Find: case-insensitive, the first occurrence, inside the selection when there is one.
    rtb->moveCursor(QTextCursor::Start);
    prompts.inputAnswers = {"install", "install"};
    viewer->findChild<QAction*>(QStringLiteral("find"))->trigger();
    EXPECT_EQ(prompts.calls.back().text, "Find what:");
    EXPECT_EQ(prompts.calls.back().title, "Find");
    EXPECT_EQ(rtb->textCursor().selectedText(), "INSTALL");
    const int first = rtb->textCursor().selectionStart();
    viewer->findChild<QAction*>(QStringLiteral("find"))->trigger();
    EXPECT_EQ(rtb->textCursor().selectionStart(), first) << "no searching on";

    prompts.inputAnswers = {"not in the text"};
    viewer->findChild<QAction*>(QStringLiteral("find"))->trigger();
    EXPECT_EQ(rtb->textCursor().selectionStart(), first);
    viewer->findChild<QAction*>(QStringLiteral("find"))
        ->trigger(); // cancelled: empty search changes nothing
    EXPECT_EQ(rtb->textCursor().selectionStart(), first);
    EXPECT_TRUE(prompts.messages().isEmpty());

    rtb->moveCursor(QTextCursor::Start);
    prompts.inputAnswers = {"mods"};
    viewer->findChild<QAction*>("find")->trigger();
    EXPECT_EQ(rtb->textCursor().selectedText(), "mods");
    EXPECT_EQ(viewer->findChild<QAction*>("find")->shortcut(), QKeySequence("Ctrl+F"));

    viewer->findChild<QAbstractButton*>("Command1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChild<ReadmeViewer*>(), nullptr);
}

TEST_F(ReadmeTest, MissingReadmeStopsWithItsFullPath) {
    open();
    press("Command10");
    about(*window)->findChild<QAbstractButton*>("Command2")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text,
              "Error! " + q(programDir.str()) + nativeSep() + "readme.txt not found");
    EXPECT_EQ(prompts.calls[0].title, "Error!");
    EXPECT_EQ(prompts.calls[0].icon, MessageIcon::Stop);
    EXPECT_EQ(window->findChild<ReadmeViewer*>(), nullptr);
    about(*window)->close();
}

class GameDirectoryWindowTest : public WindowTest {
  protected:
    TempDir games;
    GameDirectoryWindow* form5 = nullptr;
    DirectoryList* dirs = nullptr;
    void SetUp() override {
        std::filesystem::create_directories(games / "Morvane/base");
        std::filesystem::create_directories(games / "Other");
        open();
        text("Text5")->setText("unchanged");
        press("Command14");
        form5 = window->findChild<GameDirectoryWindow*>("Form5");
        ASSERT_NE(form5, nullptr);
        dirs = form5->findChild<DirectoryList*>("Dir1");
    }
    void TearDown() override { form5->hide(); }
};

TEST_F(GameDirectoryWindowTest, SaveTakesTheOpenDirectoryWithOneSeparator) {
    EXPECT_EQ(form5->windowTitle(), "Set game directory");
    EXPECT_EQ(form5->size(), QSize(353, 263));
    ASSERT_TRUE(dirs->open(q(games / "Morvane")));
    // Highlighting a sub-directory does not open it.
    dirs->setCurrentRow(dirs->count() - 1);
    EXPECT_TRUE(dirs->currentItem()->text().trimmed() == "base");
    form5->findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(text("Text5")->text(), q(games / "Morvane") + nativeSep());
    EXPECT_EQ(text("Text5")->text(), q(games / "Morvane") + nativeSep());
    EXPECT_FALSE(form5->isVisible());
    EXPECT_EQ(combo("Combo1")->count(), 0) << "the mod list waits for a scan";

    press("Command14");
    EXPECT_EQ(dirs->path(), q(games / "Morvane")) << "shows the last browsed directory";
    ASSERT_TRUE(dirs->open(nativeSep()));
    form5->findChild<QAbstractButton*>("Command1")->click();
    EXPECT_EQ(text("Text5")->text(), nativeSep()) << "the root keeps its single separator";
}

TEST_F(GameDirectoryWindowTest, DoubleClickOpensBackChangesNothing) {
    ASSERT_TRUE(dirs->open(q(games.str())));
    form5->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form5));
    const auto found = dirs->findItems("Other", Qt::MatchEndsWith);
    ASSERT_EQ(found.size(), 1);
    const QPoint at = dirs->visualItemRect(found[0]).center();
    QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dirs->path(), q(games.str())) << "a single click only highlights";
    QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dirs->path(), q(games / "Other"));
    form5->findChild<QAbstractButton*>("Command2")->click();
    EXPECT_EQ(text("Text5")->text(), "unchanged");
    EXPECT_FALSE(form5->isVisible());
}

TEST_F(GameDirectoryWindowTest, UnreadableDriveLeavesTheWindowUsable) {
    auto* drives = form5->findChild<QComboBox*>("Drive1");
    ASSERT_NE(drives, nullptr);
    ASSERT_TRUE(dirs->open(q(games.str())));
    const QString before = drives->currentText();
    drives->addItem(q(games / "lost-volume"));
    drives->setCurrentIndex(drives->count() - 1);
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(drives->currentText(), before);
    EXPECT_EQ(dirs->path(), q(games.str()));
}

TEST_F(GameDirectoryTest, ExecutableDialogSetsThePathOnlyWhenAFileIsChosen) {
    open();
    text("Text1")->setText("as before");
    press("Command12");
    EXPECT_EQ(text("Text1")->text(), "as before");
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, PromptCall::OpenFile);
    EXPECT_TRUE(prompts.calls[0].text.startsWith("Morvane Executable file (*.exe)"));
    EXPECT_EQ(prompts.calls[0].answer, "morvane.exe");
    EXPECT_EQ(prompts.calls[0].extra, q(programDir.str()) + nativeSep());
    prompts.fileAnswers = {QStringLiteral("/games/Morvane/morvane.exe")};
    get<QAbstractButton>("Command12")->click();
    EXPECT_EQ(text("Text1")->text(), "/games/Morvane/morvane.exe");
}

} // namespace
} // namespace morvane::test
