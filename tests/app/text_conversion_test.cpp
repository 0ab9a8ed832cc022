// The one place where text crosses between Qt and core.
#include "app/widgets.h"

#include <QString>
#include <gtest/gtest.h>
#include <random>

namespace morvane {
namespace {

TEST(TextConversion, TextReadsAsItsCharacters) {
    EXPECT_EQ(fromLocal("C:\\Games\\Morvane\\ +set"), QStringLiteral("C:\\Games\\Morvane\\ +set"));
    // Characters of two, three and four UTF-8 bytes; the last takes two UTF-16 units in a QString.
    EXPECT_EQ(fromLocal("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae"),
              QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae"));
    EXPECT_EQ(toLocal(QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x8e\xae")),
              "caf\xc3\xa9 \xf0\x9f\x8e\xae");
    // The length is given because a plain literal would end at the NUL; the conversion must go by
    // size.
    EXPECT_EQ(fromLocal(std::string("a\0b", 3)).size(), 3);
}

#ifndef _WIN32
TEST(TextConversion, AnyBytesComeBackUnchanged) {
    // Mostly malformed UTF-8: stray bytes, an overlong form, a surrogate, a value past U+10FFFF
    // and sequences cut short. The byte order mark and U+FFFD are valid, but a decoder could drop
    // the one or confuse the other with its own replacement. The literal before "bom" is split
    // because b would count as a further hex digit.
    std::vector<std::string> cases = {
        "\xff",
        "caf\xe9",
        "\xc3\x28",
        "\xc0\xaf",
        "\xed\xa0\x80",
        "\xf4\x90\x80\x80",
        "\xe2\x82",
        "\xef\xbb\xbf"
        "bom",
        "\xef\xbf\xbd",
        "\xf0\x9f\x8e",
        std::string("\0\x80", 2),
    };
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b)
            cases.push_back({static_cast<char>(a), static_cast<char>(b)});
    // A fixed seed, so each run tries the same 2000 strings, of 0 to 11 bytes.
    std::mt19937 random(5);
    for (int i = 0; i < 2000; ++i) {
        std::string s(random() % 12, '\0');
        for (char& c : s)
            c = static_cast<char>(0x80 | random()); // mostly broken sequences
        cases.push_back(s);
    }
    for (const auto& bytes : cases)
        ASSERT_EQ(toLocal(fromLocal(bytes)), bytes);
}

TEST(TextConversion, BytesThatAreNotUtf8ShowApartFromTheRest) {
    const QString shown = fromLocal("caf\xe9.lpr");
    EXPECT_EQ(shown.left(3), "caf");
    EXPECT_EQ(shown.mid(4), ".lpr");
    // Three characters, one for the stray byte and four for the suffix make 8.
    EXPECT_EQ(shown.size(), 8);
    EXPECT_NE(fromLocal("a\xe9"), fromLocal("a\xe8")) << "two such names stay two";
}
#endif

} // namespace
} // namespace morvane
