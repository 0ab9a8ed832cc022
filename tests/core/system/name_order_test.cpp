// The order names are shown in, and the sort that gives it for a hundred
// thousand of them.
#include "system/name_order.h"

#include "fixtures/name_list_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace morvane {
namespace {

struct Order {
    const char* name;
    std::string first, second; // `first` goes before `second`
    friend void PrintTo(const Order& o, std::ostream* out) { *out << o.name; }
};

class NameOrder : public testing::TestWithParam<Order> {};

TEST_P(NameOrder, FirstGoesBeforeSecond) {
    EXPECT_TRUE(nameLess(GetParam().first, GetParam().second));
    EXPECT_FALSE(nameLess(GetParam().second, GetParam().first));
    EXPECT_FALSE(nameLess(GetParam().first, GetParam().first));
    NameList list{GetParam().second, GetParam().first};
    sortByName(list);
    EXPECT_EQ(list, (std::vector<std::string>{GetParam().first, GetParam().second}));
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameOrder,
    testing::Values(Order{"CaseFoldedFirst", "apple", "Banana"},
                    Order{"UpperBeforeLowerWhenOtherwiseEqual", "ABC", "abc"},
                    Order{"ShorterFirst", "Map", "map2"},
                    Order{"ShorterFirstEvenAgainstCase", "ab", "AB1"},
                    // Folded to lower case, "_" (0x5F) is below every letter.
                    Order{"UnderscoreBeforeLetters", "_x", "Ax"},
                    Order{"DigitsBeforeLetters", "9", "a"},
                    Order{"BytesPastAsciiAfterAscii", "z", "\xc3\xa9"},
                    Order{"BytesPastAsciiByValue", "\xc3\x89", "\xc3\xa9"},
                    Order{"DifferencePastSixteenBytes", "deathmatch 00001a", "Deathmatch 00001B"}),
    [](const testing::TestParamInfo<Order>& info) { return std::string(info.param.name); });

// The fast sort gives exactly the order of the name comparison: case folded
// first, then shorter first, then byte by byte, also for bytes past ASCII.
// Short names, and long ones that differ only past their first 16 bytes, in
// a list as long as a large preset folder.
TEST(NameOrderSort, KeepsTheOrderOfTheComparison) {
    std::mt19937 random(7);
    const std::string letters = "aAbBzZ_ .-09~\x7f\x80\xc3\xa9\xff";
    const auto randomText = [&](int length) {
        std::string text;
        for (int k = 0; k < length; ++k)
            text.push_back(letters[random() % letters.size()]);
        return text;
    };
    const std::string prefixes[] = {"deathmatch 0000", "Deathmatch 00001", "deathmatch 000012", "a",
                                    "A"};
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i)
        names.push_back(randomText(1 + static_cast<int>(random() % 6)));
    for (int i = 0; i < 80000; ++i)
        names.push_back(prefixes[random() % 5] + randomText(static_cast<int>(random() % 4)));
    std::vector<std::string> expected = names;
    std::stable_sort(expected.begin(), expected.end(), nameLess);
    NameList list;
    for (const auto& name : names)
        list.push_back(name);
    sortByName(list);
    EXPECT_EQ(list, expected);
}

TEST(NameOrderSort, EmptyAndSingleListsStayAsTheyAre) {
    NameList none;
    sortByName(none);
    EXPECT_TRUE(none.empty());
    NameList one{"only"};
    sortByName(one);
    EXPECT_EQ(one, std::vector<std::string>{"only"});
}

} // namespace
} // namespace morvane
