#include "forms/file_list.h"

#include "forms/name_list_model.h"
#include "forms/text_conversion.h"
#include "presets/preset_list.h"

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

bool FileList::setDirectory(const QString& directory) {
    // A folder the code page cannot spell is one the list cannot open.
    const std::optional<std::string> dir = localText(directory);
    auto names = dir ? listPresets(*dir) : std::nullopt;
    if (!names) return false;
    ownDirectory_ = *dir;
    setNames(std::move(*names));
    return true;
}

void FileList::refresh() {
    auto names = listPresets(ownDirectory_);
    setNames(names ? std::move(*names) : NameList());
}

QString FileList::selectedName() const {
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : rows.constFirst().data().toString();
}

int FileList::row(const QString& name) const {
    return names_->row(name);
}

} // namespace morvane
