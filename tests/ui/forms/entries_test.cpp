#include "forms/entries.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

using namespace morvane;

namespace {

QStringList itemsOf(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out.push_back(box.itemText(i));
    return out;
}

// A name of the system's code page with a character past ASCII, and a byte
// that is no character of it, as bytes and as the box shows them.
struct OddNames {
    std::string accented;
    QString accentedText;
    std::string raw;
    QString rawText;
};

OddNames oddNames() {
#ifdef _WIN32
    if (GetACP() == 1252) return {"b\xe9ta", u"b\u00e9ta"_qs, "\xff raw", u"\u00ff raw"_qs};
    if (GetACP() == 932)
        return {"b\x95\x5cta", u"b\u8868ta"_qs, "\x81 raw", QChar(0xDC81) + u" raw"_qs};
#endif
    return {"b\xc3\xa9ta", u"b\u00e9ta"_qs, "\xff raw", QChar(0xDCFF) + u" raw"_qs};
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
    const OddNames odd = oddNames();
    setEntries(&box, NameList{"alpha", odd.accented, odd.raw, "delta"});
    EXPECT_EQ(itemsOf(box), (QStringList{"alpha", odd.accentedText, odd.rawText, "delta"}));
    box.setCurrentIndex(-1);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.currentText(), "alpha");
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.lineEdit()->text(), odd.accentedText);

    // Looking up what was typed: exact and case-sensitive by the bytes,
    // anything else as Qt does it.
    EXPECT_EQ(box.findText(odd.accentedText), 1);
    EXPECT_EQ(box.findText(odd.rawText), 2);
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
    EXPECT_EQ(itemsOf(box), (QStringList{"alpha", odd.accentedText, "delta", "echo"}));
    box.clear();
    EXPECT_EQ(box.count(), 0);
    setEntries(&box, NameList{"again"});
    EXPECT_EQ(itemsOf(box), QStringList{"again"});
}

// New entries, as a list that comes late brings them, leave what the player
// has in the box: its text, its cursor, its selection either way round.
TEST(Entries, NewEntriesLeaveTheBoxsTextAndCursorAsTheyWere) {
    const struct {
        const char* name;
        int cursor;
        int selectionFrom; // -1: none; else selected from here to the cursor
        NameList before;
    } rows[] = {
        {"cursor inside, empty list", 2, -1, {}},
        {"cursor inside, a list", 2, -1, NameList{"old"}},
        {"selected forwards", 4, 1, {}},
        {"selected backwards", 1, 4, NameList{"old"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QComboBox box;
        box.setEditable(true);
        usePlainEntries(&box);
        setEntries(&box, row.before);
        box.setCurrentIndex(-1);
        QLineEdit& edit = *box.lineEdit();
        edit.setText(QStringLiteral("my mod"));
        edit.setCursorPosition(row.selectionFrom < 0 ? row.cursor : row.selectionFrom);
        if (row.selectionFrom >= 0) edit.cursorForward(true, row.cursor - row.selectionFrom);
        const QString selected = edit.selectedText();
        setEntries(&box, NameList{"alpha", "my mod", "zulu"});
        EXPECT_EQ(itemsOf(box), (QStringList{"alpha", "my mod", "zulu"}));
        EXPECT_EQ(box.currentText(), "my mod");
        EXPECT_EQ(edit.cursorPosition(), row.cursor);
        EXPECT_EQ(edit.selectedText(), selected);
    }
}

// Entries that come while the player types touch nothing of what was typed:
// no change of text is told (a screen reader would read each one out), the
// undo history stays, no entry becomes current.
TEST(Entries, EntriesThatComeLateTellNoChangeOfText) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    EntryBox& box = *new EntryBox;
    layout->addWidget(&box);
    box.setEditable(true);
    usePlainEntries(&box);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    box.setFocus();
    QLineEdit& edit = *box.lineEdit();
    QTest::keyClicks(&edit, QStringLiteral("my mod"));
    ASSERT_EQ(edit.text(), "my mod");
    QSignalSpy text(&edit, &QLineEdit::textChanged);
    QSignalSpy edited(&box, &QComboBox::editTextChanged);
    QSignalSpy current(&box, &QComboBox::currentTextChanged);
    setEntries(&box, NameList{"alpha", "my mod", "zulu"});
    EXPECT_EQ(itemsOf(box), (QStringList{"alpha", "my mod", "zulu"}));
    EXPECT_EQ(text.count(), 0);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(current.count(), 0);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(edit.text(), "my mod");
    EXPECT_TRUE(edit.isUndoAvailable()) << "the typing can still be undone";
    EXPECT_EQ(edit.cursorPosition(), 6);
}

// A box whose list may come late asks for it before the list is read: when
// it drops down, when a key or the wheel steps through it; typing does not.
TEST(Entries, EntryBoxAsksForItsListBeforeItIsRead) {
    const struct {
        const char* name;
        std::function<void(EntryBox&)> act;
        bool wanted;
        const char* textAfter;
    } rows[] = {
        {"dropped down from the keyboard",
         [](EntryBox& b) { QTest::keyClick(&b, Qt::Key_Down, Qt::AltModifier); }, true, ""},
        {"dropped down with the mouse",
         [](EntryBox& b) {
             QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(b.width() - 3, b.height() / 2));
         },
         true, ""},
        {"dropped down through its accessible action",
         [](EntryBox& b) {
             QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&b);
             ASSERT_NE(accessible, nullptr);
             ASSERT_NE(accessible->actionInterface(), nullptr);
             accessible->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
         },
         true, ""},
        {"stepped with a key", [](EntryBox& b) { QTest::keyClick(&b, Qt::Key_Down); }, true,
         "alpha"},
        {"stepped with the wheel",
         [](EntryBox& b) {
             QWheelEvent wheel(QPointF(5, 5), b.mapToGlobal(QPointF(5, 5)), QPoint(),
                               QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                               false);
             QApplication::sendEvent(&b, &wheel);
         },
         true, "alpha"},
        {"typed into", [](EntryBox& b) { QTest::keyClicks(&b, "ab"); }, false, "ab"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new EntryBox;
        layout->addWidget(box);
        box->setEditable(true);
        usePlainEntries(box);
        int asked = 0;
        box->whenListWanted([&] {
            ++asked;
            if (box->count() == 0) setEntries(box, NameList{"alpha", "beta"});
        });
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        row.act(*box);
        box->hidePopup();
        EXPECT_EQ(asked > 0, row.wanted);
        EXPECT_EQ(box->count(), row.wanted ? 2 : 0);
        EXPECT_EQ(box->currentText(), row.textAfter);
    }
}
