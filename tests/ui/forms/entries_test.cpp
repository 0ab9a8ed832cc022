#include "forms/entries.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

QStringList itemsOf(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out.push_back(box.itemText(i));
    return out;
}

} // namespace

// The boxes' entries as a player meets them: shown as text (also bytes that
// are not UTF-8), picked with the arrow keys, added one by one, removed.
TEST(Entries, EditableBoxShowsPicksAddsAndRemovesEntries) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QComboBox& box = *new QComboBox;
    auto* elsewhere = new QLineEdit;
    layout->addWidget(&box);
    layout->addWidget(elsewhere);
    box.setEditable(true);
    usePlainEntries(&box);
    setEntries(&box, NameList{"alpha", "b\xc3\xa9ta", "\xff raw", "delta"});
    EXPECT_EQ(itemsOf(box),
              (QStringList{"alpha", "b\u00e9ta", QString(QChar(0xDCFF)) + " raw", "delta"}));
    box.setCurrentIndex(-1);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.currentText(), "alpha");
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.lineEdit()->text(), "b\u00e9ta");

    // Looking up what was typed: exact and case-sensitive by the bytes,
    // anything else as Qt does it.
    EXPECT_EQ(box.findText("b\u00e9ta"), 1);
    EXPECT_EQ(box.findText(QString(QChar(0xDCFF)) + " raw"), 2);
    EXPECT_EQ(box.findText("ALPHA"), -1);
    EXPECT_EQ(box.findText("alph"), -1);
    EXPECT_EQ(box.findText("ALPHA", Qt::MatchFixedString), 0);
    EXPECT_EQ(box.findText("del", Qt::MatchStartsWith), 3);
    // Typing an entry and leaving the box picks it, as with any list.
    box.setCurrentIndex(-1);
    box.lineEdit()->clear();
    QTest::keyClicks(box.lineEdit(), "delta");
    QTest::keyClick(box.lineEdit(), Qt::Key_Tab);
    ASSERT_TRUE(elsewhere->hasFocus());
    EXPECT_EQ(box.currentIndex(), 3);

    appendEntry(&box, "echo");
    EXPECT_EQ(box.count(), 5);
    EXPECT_EQ(box.itemText(4), "echo");
    box.removeItem(2);
    EXPECT_EQ(itemsOf(box), (QStringList{"alpha", "b\u00e9ta", "delta", "echo"}));
    box.clear();
    EXPECT_EQ(box.count(), 0);
    setEntries(&box, NameList{"again"});
    EXPECT_EQ(itemsOf(box), QStringList{"again"});
}
