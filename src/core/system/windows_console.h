#pragma once

// What the launcher and its console companion share about a Windows console.
#ifdef _WIN32

#include <cstddef>
#include <windows.h>

namespace morvane {

// The console companion sets it to kOutputUtf8 when it relays to a console:
// what the launcher writes to its pipes is then UTF-8.
inline constexpr wchar_t kOutputVariable[] = L"MORVANE_LAUNCHER_OUTPUT";
inline constexpr wchar_t kOutputUtf8[] = L"utf-8";

inline bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Characters onto a console, in parts: a console refuses too large a write.
inline void writeConsoleChars(HANDLE console, const wchar_t* text, std::size_t size) {
    while (size > 0) {
        const auto part = static_cast<DWORD>(size < 8192 ? size : 8192);
        DWORD written = 0;
        if (!WriteConsoleW(console, text, part, &written, nullptr) || written == 0) return;
        text += written;
        size -= written;
    }
}

} // namespace morvane

#endif
