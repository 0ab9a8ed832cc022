#include "system/name_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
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

// Eight bytes of a name from some offset on, in ASCII lower case, as one
// big-endian word (zero past the name's end: no name holds a zero byte),
// so that comparing two words compares those bytes as nameLess does.
struct SortKey {
    std::uint64_t head;
    std::uint32_t index;
};

// The ASCII capitals of eight bytes in lower case; other bytes as they are.
std::uint64_t lowerCase8(std::uint64_t w) {
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    const std::uint64_t low7 = w & ~kHigh;
    // A byte's high bit set: above 'Z', and from 'A' on, when it is ASCII.
    const std::uint64_t aboveZ = low7 + 0x2525252525252525u;
    const std::uint64_t fromA = low7 + 0x3f3f3f3f3f3f3f3fu;
    const std::uint64_t capital = (fromA ^ aboveZ) & ~w & kHigh;
    return w | capital >> 2;
}

std::uint64_t headAt(std::string_view name, std::size_t offset) {
    std::uint64_t w = 0;
    if (offset + 8 <= name.size()) {
        std::memcpy(&w, name.data() + offset, 8); // one load
    } else if (offset < name.size()) {
        unsigned char bytes[8] = {};
        std::memcpy(bytes, name.data() + offset, name.size() - offset);
        std::memcpy(&w, bytes, 8);
    }
    // The first byte the most significant.
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return lowerCase8(w); // byte by byte: the same in either order
}

// Below this many, a run is sorted by comparing names; below the next, by
// comparing heads; from there on a byte at a time.
constexpr std::size_t kHeadsFrom = 16;
constexpr std::size_t kRadixFrom = 2048;

// Past the first eight bytes the keys are in another order than the names:
// each name read is a wait on memory unless asked for this many keys ahead
// (its place twice as far). A tenth to a fifth off the sort of 100,000
// preset names here.
constexpr std::size_t kAhead = 8;

void prefetchName(const NameList& names, const SortKey* keys, std::size_t i, std::size_t n) {
    if (i + 2 * kAhead < n) names.prefetchPlace(keys[i + 2 * kAhead].index);
    if (i + kAhead < n) names.prefetchBytes(keys[i + kAhead].index);
}

// Sorts keys by their heads, one byte at a time from the least significant,
// skipping bytes in which all agree.
void radixSort(SortKey* keys, std::size_t n, std::vector<SortKey>& spare) {
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (std::size_t i = 0; i < n; ++i)
        for (int b = 0; b < 8; ++b)
            ++counts[b][keys[i].head >> (8 * b) & 0xff];
    spare.resize(std::max(spare.size(), n));
    SortKey* from = keys;
    SortKey* to = spare.data();
    for (int b = 0; b < 8; ++b) {
        auto& count = counts[b];
        if (count[keys[0].head >> (8 * b) & 0xff] == n) continue; // all alike here
        std::uint32_t at = 0;
        for (std::uint32_t& c : count)
            at += std::exchange(c, at);
        for (std::size_t i = 0; i < n; ++i)
            to[count[from[i].head >> (8 * b) & 0xff]++] = from[i];
        std::swap(from, to);
    }
    if (from != keys) std::copy(from, from + n, keys);
}

// Sorts keys[0, n), whose names agree (case folded) on their first `offset`
// bytes, by the rest of the names.
void sortFrom(SortKey* keys, std::size_t n, std::size_t offset, const NameList& names,
              std::vector<SortKey>& spare) {
    if (n < kHeadsFrom) {
        std::sort(keys, keys + n, [&names](const SortKey& a, const SortKey& b) {
            return nameLess(names[a.index], names[b.index]);
        });
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        prefetchName(names, keys, i, n);
        keys[i].head = headAt(names[keys[i].index], offset);
    }
    if (n < kRadixFrom)
        std::sort(keys, keys + n,
                  [](const SortKey& a, const SortKey& b) { return a.head < b.head; });
    else
        radixSort(keys, n, spare);
    // Names alike in these eight bytes: by the next eight, or, where all of
    // them end within these, by their bytes as they are.
    for (std::size_t run = 0; run < n;) {
        std::size_t last = run + 1;
        bool longer = names[keys[run].index].size() > offset + 8;
        for (; last < n && keys[last].head == keys[run].head; ++last)
            longer = longer || names[keys[last].index].size() > offset + 8;
        if (last - run > 1) {
            if (longer) {
                sortFrom(keys + run, last - run, offset + 8, names, spare);
            } else {
                std::sort(keys + run, keys + last, [&names](const SortKey& a, const SortKey& b) {
                    return names[a.index] < names[b.index];
                });
            }
        }
        run = last;
    }
}

} // namespace

void sortByName(NameList& names) {
    if (names.size() < 2) return;
    std::vector<SortKey> keys(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        keys[i].index = static_cast<std::uint32_t>(i);
    std::vector<SortKey> spare;
    sortFrom(keys.data(), keys.size(), 0, names, spare);
    NameList sorted;
    sorted.reserve(names.size(), names.byteSize());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        prefetchName(names, keys.data(), i, keys.size());
        sorted.push_back(names[keys[i].index]);
    }
    names = std::move(sorted);
}

} // namespace morvane
