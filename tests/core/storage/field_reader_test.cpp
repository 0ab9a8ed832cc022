/*
 * Checks that text split by FieldReader and text built by quotedLines and appendQuotedLine agree
 * on one format of quoted or bare fields. Reading tests go through a helper that drains a reader
 * into a vector, so each expectation is a plain list compare.
 */
#include "storage/field_reader.h"

#include "storage/quoted_lines.h"

#include <gtest/gtest.h>
#include <vector>

namespace morvane {
namespace {

std::vector<std::string> fields(const std::string& text) {
    FieldReader reader(text);
    std::vector<std::string> out;
    // An empty field is still an engaged optional, so "" is collected and only nullopt ends the
    // loop.
    while (auto f = reader.next())
        out.push_back(*f);
    return out;
}

using V = std::vector<std::string>;

// A comma promises another field while a line end does not: "a,\r\nb" gives a, "" and b, but blank
// lines add nothing.
TEST(FieldReader, Rules) {
    const struct {
        const char* what;
        std::string text;
        V expected;
    } cases[] = {
        {"quoted lines", "\"a\"\r\n\"b\"", V{"a", "b"}},
        {"comma and blanks inside quotes stay", "\" x, y \"", V{" x, y "}},
        {"unquoted comma splits", "\"a\",\"b\"\r\nc, d", V{"a", "b", "c", "d"}},
        {"blanks before a field are skipped", "   \"a\"\r\n \t b", V{"a", "b"}},
        {"unquoted field loses trailing blanks", "ab  \r\n", V{"ab"}},
        {"empty quoted field", "\"\"\r\n\"x\"", V{"", "x"}},
        {"empty fields between commas", "a,,b", V{"a", "", "b"}},
        {"a comma at the line end owes an empty field", "a,\r\nb", V{"a", "", "b"}},
        {"a comma at the very end owes an empty last field", "\"a\",", V{"a", ""}},
        {"blank lines give no field", "\"a\"\r\n\r\n\r\n\"b\"\r\n", V{"a", "b"}},
        {"a quote in a value cuts it there", "\"ab\"cd\"\r\n\"e\"", V{"ab", "e"}},
        {"a quote never closed runs to the end", "\"ab\r\ncd", V{"ab\r\ncd"}},
        {"LF alone ends a line", "\"a\"\n\"b\"", V{"a", "b"}},
        {"CR alone ends a line", "\"a\"\r\"b\"", V{"a", "b"}},
        {"empty text", "", V{}},
        {"NUL bytes are ordinary", std::string("\"a\0b\"", 5), V{std::string("a\0b", 3)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fields(c.text), c.expected) << c.what;
}

TEST(FieldReader, EndOfTextStaysTheEnd) {
    FieldReader reader("\"only\"");
    EXPECT_EQ(reader.next(), "only");
    EXPECT_EQ(reader.next(), std::nullopt);
    // Asking again past the end must give nullopt again, not an empty field.
    EXPECT_EQ(reader.next(), std::nullopt);
}

TEST(FieldReader, ValuesWithoutQuotesOrLineEndsRoundTrip) {
    // The trailing backslash must not escape the closing quote, and blanks and commas survive only
    // because every value is quoted.
    const V values{"", " lead", "trail ", "a,b", "  ", "C:\\Games\\Morvane\\", "+exec x.cfg"};
    EXPECT_EQ(fields(quotedLines(values)), values);
}

TEST(QuotedLines, LayoutHasCrLfBetweenLinesAndNoneAfterTheLast) {
    EXPECT_EQ(quotedLines({"1", "", "x y"}), "\"1\"\r\n\"\"\r\n\"x y\"");
    std::string text;
    appendQuotedLine(text, "a");
    // The inner quote is written unescaped, so by the cut rule above this line would read back as
    // just b.
    appendQuotedLine(text, "b\"c");
    EXPECT_EQ(text, "\"a\"\r\n\"b\"c\"");
}

} // namespace
} // namespace morvane
