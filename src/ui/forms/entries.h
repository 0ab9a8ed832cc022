#pragma once

#include <QStringList>

class QComboBox;

namespace morvane {

// Gives an editable combo box a plain list of strings as its model, which
// takes a hundred thousand favourites or mods without a row object each, and
// replaces all its entries at once.
void usePlainEntries(QComboBox* box);
void setEntries(QComboBox* box, const QStringList& entries);

} // namespace morvane
