// The one place where text crosses between Qt and core.
#include "forms/text_conversion.h"

#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#ifdef _WIN32
#include <windows.h>
#endif

namespace morvane {
namespace {

// The system's code page: UTF-8 off Windows.
unsigned codePage() {
#ifdef _WIN32
    return GetACP();
#else
    return 65001;
#endif
}

// Text and its bytes in the code page the test runs in.
struct Spelled {
    unsigned codePage;
    const char* bytes;
    const char16_t* text;
};

#ifdef _WIN32
// The test command runs these in 1252 and again in 932: a run in another
// code page than the one asked for would prove nothing.
TEST(TextConversion, RunsInTheCodePageAskedFor) {
    const char* expected = std::getenv("MORVANE_EXPECT_CODE_PAGE");
    if (!expected) GTEST_SKIP() << "no code page asked for (MORVANE_EXPECT_CODE_PAGE)";
    EXPECT_EQ(std::to_string(codePage()), expected);
}
#endif

TEST(TextConversion, TextReadsAsItsCharacters) {
    EXPECT_EQ(fromLocal("C:\\Games\\Morvane\\ +set"), QStringLiteral("C:\\Games\\Morvane\\ +set"));
    EXPECT_EQ(fromLocal(std::string("a\0b", 3)).size(), 3);
    const Spelled cases[] = {
        {65001, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae", u"caf\u00e9 \u20ac \U0001F3AE"},
        {65001, "\xc5\x81\xc3\xb3\x64\xc5\xba", u"\u0141\u00f3d\u017a"},
        {1252, "caf\xe9 \x80", u"caf\u00e9 \u20ac"},
        // The second byte of each is a backslash.
        {932, "\x95\x5c\x8e\xa6 \x83\x5c\x83\x74\x83\x67", u"\u8868\u793a \u30bd\u30d5\u30c8"},
        // A byte that is no character stands apart; the characters beside it read as themselves.
        {65001, "\xff \xc3\xa9", u"\xdcff \u00e9"},
        {932, "\x81 \x95\x5c", u"\xdc81 \u8868"},
    };
    int tried = 0;
    for (const auto& c : cases) {
        if (c.codePage != codePage()) continue;
        ++tried;
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(fromLocal(c.bytes), text) << c.bytes;
        EXPECT_EQ(toLocal(text), c.bytes) << c.bytes;
    }
    if (codePage() == 65001 || codePage() == 1252 || codePage() == 932) {
        EXPECT_GT(tried, 0);
    }
}

// A look-alike would name another file ("Łódź" as "Lódz" in 1252, "¥" as a
// backslash in 932): text the code page cannot spell has no bytes.
TEST(TextConversion, TextTheCodePageCannotSpellHasNoBytes) {
    const struct {
        unsigned codePage;
        const char16_t* text;
    } refused[] = {
        {1252, u"\u0141\u00f3d\u017a"},
        {1252, u"\u0436.lpr"},
        {1252, u"\u8868"},
        {932, u"\u0141\u00f3d\u017a"},
        {932, u"\u00a5"},
        {932, u"caf\u00e9"},
        // A lone surrogate that stands for no byte has no bytes anywhere.
        {0, u"a\xd800\x62"},
        {0, u"\xdc41"},
    };
    int tried = 0;
    for (const auto& c : refused) {
        if (c.codePage != 0 && c.codePage != codePage()) continue;
        ++tried;
        const QString text = QString::fromUtf16(c.text);
        EXPECT_FALSE(localText(text)) << text.toStdString();
        EXPECT_THROW(toLocal(text), FileError) << text.toStdString();
    }
    EXPECT_GE(tried, 2);
    // What the code page does spell still converts around them.
    EXPECT_EQ(localText(QStringLiteral("Morvane")), "Morvane");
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

// In every code page: bytes that are no character of it (a lone lead byte
// in 932, broken UTF-8) come back as they were, and so do all that are.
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
    // Long texts, read in parts: characters of every kind across the parts' ends.
    for (int i = 0; i < 20; ++i) {
        std::string s(9000 + i, '\0');
        for (char& c : s)
            c = static_cast<char>(random() % 4 == 0 ? random() : 0x40 + random() % 0xC0);
        cases.push_back(s);
    }
    for (const auto& bytes : cases)
        ASSERT_EQ(toLocal(fromLocal(bytes)), bytes);
}

#ifndef _WIN32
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
