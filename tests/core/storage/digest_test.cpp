#include "storage/digest.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>

using namespace morvane;

// The digest after an append follows from the one before: the same however
// the bytes are cut, and different for bytes that differ anywhere.
TEST(Digest, SameForEveryCutDifferentForOtherBytes) {
    std::mt19937 random(3);
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text.push_back(static_cast<char>(random()));
    const std::uint64_t whole = digestOf(text);
    for (const std::size_t cut : {0, 1, 7, 8, 31, 32, 33, 64, 500, 999, 1000}) {
        Digest pieces;
        pieces.update(text.substr(0, cut));
        EXPECT_EQ(pieces.value(), digestOf(text.substr(0, cut))) << "a value takes nothing away";
        EXPECT_EQ(pieces.update(text.substr(cut)).value(), whole) << cut;
    }
    Digest byteByByte;
    for (const char c : text)
        byteByByte.update(std::string_view(&c, 1));
    EXPECT_EQ(byteByByte.value(), whole);

    // One bit changed anywhere, a byte more or less, a zero byte appended.
    std::set<std::uint64_t> seen{whole};
    for (std::size_t i = 0; i < text.size(); i += 37) {
        std::string changed = text;
        changed[i] = static_cast<char>(changed[i] ^ 1);
        EXPECT_TRUE(seen.insert(digestOf(changed)).second) << i;
    }
    EXPECT_TRUE(seen.insert(digestOf(text.substr(1))).second);
    EXPECT_TRUE(seen.insert(digestOf(text + std::string(1, '\0'))).second);
    EXPECT_TRUE(seen.insert(digestOf("")).second);
    EXPECT_TRUE(seen.insert(digestOf(std::string(1, '\0'))).second);
}
