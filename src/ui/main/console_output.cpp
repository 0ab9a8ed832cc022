/*
 * Writes text or encoded bytes to a stdio stream, picking on every call, on Windows, between
 * console characters, UTF-8 and the system's bytes, and flushes what goes through the stream's
 * buffer.
 */
#include "main/console_output.h"

#include "forms/text_conversion.h"
#include "system/windows_console.h"

#include <string>
#ifdef _WIN32
#include <io.h>
#include <wchar.h>
#include <windows.h>
#endif

namespace morvane {

namespace {

#ifdef _WIN32
// The handle behind the stream itself: after AttachConsole the stream was
// reopened on the console while the standard handles stayed unset.
HANDLE handleOf(std::FILE* stream) {
    // A stream with no open file gives a negative descriptor, which has no handle to look up.
    const int descriptor = _fileno(stream);
    return descriptor < 0 ? INVALID_HANDLE_VALUE
                          : reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

bool utf8Asked() {
    wchar_t value[8] = {};
    const DWORD n = GetEnvironmentVariableW(kOutputVariable, value, 8);
    // Unset gives 0 and a value too long gives the size it needs, above 8; either way the buffer
    // holds nothing to compare.
    return n > 0 && n < 8 && _wcsicmp(value, kOutputUtf8) == 0;
}
#endif

} // namespace

void writeConsoleBytes(std::FILE* stream, const std::string& bytes) {
#ifdef _WIN32
    if (isConsole(handleOf(stream)) || utf8Asked()) {
        // Ends in one of the first two branches there, as both repeat this test.
        writeConsoleText(stream, fromLocal(bytes));
        return;
    }
#endif
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

void writeConsoleText(std::FILE* stream, const QString& text) {
#ifdef _WIN32
    const HANDLE handle = handleOf(stream);
    if (isConsole(handle)) {
        // The characters bypass the stream's buffer, so anything still in it must go out first to
        // keep the order.
        std::fflush(stream);
        writeConsoleChars(handle, reinterpret_cast<const wchar_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
        return;
    }
    if (utf8Asked()) {
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
        std::fflush(stream);
        return;
    }
#endif
    const std::string bytes = shownText(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

} // namespace morvane
