#include "forms/entries.h"

#include <QComboBox>
#include <QStringListModel>

namespace morvane {

void usePlainEntries(QComboBox* box) {
    box->setModel(new QStringListModel(box));
}

void setEntries(QComboBox* box, const QStringList& entries) {
    if (auto* plain = qobject_cast<QStringListModel*>(box->model()))
        plain->setStringList(entries);
    else {
        box->clear();
        box->addItems(entries);
    }
}

} // namespace morvane
