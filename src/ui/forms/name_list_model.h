#pragma once

#include "system/name_list.h"

#include <QAbstractListModel>

namespace morvane {

// A list model over names in the system's bytes, converted to text only for
// the rows a view asks for: a hundred thousand names cost their bytes and no
// string or row object each. Views show it; only the owner changes it.
class NameListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    explicit NameListModel(QObject* parent = nullptr);

    void setNames(NameList names);
    void append(std::string_view name);
    // The row of the first name equal to `text`, or -1.
    int row(const QString& text) const;
    QString text(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // An exact match is looked for in the bytes, without text for every row:
    // a combo box looks up what was typed each time it loses the focus.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                Qt::MatchWrap)) const override;
    // What QComboBox::clear and removeItem use.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

  private:
    NameList names_;
};

} // namespace morvane
