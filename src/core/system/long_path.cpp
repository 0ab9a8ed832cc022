/*
 * Passes a path through the system's full-path call and puts the prefix in front only when the
 * result is too long; where that call fails, the plain wide text goes back.
 */
#include "system/long_path.h"

#include "system/program_dir.h"

#ifdef _WIN32

#include <windows.h>

namespace morvane {

std::wstring unlimitedPath(const std::string& path) {
    std::wstring wide = wideText(path);
    if (wide.empty() || wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\")) return wide;
    // The limit holds for the full path, a relative one's working directory
    // included.
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return wide;
    std::wstring full(size, L'\0');
    const DWORD n = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    // On success n leaves out the terminating zero that size counts, so n >= size means the buffer
    // no longer fits.
    if (n == 0 || n >= size) return wide;
    full.resize(n);
    if (full.size() < MAX_PATH) return wide;
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

} // namespace morvane

#endif
