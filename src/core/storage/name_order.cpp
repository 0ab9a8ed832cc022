#include "storage/name_order.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace morvane {

bool nameLess(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(asciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(asciiLower(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

namespace {

// The first 16 bytes of a name in ASCII lower case, as two big-endian words
// (zero past its end), so that most comparisons are two integer compares.
// Names whose heads are equal are compared whole.
struct SortKey {
    std::uint64_t head[2];
    std::size_t index;
};

SortKey sortKey(std::string_view name, std::size_t index) {
    SortKey key{{0, 0}, index};
    for (std::size_t i = 0; i < 16; ++i) {
        const auto c = i < name.size() ? static_cast<unsigned char>(asciiLower(name[i])) : 0u;
        key.head[i / 8] = key.head[i / 8] << 8 | c;
    }
    return key;
}

} // namespace

void sortByName(NameList& names) {
    std::vector<SortKey> keys;
    keys.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        keys.push_back(sortKey(names[i], i));
    std::sort(keys.begin(), keys.end(), [&names](const SortKey& a, const SortKey& b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        return nameLess(names[a.index], names[b.index]);
    });
    NameList sorted;
    sorted.reserve(names.size(), names.byteSize());
    for (const SortKey& key : keys)
        sorted.push_back(names[key.index]);
    names = std::move(sorted);
}

} // namespace morvane
