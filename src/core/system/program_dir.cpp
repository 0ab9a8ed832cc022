#include "system/program_dir.h"

#include "system/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace morvane {

#ifdef _WIN32

std::optional<std::string> codePageText(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    const int length = static_cast<int>(wide.size());
    const bool utf8 = GetACP() == CP_UTF8;
    // UTF-8 spells everything but a lone surrogate, and takes no "used a
    // default character" flag.
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL lossy = FALSE;
    BOOL* lossyFlag = utf8 ? nullptr : &lossy;
    const int size =
        WideCharToMultiByte(CP_ACP, flags, wide.data(), length, nullptr, 0, nullptr, lossyFlag);
    if (size <= 0 || lossy) return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_ACP, flags, wide.data(), length, out.data(), size, nullptr,
                            lossyFlag) != size ||
        lossy)
        return std::nullopt;
    return out;
}

std::wstring wideText(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int length = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, out.data(), size);
    return out;
}

std::optional<std::string> codePagePath(const std::wstring& path) {
    if (auto bytes = codePageText(path)) return bytes;
    // A name the code page cannot spell may still have a short (8.3) name.
    const DWORD shortSize = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (shortSize == 0) return std::nullopt;
    std::wstring shortName(shortSize, L'\0');
    const DWORD n = GetShortPathNameW(path.c_str(), shortName.data(), shortSize);
    if (n == 0 || n >= shortSize) return std::nullopt;
    shortName.resize(n);
    return codePageText(shortName);
}

namespace {

std::optional<std::wstring> modulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return std::nullopt;
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        // Cut off: the longest path Windows has is 32767 characters.
        if (path.size() > 32768) return std::nullopt;
        path.resize(path.size() * 2);
    }
}

} // namespace

std::optional<std::string> programPath() {
    const auto path = modulePath();
    return path ? codePagePath(*path) : std::nullopt;
}

std::optional<std::string> programDirectory() {
    const auto module = modulePath();
    if (!module) return std::nullopt;
    const std::wstring& path = *module;
    const auto cut = path.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return std::nullopt;
    return codePagePath(path.substr(0, cut));
}

#else

std::optional<std::string> programPath() {
    // The link names the file the kernel started, whatever the working
    // directory or argv[0] say; its bytes are the name as stored.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) return std::nullopt;
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            break;
        }
        if (path.size() >= (1u << 20)) return std::nullopt;
        path.resize(path.size() * 2);
    }
    if (path.empty() || path.front() != kSeparator) return std::nullopt;
    // A program file replaced since it started (an upgrade) is named with
    // this mark; the file now at that place is the one to name.
    constexpr std::string_view kGone = " (deleted)";
    if (path.ends_with(kGone) && ::access(path.c_str(), F_OK) != 0) {
        path.erase(path.size() - kGone.size());
        if (::access(path.c_str(), F_OK) != 0) return std::nullopt;
    }
    return path;
}

std::optional<std::string> programDirectory() {
    const auto found = programPath();
    if (!found) return std::nullopt;
    const std::string& path = *found;
    // The program's own name goes. A program in the root keeps an empty
    // folder, to which joinPath adds the root's separator again.
    return path.substr(0, path.find_last_of(kSeparator));
}

#endif

} // namespace morvane
