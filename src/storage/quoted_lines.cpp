/*
 * Writes values one to a line between quote characters, with a break between lines and none after
 * the last.
 */
#include "storage/quoted_lines.h"

namespace morvane {

void appendQuotedLine(std::string& text, std::string_view value) {
    // Empty text means no line yet; even an empty value leaves its two quotes.
    if (!text.empty()) text.append(kLineBreak);
    text.push_back(kQuote);
    text.append(value);
    text.push_back(kQuote);
}

std::string quotedLines(const std::vector<std::string>& values) {
    std::string text;
    bool first = true;
    for (const auto& value : values) {
        if (!first) text.append(kLineBreak);
        first = false;
        text.push_back(kQuote);
        text.append(value);
        text.push_back(kQuote);
    }
    return text;
}

} // namespace morvane
