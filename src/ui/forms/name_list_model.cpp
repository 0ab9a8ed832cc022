#include "forms/name_list_model.h"

#include "forms/text_conversion.h"

namespace morvane {

NameListModel::NameListModel(QObject* parent) : QAbstractListModel(parent) {}

void NameListModel::setNames(NameList names) {
    // Rows taken out and put in rather than a reset: a combo box blanks its
    // text on a reset and then picks the first row, where rows coming in
    // leave the text the player has.
    if (!names_.empty()) {
        beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
        names_ = NameList();
        endRemoveRows();
    }
    if (names.empty()) return;
    beginInsertRows(QModelIndex(), 0, static_cast<int>(names.size()) - 1);
    names_ = std::move(names);
    endInsertRows();
}

void NameListModel::append(std::string_view name) {
    // Room first: out of memory, the list stays as it was and the views with it.
    names_.reserve(names_.size() + 1, names_.byteSize() + name.size());
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at);
    names_.push_back(name);
    endInsertRows();
}

int NameListModel::row(const QString& text) const {
    // Text the code page cannot spell is no name the list can hold.
    const std::optional<std::string> bytes = localText(text);
    const std::size_t at = bytes ? names_.find(*bytes) : names_.size();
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

QModelIndexList NameListModel::match(const QModelIndex& start, int role, const QVariant& value,
                                     int hits, Qt::MatchFlags flags) const {
    const Qt::MatchFlags kind = flags & Qt::MatchTypeMask;
    const bool exact = (kind == Qt::MatchExactly || kind == Qt::MatchFixedString) &&
                       (flags & Qt::MatchCaseSensitive) && !(flags & Qt::MatchRecursive);
    const bool text = value.metaType() == QMetaType::fromType<QString>();
    if (!exact || !text || (role != Qt::DisplayRole && role != Qt::EditRole) ||
        start.parent().isValid())
        return QAbstractListModel::match(start, role, value, hits, flags);
    const QString wanted = value.toString();
    const std::optional<std::string> local = localText(wanted);
    if (!local) return {};
    const std::string& bytes = *local;
    // Only a text that its bytes give back can be found by them.
    if (fromLocal(bytes) != wanted)
        return QAbstractListModel::match(start, role, value, hits, flags);
    QModelIndexList found;
    const int rows = rowCount();
    const int first = start.isValid() ? start.row() : 0;
    const int last = flags & Qt::MatchWrap ? rows : rows - first;
    for (int k = 0; k < last && (hits < 0 || found.size() < hits); ++k) {
        const int r = (first + k) % rows;
        const std::string_view name = names_[static_cast<std::size_t>(r)];
        // Bytes that look the same may still read differently; the text decides.
        if (name == bytes && fromLocal(name) == wanted) found.push_back(index(r));
    }
    return found;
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
