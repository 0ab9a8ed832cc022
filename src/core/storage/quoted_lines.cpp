/*
 * Joins values into quoted lines through one appender, which leaves the check for inner quotes to
 * its caller.
 */
#include "storage/quoted_lines.h"

namespace morvane {

bool fitsQuotedLine(std::string_view value) {
    return value.find(kQuote) == std::string_view::npos;
}

void appendQuotedLine(std::string& text, std::string_view value) {
    // Even an empty first value leaves two quotes, so the next line gets its break.
    if (!text.empty()) text.append(kLineBreak);
    text.push_back(kQuote);
    text.append(value);
    text.push_back(kQuote);
}

std::string quotedLines(const std::vector<std::string>& values) {
    std::string text;
    for (const auto& value : values)
        appendQuotedLine(text, value);
    return text;
}

} // namespace morvane
