// The About window, the web link, the readme viewer and the game directory window.
#include "fixtures/ui_fixture.h"
#include "forms/directory_list.h"
#include "forms/text_conversion.h"
#include "info/about_window.h"
#include "info/readme_viewer.h"
#include "info/web_link.h"
#include "install/game_directory_window.h"
#include "storage/text_file.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDesktopServices>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStorageInfo>
#include <QTest>
#include <QUrl>
#include <optional>
#include <vector>

namespace morvane::test {
namespace {

using AboutTest = WindowTest;
using ReadmeTest = WindowTest;
using GameDirectoryTest = WindowTest;

// Drives the launcher's secondary windows through their real widgets and checks captions,
// selections, paths and the prompts recorded in place of message boxes. Window tests open the main
// window, go through its buttons and look up other windows among its children by object name, as
// done here, where nullptr means that the window does not exist. The web link and directory
// ancestry tests call free functions without any window. Where closing destroys a window, the test
// delivers the deferred deletion itself before it looks again.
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

// A marker written into a label tells reuse from rebuilding. Command1 only hides the window, so
// the marker is still there when it returns; after the title bar's close the next press builds a
// window whose label reads the version again.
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
    // Deletion on close is only posted, and no event loop runs here to deliver it. Without this
    // line the lookup below would still find the old window. From here on shown points to a
    // destroyed object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(about(*window), nullptr);
    press("Command10");
    EXPECT_EQ(about(*window)->findChild<QLabel*>("Label4")->text(), "Version: 1.1");
    about(*window)->close();
}

// Label6 in the About window and Command15 in the main window both end in openedUrls, so each is
// tried once with a working opener and once with a failing one. The label's own text is the
// address to be opened.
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

