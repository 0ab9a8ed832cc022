#pragma once

// Shared by the fuzz targets: a check that stops the run with the reason, and
// a way to cut one input into several values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace morvane::fuzz {

inline std::string asText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The input cut at every LF.
inline std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const auto lf = text.find('\n', start);
        out.emplace_back(text.substr(start, lf == std::string_view::npos ? lf : lf - start));
        if (lf == std::string_view::npos) return out;
        start = lf + 1;
    }
}

// The value without double quotes and line ends: what a quoted-line file can
// carry unchanged.
inline std::string plainValue(std::string_view value) {
    std::string out;
    for (const char c : value)
        if (c != '"' && c != '\r' && c != '\n') out.push_back(c);
    return out;
}

} // namespace morvane::fuzz
