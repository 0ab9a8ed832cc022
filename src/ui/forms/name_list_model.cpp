#include "forms/name_list_model.h"

#include "forms/text_conversion.h"

namespace morvane {

NameListModel::NameListModel(QObject* parent) : QAbstractListModel(parent) {}

void NameListModel::setNames(NameList names) {
    beginResetModel();
    names_ = std::move(names);
    endResetModel();
}

void NameListModel::append(std::string_view name) {
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at);
    names_.push_back(name);
    endInsertRows();
}

int NameListModel::row(const QString& text) const {
    const std::size_t at = names_.find(toLocal(text));
    return at == names_.size() ? -1 : static_cast<int>(at);
}

QString NameListModel::text(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    return fromLocal(names_[static_cast<std::size_t>(row)]);
}

int NameListModel::rowCount(const QModelIndex& parent) const {
    // A view holds rows by int; a list never gets near that many names.
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
    // A combo box asks for the edit role when it is editable.
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (!index.isValid() || index.column() != 0) return {};
    return text(index.row());
}

bool NameListModel::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count < 0 || row > rowCount() - count) return false;
    if (count == 0) return true;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    NameList kept;
    if (count < rowCount()) {
        kept.reserve(names_.size() - static_cast<std::size_t>(count), names_.byteSize());
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (i < static_cast<std::size_t>(row) || i >= static_cast<std::size_t>(row + count))
                kept.push_back(names_[i]);
    }
    names_ = std::move(kept);
    endRemoveRows();
    return true;
}

} // namespace morvane
