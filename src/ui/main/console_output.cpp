#include "main/console_output.h"

#include "forms/text_conversion.h"

#include <algorithm>
#include <string>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace morvane {

void writeConsoleText(std::FILE* stream, const QString& text) {
#ifdef _WIN32
    // The handle behind the stream itself: after AttachConsole the stream
    // was reopened on the console while the standard handles stayed unset.
    const int descriptor = _fileno(stream);
    const auto handle = descriptor < 0 ? INVALID_HANDLE_VALUE
                                       : reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
        for (qsizetype at = 0; at < text.size();) {
            // In parts: a console refuses too large a write.
            const auto part = static_cast<DWORD>(std::min<qsizetype>(text.size() - at, 8192));
            DWORD written = 0;
            if (!WriteConsoleW(handle, wide + at, part, &written, nullptr) || written == 0) break;
            at += written;
        }
        return;
    }
#endif
    const std::string bytes = localText(text).value_or(text.toLocal8Bit().toStdString());
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

} // namespace morvane
