#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

inline constexpr char kQuote = '"';
inline constexpr std::string_view kLineBreak = "\r\n";

// True when the value reads back whole from a quoted line: nothing inside it
// is escaped, so a double quote in it would end it early.
bool fitsQuotedLine(std::string_view value);

// Appends one quoted line: the first line replaces nothing before it, every
// later one is preceded by CR LF. Nothing inside the value is escaped.
void appendQuotedLine(std::string& text, std::string_view value);

// The values as quoted-line text: CR LF between lines, none after the last.
std::string quotedLines(const std::vector<std::string>& values);

} // namespace morvane
