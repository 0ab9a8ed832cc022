/*
 * Cuts text into fields with one position that only moves forward. next() skips blanks and blank
 * lines, reads a quoted or bare value, then consumes the comma or line end behind it. afterComma_
 * tells the following call whether that delimiter was a comma, which is what separates an empty
 * field from a blank line.
 */
#include "storage/field_reader.h"

namespace morvane {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

bool FieldReader::atLineEnd() const {
    return pos_ < text_.size() && (text_[pos_] == '\r' || text_[pos_] == '\n');
}

// Call only when atLineEnd() holds: text_[pos_] is read without a bounds check.
void FieldReader::skipLineEnd() {
    if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
        pos_ += 2;
    else
        ++pos_;
}

std::optional<std::string> FieldReader::next() {
    for (;;) {
        while (pos_ < text_.size() && isBlank(text_[pos_]))
            ++pos_;
        if (pos_ >= text_.size()) {
            // A comma right before the end still owes its empty field.
            if (afterComma_) {
                afterComma_ = false;
                return std::string();
            }
            return std::nullopt;
        }
        if (!atLineEnd()) break;
        skipLineEnd();
        // The text a, then a line end, then b gives a, an empty field and b; without the flag the
        // rest of the first line would pass for blank.
        if (afterComma_) {
            afterComma_ = false;
            return std::string();
        }
        // A blank line: no field, go on with the next line.
    }

    std::string value;
    if (text_[pos_] == '"') {
        const auto close = text_.find('"', pos_ + 1);
        if (close == std::string::npos) {
            value = text_.substr(pos_ + 1);
            pos_ = text_.size();
            afterComma_ = false;
            unclosed_ = true;
            return value;
        }
        value = text_.substr(pos_ + 1, close - pos_ - 1);
        // The search for a delimiter starts past the closing quote, so "x,y"z,w gives x,y and then
        // w.
        pos_ = close + 1;
        while (pos_ < text_.size() && text_[pos_] != ',' && !atLineEnd())
            ++pos_;
    } else {
        const auto start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ',' && !atLineEnd())
            ++pos_;
        auto end = pos_;
        while (end > start && isBlank(text_[end - 1]))
            --end;
        value = text_.substr(start, end - start);
    }

    afterComma_ = false;
    if (pos_ < text_.size()) {
        if (text_[pos_] == ',') {
            ++pos_;
            afterComma_ = true;
        } else {
            skipLineEnd();
        }
    }
    return value;
}

} // namespace morvane
