/*
 * Keeps names back to back in one buffer, with the end of each in a second array: "ab" and "cde"
 * give "abcde" and ends 2, 5.
 */
#include "system/name_list.h"

#include <stdexcept>

namespace morvane {

NameList::NameList(std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names)
        push_back(name);
}

void NameList::reserve(std::size_t names, std::size_t bytes) {
    ends_.reserve(names);
    bytes_.reserve(bytes);
}

void NameList::push_back(std::string_view name) {
    // Subtracting keeps the check itself from overflowing, and throwing before the append leaves
    // the list unchanged.
    if (name.size() > UINT32_MAX - bytes_.size()) throw std::length_error("name list too long");
    bytes_.append(name);
    ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

std::size_t NameList::find(std::string_view name) const {
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i] == name) return i;
    return size();
}

} // namespace morvane
