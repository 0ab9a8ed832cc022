#include "forms/entries.h"

#include "forms/name_list_model.h"

#include <QKeyEvent>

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
    // With a placeholder (never drawn on an editable box) Qt makes no entry
    // current as entries come in: the box's text stays what the player has.
    box->setPlaceholderText(QStringLiteral(" "));
}

void setEntries(QComboBox* box, NameList entries) {
    // Rows out and rows in: the box's text, its cursor, its selection and its
    // undo history stay as they are, and no change of text is told to
    // anyone (an assistive tool included).
    entriesOf(box)->setNames(std::move(entries));
}

void appendEntry(QComboBox* box, std::string_view entry) {
    entriesOf(box)->append(entry);
}

} // namespace morvane
