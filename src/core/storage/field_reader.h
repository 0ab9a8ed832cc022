#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace morvane {

// Reads comma and line separated fields from text, the way the launcher's
// quoted-line files are read back:
// - a field ends at a comma or a line end; blanks (space, tab) before it are skipped;
// - a field that starts with a double quote runs to the next double quote; the
//   quotes are dropped, commas and blanks inside stay;
// - anything between a closing quote and the next comma or line end is dropped,
//   so a value that held a quote reads back cut at that quote;
// - a quote that is never closed runs to the end of the text;
// - an unquoted field loses its trailing blanks;
// - CR LF, a lone LF and a lone CR each end a line;
// - a blank line yields no field; an empty field arises only between commas,
//   after a comma at a line end, or from "".
class FieldReader {
  public:
    explicit FieldReader(std::string text) : text_(std::move(text)) {}

    // The next field, or nothing at the end of the text (the end-of-file error).
    // After the end every further read gives nothing.
    std::optional<std::string> next();

    // True once a field ran to the end of the text inside an open quote: the
    // file was cut off in the middle of that value.
    bool endedInsideQuote() const { return unclosed_; }

  private:
    bool atLineEnd() const;
    void skipLineEnd();

    std::string text_;
    std::size_t pos_ = 0;
    bool afterComma_ = false;
    bool unclosed_ = false;
};

} // namespace morvane
