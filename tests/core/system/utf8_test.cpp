// The one UTF-8 check, which the desktop entries and the text conversion
// share, and where a read cut a character, for the console companion.
#include "system/utf8.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace morvane {
namespace {

struct Sequence {
    const char* name;
    std::string bytes;
    std::size_t length; // of the sequence at the start, 0 for none
    char32_t cp;
    friend void PrintTo(const Sequence& s, std::ostream* out) { *out << s.name; }
};

class Utf8Sequence : public testing::TestWithParam<Sequence> {};

TEST_P(Utf8Sequence, LengthAndCodePoint) {
    const Sequence& s = GetParam();
    char32_t cp = 0xFFFFFFFF;
    EXPECT_EQ(
        utf8Sequence(reinterpret_cast<const unsigned char*>(s.bytes.data()), s.bytes.size(), cp),
        s.length);
    if (s.length > 0) {
        EXPECT_EQ(cp, s.cp);
    }
    // All of it is valid text only when the sequence is the whole of it.
    EXPECT_EQ(isUtf8(s.bytes), s.length == s.bytes.size() && s.length > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Sequence,
    testing::Values(Sequence{"Ascii", "a", 1, U'a'}, Sequence{"TwoBytes", "\xc3\xa9", 2, U'\u00e9'},
                    Sequence{"ThreeBytes", "\xe2\x82\xac", 3, U'\u20ac'},
                    Sequence{"FourBytes", "\xf0\x9f\x98\x80", 4, U'\U0001F600'},
                    Sequence{"LastCodePoint", "\xf4\x8f\xbf\xbf", 4, U'\U0010FFFF'},
                    Sequence{"ValidThenInvalid", "\xc3\xa9\xff", 2, U'\u00e9'},
                    Sequence{"OverlongTwo", "\xc0\xaf", 0, 0},
                    Sequence{"OverlongThree", "\xe0\x80\xaf", 0, 0},
                    Sequence{"OverlongFour", "\xf0\x80\x80\xaf", 0, 0},
                    Sequence{"Surrogate", "\xed\xa0\x80", 0, 0},
                    Sequence{"PastTheLastCodePoint", "\xf4\x90\x80\x80", 0, 0},
                    Sequence{"StrayContinuation", "\x80", 0, 0}, Sequence{"Cut", "\xe2\x82", 0, 0},
                    Sequence{"ContinuationMissing", "\xc3z", 0, 0},
                    Sequence{"NoLeadByte", "\xff", 0, 0}),
    [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

// The console companion's reads end anywhere: a character cut by a read's
// end waits for the next, anything else goes on at once.
struct ReadEnd {
    const char* name;
    std::string bytes;
    std::size_t whole;
    friend void PrintTo(const ReadEnd& r, std::ostream* out) { *out << r.name; }
};

class WholeUtf8Length : public testing::TestWithParam<ReadEnd> {};

TEST_P(WholeUtf8Length, EndsBeforeACutCharacterOnly) {
    EXPECT_EQ(wholeUtf8Length(GetParam().bytes), GetParam().whole);
}

INSTANTIATE_TEST_SUITE_P(Reads, WholeUtf8Length,
                         testing::Values(ReadEnd{"Empty", "", 0}, ReadEnd{"Ascii", "ab", 2},
                                         ReadEnd{"WholeTwo", "a\xc3\xa9", 3},
                                         ReadEnd{"CutTwo", "a\xc3", 1},
                                         ReadEnd{"WholeThree", "a\xe2\x82\xac", 4},
                                         ReadEnd{"ThreeCutAfterOne", "a\xe2", 1},
                                         ReadEnd{"ThreeCutAfterTwo", "a\xe2\x82", 1},
                                         ReadEnd{"WholeFour", "a\xf0\x9f\x98\x80", 5},
                                         ReadEnd{"FourCutAfterThree", "a\xf0\x9f\x98", 1},
                                         ReadEnd{"NothingWholeYet", "\xf0\x9f", 0},
                                         ReadEnd{"StrayContinuationsPass", "a\x80\x80\x80", 4}),
                         [](const testing::TestParamInfo<ReadEnd>& info) {
                             return std::string(info.param.name);
                         });

TEST(Utf8, EmptyTextIsValidAndHoldsNoSequence) {
    char32_t cp = 0;
    EXPECT_TRUE(isUtf8(""));
    EXPECT_EQ(utf8Sequence(nullptr, 0, cp), 0u);
    EXPECT_TRUE(isUtf8("plain \xc3\xa9 \xf0\x9f\x98\x80 text"));
    EXPECT_FALSE(isUtf8("plain \xc3\xa9 \xc0\xaf text"));
}

} // namespace
} // namespace morvane