    // The prompts come in click order and their texts differ: the link's begins with "Error! ",
    // the button's does not. Title and icon are the same for both.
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

// Stands in for the system's handler of a scheme (on Windows, ShellExecute
// behind the platform's services), so that no browser opens.
class RecordingUrlHandler : public QObject {
    Q_OBJECT
  public:
    QStringList opened;
  public slots:
    // QDesktopServices calls this slot by its name with a QUrl argument, so it has to stay a slot,
    // and the file has to end with its .moc include.
    void open(const QUrl& url) { opened.push_back(url.toString()); }
};

// All four schemes get the recording handler, so a file or mail address that slipped through would
// show up in its list instead of starting a program. The return value tells whether an address was
// accepted, the list what was really passed on.
TEST(WebLink, DesktopOpenerHandsOnlyWebAddressesToTheirHandler) {
    RecordingUrlHandler handler;
    for (const char* scheme : {"https", "http", "file", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &handler, "open");
    const bool web = openWithDesktop("https://morvane-launcher.example.org/");
    const bool plain = openWithDesktop("http://morvane-launcher.example.org/about");
    const bool file = openWithDesktop("file:///C:/Windows/notepad.exe");
    const bool mail = openWithDesktop("mailto:someone@example.org");
    // A space in the host and a port that is not a number make this an invalid URL, although https
    // is an accepted scheme.
    const bool broken = openWithDesktop("https://exa mple.org:port/");
    // The registration is global and refers to the local handler, so it has to end before that
    // object goes out of scope.
    for (const char* scheme : {"https", "http", "file", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    EXPECT_TRUE(web);
    EXPECT_TRUE(plain);
    EXPECT_FALSE(file);
    EXPECT_FALSE(mail);
    EXPECT_FALSE(broken);
    EXPECT_EQ(handler.opened, (QStringList{"https://morvane-launcher.example.org/",
                                           "http://morvane-launcher.example.org/about"}));
}

// Without a desktop session the Linux launcher asks xdg-open itself.
TEST(WebLink, DesktopOpenerHandsTheAddressToTheSystemHandler) {
#ifdef _WIN32
    GTEST_SKIP() << "xdg-open is the Linux launcher's own fallback; Windows has the handler above";
#endif
    TempDir bin;
    const std::string record = bin / "opened";
    // This script writes its first argument to a file, so the test can read back the address as it
    // was passed. printf '%s' adds no line end, which lets the comparison be exact.
    writeBytes(bin / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + record + "'\n");
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const QByteArray oldPath = qgetenv("PATH");
    // The folder goes in front of the old PATH, so that an xdg-open installed on the machine is
    // not the one found.
    qputenv("PATH", QByteArray::fromStdString(bin.str()) + ":" + oldPath);
    const bool opened = openWithDesktop("https://morvane-launcher.example.org/");
    // The script runs as a process of its own and may finish after the call returns, so its file
    // is polled for up to 5000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return exists(record); }, 5000));
    qputenv("PATH", oldPath);
    EXPECT_TRUE(opened);
    EXPECT_EQ(readBytes(record), "https://morvane-launcher.example.org/");

    // This folder is never created, so the search finds no xdg-open at all and the call has to
    // report failure.
    qputenv("PATH", QByteArray::fromStdString(bin / "empty"));
    EXPECT_FALSE(openWithDesktop("https://morvane-launcher.example.org/"));
    qputenv("PATH", oldPath);
}

// A readme far past any real one is shown up to the cap instead of ending
// the program.
TEST_F(ReadmeTest, HugeReadmeIsShownUpToItsCap) {
    // 34 bytes in all: 32 visible ones plus CR LF. After the loop the text is longer than the cap
    // by 1 MiB and at most 33 bytes, so the viewer has to cut it.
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
    // With a cap of 100 bytes, for example, 100 / 34 = 2 whole lines fit, each one character
    // shorter in the box, so 98 characters would be shown.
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
    EXPECT_TRUE(QFontInfo(rtb->font()).fixedPitch()) << "columns of a text file line up";
    // The box gives LF for each line end, while Copy further down has to give back the file's CR
    // LF, so the clipboard text cannot simply be the box's plain text.
    EXPECT_EQ(rtb->toPlainText(), "Morvane readme\nHow to INSTALL the game.\nThen install mods.\n");
    EXPECT_EQ(rtb->textCursor().position(), 0);
    EXPECT_EQ(openReadme(), viewer) << "the open viewer is reused";
    // Wider than the test screen: centred, yet its title bar stays on it.
    const QRect area = viewer->screen()->availableGeometry();
    // A precondition for the next checks: plain centring would put the left edge of a window wider
    // than the screen outside it, for example at (800 - 1000) / 2 = -100.
    ASSERT_GT(viewer->frameGeometry().width(), area.width());
    EXPECT_GE(viewer->frameGeometry().left(), area.left());
    EXPECT_GE(viewer->frameGeometry().top(), area.top());

    // Copy puts the whole text on the clipboard, whatever is selected.
    QTextCursor c = rtb->textCursor();
    c.setPosition(0);
    c.setPosition(7, QTextCursor::KeepAnchor);
    rtb->setTextCursor(c);
    viewer->findChild<QAction*>(QStringLiteral("clipboard"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "Morvane readme\r\nHow to INSTALL the game.\r\nThen install mods.\r\n");

    // Find: case-insensitive, the first occurrence, inside the selection when there is one.
    rtb->moveCursor(QTextCursor::Start);
    // The text has "INSTALL" at 22 and "install" at 45, so a case-sensitive search would pick the
    // second. The other answer is for the repeated Find, which searches inside the selected
    // "INSTALL" and so ends at the same place.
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

    // "mods" lies outside the selected "INSTALL", so the selection has to go before it can be
    // found.
    rtb->moveCursor(QTextCursor::Start);
    prompts.inputAnswers = {"mods"};
    viewer->findChild<QAction*>("find")->trigger();
    EXPECT_EQ(rtb->textCursor().selectedText(), "mods");
    EXPECT_EQ(viewer->findChild<QAction*>("find")->shortcut(), QKeySequence("Ctrl+F"));

    viewer->findChild<QAbstractButton*>("Command1")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChild<ReadmeViewer*>(), nullptr);
}

// Copy and Find work on the text as the file holds it: no-break spaces,
// line separators and CR LF stay what they are, and a found text is
// highlighted where it is shown.
TEST_F(ReadmeTest, CopyAndFindKeepTheTextAsLoaded) {
    using namespace std::string_literals;
    // In the box, every line end is one paragraph separator.
    const QChar end = QChar::ParagraphSeparator;
    // The field highlighted is the text expected to be selected after the search, in the spelling
    // of the file and not the typed one.
    struct Row {
        const char* what;
        QString typed;
        QString highlighted; // empty: not found
    };
#ifdef _WIN32
    // A readme in a Windows code page holds no line or paragraph separator
    // and no character outside it; one of its own beyond ASCII stands in:
    // "été" in 1252, "ソ" in 932, whose second byte is "\".
    const QString own = localText(u"\u00e9t\u00e9"_qs) ? u"\u00e9t\u00e9"_qs : u"\u30bd"_qs;
    const std::optional<std::string> ownBytes = localText(own);
    ASSERT_TRUE(ownBytes) << "a code page with neither \"\u00e9\" nor \"\u30bd\"";
    const std::string special = "No " + *ownBytes + " here\r\nparagraph";
    const std::vector<Row> special_rows = {
        {"a character of the code page", own.toUpper(), own},
        {"no backslash in it", "\\", {}},
    };
#else
    // The plain text of a QPlainTextEdit turns a no-break space into a blank and both separators
    // into line ends. A search in that text would also find "no break" and "x\ny", so these two
    // rows expect nothing.
    const std::string special = "No\u00a0break and x\u2028y\r\npara\u2029graph";
    const std::vector<Row> special_rows = {
        {"a no-break space", u"NO\u00a0BREAK"_qs, u"No\u00a0break"_qs},
        {"a blank is no no-break space", "no break", {}},
        {"a line separator", u"X\u2028Y"_qs, u"x\u2028y"_qs},
        {"a line end is no line separator", "x\ny", {}},
        {"a paragraph separator", u"a\u2029g"_qs, QStringLiteral("a") + end + "g"},
        // The box shows this one as a line end, at its place.
        {"after a NUL", u"\ufdd0 BYTES"_qs, end + QStringLiteral(" bytes")},
    };
#endif
    // The s suffix turns the joined literals into a std::string of their full length; as a plain C
    // string the text would end at the \0. It holds three CR LF, a lone CR, a lone LF and 0xff, a
    // byte that no valid UTF-8 text contains.
    const std::string bytes = "Morvane readme\r\n" + special +
                              "\rlone CR\n"
                              "odd \0 \xff \ufdd0 bytes\r\n"
                              "Last: FIND me"s;
    writeBytes(programDir / "readme.txt", bytes);
    open();
    ReadmeViewer* viewer = openReadme();
    ASSERT_NE(viewer, nullptr);
    // Find is triggered by its shortcut below, which needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    auto* rtb = viewer->findChild<QPlainTextEdit*>("rtb");
    ASSERT_TRUE(rtb->hasFocus());
    const QString loaded = fromLocal(bytes);

    for (int i = 0; i < 20; ++i) // a few words selected make no difference
        QTest::keyClick(rtb, Qt::Key_Right, Qt::ShiftModifier);
    viewer->findChild<QAction*>(QStringLiteral("clipboard"))->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), loaded);

    // Each CR LF is two characters in the file's text and one in the box, so a match has to be
    // moved back by the number of CR LF before it: FIND comes after three and lies three places
    // earlier in the box. A match that begins or ends in the middle of a CR LF highlights the
    // whole line end.
    std::vector<Row> rows = {
        {"after three CR LF, a lone CR and odd bytes", "find", "FIND"},
        {"across a CR LF", "CR\nodd", QStringLiteral("CR") + end + "odd"},
        {"across a lone CR", "graph\rlone", QStringLiteral("graph") + end + "lone"},
        {"from the LF of a CR LF", "\nno", end + QStringLiteral("No")},
        {"to the CR of a CR LF", "readme\r", QStringLiteral("readme") + end},
    };
    rows.insert(rows.end(), special_rows.begin(), special_rows.end());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears the previous row's selection, which would otherwise limit this search. It also
        // leaves nothing selected when the text is not found, as an empty highlighted demands.
        rtb->moveCursor(QTextCursor::Start);
        prompts.inputAnswers = {row.typed};
        QTest::keyClick(rtb, Qt::Key_F, Qt::ControlModifier); // Find
        ASSERT_EQ(prompts.calls.back().text, "Find what:");
        EXPECT_EQ(rtb->textCursor().selectedText(), row.highlighted);
    }

    // With the last line selected, only that line is searched.
    QTest::keyClick(rtb, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(rtb, Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(rtb->textCursor().selectedText(), "Last: FIND me");
    const int lastLine = rtb->textCursor().selectionStart();
    // "readme" occurs only in the first line, so the selection stays as it is. "E" then matches
    // the last letter of "Last: FIND me", 12 characters in; a search of the whole text would have
    // stopped at the e of "Morvane".
    prompts.inputAnswers = {"readme", "E"};
    QTest::keyClick(rtb, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(rtb->textCursor().selectedText(), "Last: FIND me") << "not in the selection";
    QTest::keyClick(rtb, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(rtb->textCursor().selectedText(), "e");
    EXPECT_EQ(rtb->textCursor().selectionStart(), lastLine + 12);
    EXPECT_TRUE(prompts.messages().isEmpty());
    viewer->close();
}

TEST_F(ReadmeTest, MissingReadmeStopsWithItsFullPath) {
    open();
    press("Command10");
    about(*window)->findChild<QAbstractButton*>("Command2")->click();
    // A viewer that was created and then given up would still wait for its deletion; this removes
    // it before the lookup below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text,
              "Error! " + q(programDir.str()) + nativeSep() + "readme.txt not found");
    EXPECT_EQ(prompts.calls[0].title, "Error!");
    EXPECT_EQ(prompts.calls[0].icon, MessageIcon::Stop);
    EXPECT_EQ(window->findChild<ReadmeViewer*>(), nullptr);
    about(*window)->close();
}

// The buttons of the About window and the readme viewer have an orange face
// (red 255, green 128, blue 0), seen beside their centred captions.
struct OrangeButtonCase {
    const char* name;
    // "Command1" is the name of a button in both windows, so the button is looked up inside its
    // own window and not from the main window.
    const char* window;
    const char* button;
};

// GoogleTest finds this function through the argument's namespace and prints the name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const OrangeButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class OrangeButtonTest : public WindowTest,
                         public ::testing::WithParamInterface<OrangeButtonCase> {};

TEST_P(OrangeButtonTest, TheFaceIsOrange) {
    writeBytes(programDir / "readme.txt", "readme");
    open();
    ASSERT_NE(openReadme(), nullptr); // About stays open beside the viewer
    auto* shown = window->findChild<QWidget*>(QString::fromLatin1(GetParam().window));
    ASSERT_NE(shown, nullptr);
    auto* button = shown->findChild<QAbstractButton*>(QString::fromLatin1(GetParam().button));
    ASSERT_NE(button, nullptr);
    const QImage face = button->grab().toImage();
    // Both points lie at half height, on the fifth pixel from the left and from the right edge: in
    // a button 100 wide, x = 4 and x = 95.
    EXPECT_EQ(face.pixelColor(4, face.height() / 2), QColor(255, 128, 0));
    EXPECT_EQ(face.pixelColor(face.width() - 5, face.height() / 2), QColor(255, 128, 0));
    shown->close();
}

INSTANTIATE_TEST_SUITE_P(InfoWindows, OrangeButtonTest,
                         ::testing::Values(OrangeButtonCase{"AboutClose", "Form2", "Command1"},
                                           OrangeButtonCase{"AboutReadme", "Form2", "Command2"},
                                           OrangeButtonCase{"ReadmeClose", "Form3", "Command1"}),
                         [](const ::testing::TestParamInfo<OrangeButtonCase>& info) {
                             return info.param.name;
                         });

// Starts each test with the directory window open and a known word in the main window's Text5, so
// a test can tell whether that box was written to. The folders live in a temporary directory of
// their own, apart from the program directory.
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

// Save writes the open directory, not the highlighted row, and ends it with one separator: the
// path of Morvane gains one, while the root already is one and gains none.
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
    // Rows below the root are indented, so the name is matched at the end of the text and not as a
    // whole.
    const auto found = dirs->findItems("Other", Qt::MatchEndsWith);
    ASSERT_EQ(found.size(), 1);
    // visualItemRect gives viewport coordinates, which is why the clicks go to the viewport and
    // not to the list itself.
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
    // Back to the drive of the folder the list still shows.
    const QString before = nativePath(QStorageInfo(q(games.str())).rootPath());
    // The path is never created, so the added entry acts as a drive that cannot be read. Choosing
    // it changes the box twice, there and back, yet only one message may come.
    drives->addItem(q(games / "lost-volume"));
    drives->setCurrentIndex(drives->count() - 1);
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(drives->currentText(), before);
    EXPECT_EQ(dirs->path(), q(games.str()));
}

// The rows above the open directory: its root whole, then each folder.
TEST(DirectoryAncestry, RootThenEachFolderDownToTheDirectory) {
    // A root row keeps its closing separator and the rows after it have none. For a network path
    // the root is server and share together, and a share given without a closing separator gets
    // one. The "\\?\" and "\\?\UNC\" prefixes belong to the root row and keep their upper or lower
    // case.
    const struct {
        QString path;
        QStringList rows;
    } cases[] = {
#ifdef _WIN32
        {"C:\\Games\\Morvane", {"C:\\", "C:\\Games", "C:\\Games\\Morvane"}},
        {"C:\\", {"C:\\"}},
        {"\\\\server\\share\\Games\\Morvane",
         {"\\\\server\\share\\", "\\\\server\\share\\Games", "\\\\server\\share\\Games\\Morvane"}},
        {"\\\\server\\share\\", {"\\\\server\\share\\"}},
        {"\\\\server\\share", {"\\\\server\\share\\"}},
        {"\\\\?\\C:\\Games\\Morvane",
         {"\\\\?\\C:\\", "\\\\?\\C:\\Games", "\\\\?\\C:\\Games\\Morvane"}},
        {"\\\\?\\C:\\", {"\\\\?\\C:\\"}},
        {"\\\\?\\UNC\\server\\share\\Games",
         {"\\\\?\\UNC\\server\\share\\", "\\\\?\\UNC\\server\\share\\Games"}},
        {"\\\\?\\unc\\server\\share", {"\\\\?\\unc\\server\\share\\"}},
        {"\\\\?\\Volume{0a1b2c3d}\\Games",
         {"\\\\?\\Volume{0a1b2c3d}\\", "\\\\?\\Volume{0a1b2c3d}\\Games"}},
#else
        {"/opt/Morvane Game", {"/", "/opt", "/opt/Morvane Game"}},
        {"/", {"/"}},
#endif
    };
    for (const auto& c : cases)
        EXPECT_EQ(directoryAncestry(c.path), c.rows) << c.path.toStdString();
}

#ifdef _WIN32
// A folder opened in its "\\?\" form keeps that form in every row above it;
// a double-click on one opens that folder and Save takes it.
TEST_F(GameDirectoryWindowTest, WindowsDevicePathRowsOpenTheirOwnFolders) {
    const QString prefix = QStringLiteral("\\\\?\\");
    const QString device = prefix + q(games / "Morvane");
    ASSERT_TRUE(dirs->open(device));
    form5->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form5));
    const QStringList rows = directoryAncestry(device);
    // With the games folder at C:\T\g, for example, the rows are the root, T, g and Morvane: 4
    // rows, then base as item 4, so 5 items. With at least three rows the games folder, second
    // from the end, is not itself the root.
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows.front(), prefix + q(games.str()).left(3));
    ASSERT_EQ(dirs->count(), rows.size() + 1) << "the rows above, then base";
    EXPECT_EQ(dirs->item(0)->text(), rows.front());
    EXPECT_EQ(dirs->item(rows.size())->text().trimmed(), "base");

