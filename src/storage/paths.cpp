/*
 * Builds and tests paths as plain text by the platform's separator and root rules; only
 * workingDirectory asks the system. It gives an empty string on failure, and fromWorkingDirectory
 * then returns the path unchanged.
 */
#include "storage/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <climits>
#include <unistd.h>
#endif

namespace morvane {

std::string joinPath(std::string_view dir, std::string_view name) {
    std::string out;
    out.reserve(dir.size() + 1 + name.size());
    out.append(dir);
    out.push_back(kSeparator);
    out.append(name);
    return out;
}

bool endsWithSeparator(std::string_view path) {
    return !path.empty() && path.back() == kSeparator;
}

namespace {
bool isRoot(std::string_view dir) {
#ifdef _WIN32
    return dir.size() == 3 && dir[1] == ':' && dir[2] == '\\';
#else
    return dir == "/";
#endif
}
} // namespace

std::string withoutClosingSeparator(std::string_view dir) {
    std::string out(dir);
    // Repeated separators go too: "/home//" becomes "/home" on POSIX. The size test keeps a lone
    // "\" on Windows, which isRoot does not count as a root.
    while (endsWithSeparator(out) && !isRoot(out) && out.size() > 1)
        out.pop_back();
    return out;
}

bool isRelativePath(std::string_view path) {
    if (path.empty()) return false;
#ifdef _WIN32
    if (path[0] == '\\' || path[0] == '/') return false;
    // A drive letter rules out a relative path even with no separator after it, as in "C:data".
    return !(path.size() >= 2 && path[1] == ':');
#else
    return path[0] != '/';
#endif
}

std::string fromWorkingDirectory(std::string_view path, std::string_view workingDirectory) {
    if (!isRelativePath(path) || workingDirectory.empty()) return std::string(path);
    // A root such as "/" already ends in its separator.
    if (endsWithSeparator(workingDirectory))
        return std::string(workingDirectory) + std::string(path);
    return joinPath(workingDirectory, path);
}

std::string workingDirectory() {
#ifdef _WIN32
    char buf[MAX_PATH * 2];
    const DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
    // When the buffer is too small the call returns the size it needs, which fails the second test
    // and gives an empty result.
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
#else
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
#endif
}

} // namespace morvane
