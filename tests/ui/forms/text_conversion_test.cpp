// The one place where text crosses between Qt and core.
#include "forms/text_conversion.h"

#include <QString>
#include <gtest/gtest.h>
#include <random>

namespace morvane {
namespace {

TEST(TextConversion, TextReadsAsItsCharacters) {
    EXPECT_EQ(fromLocal("C:\\Games\\Morvane\\ +set"), QStringLiteral("C:\\Games\\Morvane\\ +set"));
    EXPECT_EQ(fromLocal("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae"),
              QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae"));
    EXPECT_EQ(toLocal(QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x8e\xae")),
              "caf\xc3\xa9 \xf0\x9f\x8e\xae");
    EXPECT_EQ(fromLocal(std::string("a\0b", 3)).size(), 3);
}

// Paths from Qt's dialogs and directory classes come with "/"; the boxes and
// files get the platform's separator, and only that changes.
TEST(TextConversion, PathsFromQtTakeThePlatformSeparator) {
    const struct {
        const char* from;
        char separator;
        const char* to;
    } cases[] = {
        {"C:/Games/Morvane/morvane.exe", '\\', "C:\\Games\\Morvane\\morvane.exe"},
        {"C:/", '\\', "C:\\"},
        {"//server/share/dir", '\\', "\\\\server\\share\\dir"},
        {"C:\\already\\native", '\\', "C:\\already\\native"},
        {"/home/player/Morvane/morvane", '/', "/home/player/Morvane/morvane"},
        {"/games/back\\slash name", '/', "/games/back\\slash name"}, // a name on POSIX
        {"", '\\', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withSeparators(QString::fromLatin1(c.from), QLatin1Char(c.separator)),
                  QString::fromLatin1(c.to))
            << c.from;
#ifdef _WIN32
    EXPECT_EQ(nativePath(QStringLiteral("C:/Games/morvane.exe")),
              QStringLiteral("C:\\Games\\morvane.exe"));
#else
    EXPECT_EQ(nativePath(QStringLiteral("/games/a\\b")), QStringLiteral("/games/a\\b"));
#endif
}

#ifndef _WIN32
TEST(TextConversion, AnyBytesComeBackUnchanged) {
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
    EXPECT_EQ(shown.size(), 8);
    EXPECT_NE(fromLocal("a\xe9"), fromLocal("a\xe8")) << "two such names stay two";
}
#endif

} // namespace
} // namespace morvane
