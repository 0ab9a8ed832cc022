// The real message and input boxes, answered the way a user would.
#include "app/prompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

// Runs `answer` on the modal box as soon as it is up.
void whenModal(std::function<void(QWidget*)> answer) {
    // The prompts block until their box is closed, so a test arms the answer with this first and
    // calls the prompt after it; the timer then fires inside the box's own event loop. While no
    // modal box is up, a tick does nothing and the next one looks again.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the answer runs, so that a later tick cannot answer a second box. The
            // deletion has to wait for the event loop, because this lambda, and the answer it
            // holds, belong to the timer's connection.
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

TEST(QtPrompts, QuestionHasYesAndNoWithYesTheDefaultAndNoIcon) {
    QtPrompts prompts;
    QString title, text;
    // Starts as an icon the box must not have, so the check for NoIcon passes only if the box was
    // really looked at.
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

    // The answer No is clicked directly, since the Return key would give the default, Yes.
    whenModal([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click(); });
    EXPECT_FALSE(prompts.question(nullptr, "Quit?", "Morvane Launcher"));
}

TEST(QtPrompts, MessageIconsAndInputAnswers) {
    QtPrompts prompts;
    // Starts unlike the expected Critical, for the same reason as in the question test.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        icon = box->icon();
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    });
    prompts.message(nullptr, "Error!", "Error!", MessageIcon::Stop);
    EXPECT_EQ(icon, QMessageBox::Critical);

    QString prefilled;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // Read before the new text overwrites it, so this is the answer the prompt itself put in.
        prefilled = dialog->textValue();
        dialog->setTextValue("typed");
        dialog->accept();
    });
    EXPECT_EQ(prompts.input(nullptr, "Set preset directory!", "Set directory", "/old"), "typed");
    EXPECT_EQ(prefilled, "/old");

    // The box holds text when it is cancelled, so an empty result shows that the pre-filled answer
    // is not handed back.
    whenModal([](QWidget* w) { qobject_cast<QInputDialog*>(w)->reject(); });
    EXPECT_EQ(prompts.input(nullptr, "p", "t", "pre-filled"), "") << "Cancel gives an empty answer";
}

} // namespace
} // namespace morvane
