#include "forms/entries.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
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
    QComboBox box;
    box.setEditable(true);
    usePlainEntries(&box);
    setEntries(&box, NameList{"alpha", "b\xc3\xa9ta", "\xff raw", "delta"});
    EXPECT_EQ(itemsOf(box),
              (QStringList{"alpha", "b\u00e9ta", QString(QChar(0xDCFF)) + " raw", "delta"}));
    box.setCurrentIndex(-1);
    box.show();
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.currentText(), "alpha");
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.lineEdit()->text(), "b\u00e9ta");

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
