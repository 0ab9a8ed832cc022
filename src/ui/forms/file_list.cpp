#include "forms/file_list.h"

#include "forms/name_list_model.h"

namespace morvane {

FileList::FileList(QWidget* parent) : QListView(parent), names_(new NameListModel(this)) {
    setModel(names_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of the same font: laid out once, not one by one.
    setUniformItemSizes(true);
    // A long list is laid out a part at a time, the rest while the window is
    // idle: the first rows show without waiting for the hundred-thousandth.
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
}

void FileList::setNames(NameList names) {
    names_->setNames(std::move(names));
}

QString FileList::selectedName() const {
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : rows.constFirst().data().toString();
}

int FileList::row(const QString& name) const {
    return names_->row(name);
}

} // namespace morvane
