#pragma once

#include <cstddef>
#include <string_view>

namespace morvane {

// The length of the valid UTF-8 sequence at p[0..n), with its code point in
// `cp`; 0 when there is none: a stray or cut sequence, an overlong form, a
// surrogate or a code point past U+10FFFF.
std::size_t utf8Sequence(const unsigned char* p, std::size_t n, char32_t& cp);

// True when all of `text` is valid UTF-8.
bool isUtf8(std::string_view text);

// How many of the bytes end whole UTF-8 characters: a character cut by the
// end of a read waits for the rest. Bytes that are no character's pass.
std::size_t wholeUtf8Length(std::string_view bytes);

} // namespace morvane
