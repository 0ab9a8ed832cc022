/*
 * Checks and measures UTF-8 one sequence at a time: isUtf8 steps through a text by the lengths
 * utf8Sequence returns, while wholeUtf8Length looks only at the last few bytes to find a cut
 * character.
 */
#include "system/utf8.h"

namespace morvane {

std::size_t utf8Sequence(const unsigned char* p, std::size_t n, char32_t& cp) {
    if (n == 0) return 0;
    const unsigned c = p[0];
    // C0 and C1 could only begin overlong forms, and F5 upwards only code points past U+10FFFF.
    const std::size_t len = c < 0x80                 ? 1
                            : c >= 0xC2 && c <= 0xDF ? 2
                            : c >= 0xE0 && c <= 0xEF ? 3
                            : c >= 0xF0 && c <= 0xF4 ? 4
                                                     : 0;
    if (len == 0 || len > n) return 0;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82 AC
    // starts as 2 and grows to 0x82, then 0x20AC.
    cp = len == 1 ? c : c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool isUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8Sequence(p + i, text.size() - i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::size_t wholeUtf8Length(std::string_view bytes) {
    const std::size_t size = bytes.size();
    std::size_t start = size;
    for (int back = 0; back < 3 && start > 0; ++back) {
        const auto c = static_cast<unsigned char>(bytes[start - 1]);
        if ((c & 0xC0) != 0x80) {
            const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            // For "a" E2 82 the lead at index 1 needs 3 bytes and has 2, so the result is 1.
            return size - (start - 1) >= length ? size : start - 1;
        }
        --start;
    }
    return size;
}

} // namespace morvane
