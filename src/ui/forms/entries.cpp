/*
 * Puts a NameListModel behind a combo box and passes new entries straight to it. usePlainEntries
 * must run on a box before setEntries or appendEntry, which look that model up again on each call.
 */
#include "forms/entries.h"

#include "forms/name_list_model.h"

#include <QComboBox>

namespace morvane {

namespace {

NameListModel* entriesOf(QComboBox* box) {
    auto* model = qobject_cast<NameListModel*>(box->model());
    Q_ASSERT(model); // usePlainEntries came first
    return model;
}

} // namespace

void usePlainEntries(QComboBox* box) {
    box->setModel(new NameListModel(box));
}

void setEntries(QComboBox* box, NameList entries) {
    entriesOf(box)->setNames(std::move(entries));
}

void appendEntry(QComboBox* box, std::string_view entry) {
    entriesOf(box)->append(entry);
}

} // namespace morvane
