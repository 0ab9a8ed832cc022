#include "forms/file_list.h"

#include "forms/name_list_model.h"
#include "forms/text_conversion.h"
#include "presets/preset_list.h"
#include "storage/paths.h"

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

bool FileList::setDirectory(const QString& directory) {
    // A folder the code page cannot spell is one the list cannot open.
    const std::optional<std::string> dir = localText(directory);
    auto names = dir ? listPresets(*dir) : std::nullopt;
    if (!names) return false;
    setDirectory(directory, std::move(*names));
    return true;
}

void FileList::setDirectory(const QString& directory, NameList names) {
    directory_ = fromLocal(withoutClosingSeparator(toLocal(directory)));
    names_->setNames(std::move(names));
}

QString FileList::selectedName() const {
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : rows.constFirst().data().toString();
}

void FileList::refresh() {
    auto names = listPresets(toLocal(directory_));
    names_->setNames(names ? std::move(*names) : NameList());
}

int FileList::row(const QString& name) const {
    return names_->row(name);
}

} // namespace morvane