    // The row number is resolved at each call because opening a folder changes the rows. Scrolling
    // comes first, as an item out of view would have its centre outside the viewport and the
    // clicks would miss it.
    const auto doubleClick = [this](int row) {
        QListWidgetItem* item = dirs->item(row);
        dirs->scrollToItem(item);
        const QPoint at = dirs->visualItemRect(item).center();
        QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(static_cast<int>(rows.size()) - 2);
    EXPECT_EQ(dirs->path(), prefix + q(games.str()));
    form5->findChild<QAbstractButton*>("Command1")->click();
    EXPECT_EQ(text("Text5")->text(), prefix + q(games.str()) + "\\");

    press("Command14");
    doubleClick(0);
    EXPECT_EQ(dirs->item(0)->text(), rows.front());
    // The root's own folders below it, the one on the way to the games among them.
    const QString first = q(games.str()).mid(3).section('\\', 0, 0);
    const auto below = dirs->findItems("  " + first, Qt::MatchExactly);
    ASSERT_EQ(below.size(), 1) << first.toStdString();
    // The row shows only an indented name, so the full path is kept in the item's data. The root
    // row ends in a separator, so the name can follow it directly.
    EXPECT_EQ(below[0]->data(Qt::UserRole).toString(), rows.front() + first);
    form5->findChild<QAbstractButton*>("Command1")->click();
    EXPECT_EQ(text("Text5")->text(), rows.front()) << "the root keeps its single separator";
}
#endif

// The first press has no file queued and counts as a cancelled dialog, so Text1 must keep its
// text. The recorded call still shows what the dialog was given: the filter in text, the suggested
// name in answer and the starting directory in extra.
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
#ifdef _WIN32
    // The dialog answers with "/", the box shows the system's separator.
    prompts.fileAnswers = {QStringLiteral("C:/Games/Morvane/morvane.exe")};
    get<QAbstractButton>("Command12")->click();
    EXPECT_EQ(text("Text1")->text(), "C:\\Games\\Morvane\\morvane.exe");
#else
    prompts.fileAnswers = {QStringLiteral("/games/Morvane/morvane.exe")};
    get<QAbstractButton>("Command12")->click();
    EXPECT_EQ(text("Text1")->text(), "/games/Morvane/morvane.exe");
#endif
}

} // namespace
} // namespace morvane::test

#include "info_windows_test.moc"
