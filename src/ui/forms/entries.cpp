#include "forms/entries.h"

#include "forms/name_list_model.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace morvane {

namespace {

NameListModel* entriesOf(QComboBox* box) {
    auto* model = qobject_cast<NameListModel*>(box->model());
    Q_ASSERT(model); // usePlainEntries came first
    return model;
}

} // namespace

EntryBox::EntryBox(QWidget* parent) : QComboBox(parent) {}

void EntryBox::wantList() {
    if (wanted_) wanted_();
}

void EntryBox::showPopup() {
    wantList();
    QComboBox::showPopup();
}

void EntryBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        wantList();
        break;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

void EntryBox::wheelEvent(QWheelEvent* event) {
    wantList();
    QComboBox::wheelEvent(event);
}

void usePlainEntries(QComboBox* box) {
    box->setModel(new NameListModel(box));
}

void setEntries(QComboBox* box, NameList entries) {
    // A new model empties the box's text and picks the first entry; the
    // text the player had comes back as it was, where the cursor was.
    QLineEdit* edit = box->lineEdit();
    const QString text = edit ? edit->text() : QString();
    const int cursor = edit ? edit->cursorPosition() : 0;
    const int selected = edit ? edit->selectionStart() : -1;
    const int selectedLength = edit ? edit->selectionLength() : 0;
    entriesOf(box)->setNames(std::move(entries));
    box->setCurrentIndex(-1);
    if (!edit) return;
    if (edit->text() != text) edit->setText(text);
    if (selected < 0)
        edit->setCursorPosition(cursor);
    else if (cursor == selected)
        edit->setSelection(selected + selectedLength, -selectedLength);
    else
        edit->setSelection(selected, selectedLength);
}

void appendEntry(QComboBox* box, std::string_view entry) {
    entriesOf(box)->append(entry);
}

} // namespace morvane
