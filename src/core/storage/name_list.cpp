#include "storage/name_list.h"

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
    bytes_.append(name);
    ends_.push_back(bytes_.size());
}

void NameList::clear() {
    bytes_.clear();
    ends_.clear();
}

std::size_t NameList::find(std::string_view name) const {
    for (std::size_t i = 0; i < size(); ++i)
        if ((*this)[i] == name) return i;
    return size();
}

} // namespace morvane
