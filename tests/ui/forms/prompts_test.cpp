// The real message and input boxes, answered the way a user would.
#include "fixtures/modal_box.h"
#include "fixtures/test_support.h"
#include "forms/file_list.h"
#include "forms/prompts.h"
#include "main/main_window.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using test::whenModal;

// A modal box gives control back to its caller only once it is closed. Each handler is therefore
// handed to whenModal before the call that opens the box, and has to answer the box itself.
TEST(QtPrompts, QuestionHasYesAndNoWithYesTheDefaultAndNoIcon) {
    QtPrompts prompts;
    QString title, text;
    // Starts as an icon the box must not have, so NoIcon at the end can only come from the
    // handler.
    QMessageBox::Icon icon = QMessageBox::Warning;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
        QTest::keyClick(box, Qt::Key_Return); // the default answers
    });
    EXPECT_TRUE(prompts.question(nullptr, "Quit?", "Morvane Launcher"));
    EXPECT_EQ(title, "Morvane Launcher");
    EXPECT_EQ(text, "Quit?");
    EXPECT_EQ(icon, QMessageBox::NoIcon);

    // Yes is the default, so the other answer needs a click on No itself.
    whenModal([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click(); });
    EXPECT_FALSE(prompts.question(nullptr, "Quit?", "Morvane Launcher"));
}

TEST(QtPrompts, MessageIconsAndInputAnswers) {
    QtPrompts prompts;
    // Starts as something other than the expected Critical, so a handler that never ran would
    // show.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        icon = box->icon();
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    });
    prompts.message(nullptr, "Error!", "Error!", MessageIcon::Stop);
    EXPECT_EQ(icon, QMessageBox::Critical);

    // Reads the field before typing over it: the old value must be offered first, and the answer
    // must be what the field holds on accept.
    QString prefilled;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        prefilled = dialog->textValue();
        dialog->setTextValue("typed");
        dialog->accept();
    });
    EXPECT_EQ(prompts.input(nullptr, "Set preset directory!", "Set directory", "/old"), "typed");
    EXPECT_EQ(prefilled, "/old");

    // The field is filled here, so a version that returned its text whatever the button would
    // fail.
    whenModal([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
    EXPECT_EQ(prompts.input(nullptr, "p", "t", "pre-filled"), "") << "Cancel gives an empty answer";
}

// Names of presets and folders are the player's, and may look like markup
// (no slash in it: it names a file).
const QString kMarkup = QStringLiteral("a<i>x<br>y <font color=red>&lt;b&gt; &amp;.lpr");

// The label of the modal box that shows `text`, or null.
QLabel* labelShowing(QWidget* modal, const QString& text) {
    // QLabel::text gives the string as it was set, even when the label draws it as rich text. A
    // match alone does not prove plain display, which is why the callers check the format too.
    for (QLabel* label : modal->findChildren<QLabel*>())
        if (label->text() == text) return label;
    // Null also when the box changed the text, for example by escaping its markup.
    return nullptr;
}

// What a box showed: the format of the label holding the text, when there was one.
struct Shown {
    bool found = false;
    // AutoText is a label's own default and lets Qt guess at markup, so a label that was never
    // found fails the format check as well.
    Qt::TextFormat format = Qt::AutoText;
};

// Records the label of the next modal box, then dismisses it with Escape.
void recordLabel(Shown& shown, const QString& text) {
    // The handler runs after this function has returned. The text is therefore captured by value,
    // while shown is a reference that the caller must keep alive until the box has closed.
    whenModal([&shown, text](QWidget* w) {
        if (QLabel* label = labelShowing(w, text)) {
            shown.found = true;
            shown.format = label->textFormat();
        }
        // Sent whether or not the label was found: a box left open would keep the call that opened
        // it from returning.
        QTest::keyClick(w, Qt::Key_Escape);
    });
}

TEST(QtPrompts, EveryBoxShowsItsTextAsPlainText) {
    QtPrompts prompts;
    const struct {
        const char* box;
        std::function<void()> show;
    } cases[] = {
        {"message", [&] { prompts.message(nullptr, kMarkup, "t", MessageIcon::Exclamation); }},
        {"question", [&] { EXPECT_FALSE(prompts.question(nullptr, kMarkup, "t")); }},
        {"input", [&] { EXPECT_EQ(prompts.input(nullptr, kMarkup, "t", "answer"), ""); }},
    };
    for (const auto& c : cases) {
        Shown shown;
        recordLabel(shown, kMarkup);
        c.show();
        EXPECT_TRUE(shown.found) << c.box << ": the text is shown as it stands";
        EXPECT_EQ(shown.format, Qt::PlainText) << c.box;
    }
}

#ifndef _WIN32 // the names hold < and >, which Windows refuses in a file name
class PlainTextInWindow : public ::testing::Test {
  protected:
    test::TempDir programDir;
    QtPrompts prompts;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;

    void SetUp() override {
        test::writeBytes(programDir / "exepath.set", "x");
        session = std::make_unique<Session>(programDir.str(), programDir.str());
        window = std::make_unique<MainWindow>(*session, prompts);
        window->setProgramEnd([] {});
    }
    void TearDown() override {
        window.reset();
        session.reset();
    }
    void click(const char* button) {
        auto* w = window->findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(w, nullptr) << button;
        QTest::mouseClick(w, Qt::LeftButton);
    }
};

TEST_F(PlainTextInWindow, DeleteQuestionShowsThePresetNameAsItStands) {
    test::TempDir game;
    const std::string name = kMarkup.toStdString();
    test::writeBytes(programDir / name, "x");
    // Three quoted lines ending in CR LF except the last. The third names the program folder,
    // where the preset with the markup name was just written.
    test::writeBytes(programDir / "other.set",
                     "\"0\"\r\n\"" + game.str() + "/\"\r\n\"" + programDir.str() + "\"");
    window->load();
    window->show();
    auto* list = window->findChild<FileList*>(QStringLiteral("File1"));
    const int row = list->row(kMarkup);
    ASSERT_GE(row, 0);
    // Item views take mouse events on their viewport, so the click goes there, at the middle of
    // the row. The window has to be shown first for the row to have its place.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
    Shown shown;
    // labelShowing compares the whole text, so the question's wording and the full path must match
    // to the character.
    recordLabel(shown, "Delete file? (" + QString::fromStdString(programDir / name) + ")");
    click("Command6");
    EXPECT_TRUE(shown.found);
    EXPECT_EQ(shown.format, Qt::PlainText);
    EXPECT_TRUE(test::exists(programDir / name)) << "Escape answers No";
}

TEST_F(PlainTextInWindow, ModScanMessageShowsTheFolderNameAsItStands) {
    test::TempDir games;
    // Drawn as markup, this name would read like a message of its own, "0 folders found" and a
    // line break, in place of the real count.
    const std::string game = games / "<b>0 folders found<br>in C:\\ ";
    // writeBytes creates the folders on the way, so the game folder holds exactly one folder,
    // mymod, and the message must say 1.
    test::writeBytes(game + "/mymod/a.pk4", "x");
    test::writeBytes(programDir / "other.set", "\"0\"\r\n\"" + game + "/\"\r\n\"\"");
    window->load();
    window->show();
    Shown shown;
    // The slash before " directory" is the one that closes the folder in other.set, shown as it
    // was stored.
    recordLabel(shown, QString::fromStdString("1 folders found in " + game + "/ directory"));
    click("Command13");
    EXPECT_TRUE(shown.found);
    EXPECT_EQ(shown.format, Qt::PlainText);
}
#endif

} // namespace
} // namespace morvane
