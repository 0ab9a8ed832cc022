#pragma once

#include "system/name_list.h"

#include <string_view>

class QComboBox;

namespace morvane {

// Gives an editable combo box a model over names as read, which takes a
// hundred thousand favourites or mods without a string or row object each,
// and replaces all its entries at once.
void usePlainEntries(QComboBox* box);
void setEntries(QComboBox* box, NameList entries);
// One more entry at the end.
void appendEntry(QComboBox* box, std::string_view entry);

} // namespace morvane
