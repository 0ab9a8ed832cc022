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

// 16 bytes of a name from `offset` on, in ASCII lower case, as two
// big-endian words (zero past its end), so that most comparisons are two
// integer compares.
struct SortKey {
    std::uint64_t head[2];
    std::size_t index;
};

void setKey(SortKey& key, std::string_view name, std::size_t offset) {
    key.head[0] = key.head[1] = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::size_t at = offset + i;
        const auto c = at < name.size() ? static_cast<unsigned char>(asciiLower(name[at])) : 0u;
        key.head[i / 8] = key.head[i / 8] << 8 | c;
    }
}

bool sameHead(const SortKey& a, const SortKey& b) {
    return a.head[0] == b.head[0] && a.head[1] == b.head[1];
}

// Sorts keys[begin, end), whose names agree (case folded) on their first
// `offset` bytes, by the 16 bytes from there; names that agree on those too
// are sorted by the next 16, and so on. Zero past a name's end sorts it
// before every longer name it begins, as nameLess does; names that end
// within equal bytes are put in order by nameLess itself.
void sortFrom(std::vector<SortKey>& keys, std::size_t begin, std::size_t end, std::size_t offset,
              const NameList& names) {
    for (std::size_t i = begin; i < end; ++i)
        setKey(keys[i], names[keys[i].index], offset);
    const auto first = keys.begin() + static_cast<std::ptrdiff_t>(begin);
    std::sort(first, keys.begin() + static_cast<std::ptrdiff_t>(end),
              [](const SortKey& a, const SortKey& b) {
                  return a.head[0] != b.head[0] ? a.head[0] < b.head[0] : a.head[1] < b.head[1];
              });
    for (std::size_t run = begin; run < end;) {
        std::size_t last = run + 1;
        bool longer = names[keys[run].index].size() > offset + 16;
        for (; last < end && sameHead(keys[last], keys[run]); ++last)
            longer = longer || names[keys[last].index].size() > offset + 16;
        if (last - run > 1) {
            if (longer)
                sortFrom(keys, run, last, offset + 16, names);
            else
                std::sort(keys.begin() + static_cast<std::ptrdiff_t>(run),
                          keys.begin() + static_cast<std::ptrdiff_t>(last),
                          [&names](const SortKey& a, const SortKey& b) {
                              return nameLess(names[a.index], names[b.index]);
                          });
        }
        run = last;
    }
}

} // namespace

void sortByName(NameList& names) {
    std::vector<SortKey> keys(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        keys[i].index = i;
    sortFrom(keys, 0, keys.size(), 0, names);
    NameList sorted;
    sorted.reserve(names.size(), names.byteSize());
    for (const SortKey& key : keys)
        sorted.push_back(names[key.index]);
    names = std::move(sorted);
}

} // namespace morvane
