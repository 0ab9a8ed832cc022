#include "storage/paths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <climits>
#include <unistd.h>
#endif

namespace morvane {

std::size_t characterLength([[maybe_unused]] std::string_view text,
                            [[maybe_unused]] std::size_t at) {
#ifdef _WIN32
    // A lead byte at the very end counts as one byte, so a walk that adds this length never steps
    // past the end of the text.
    if (at + 1 < text.size() && IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(text[at]))) return 2;
#endif
    return 1;
}

std::size_t findCharacter(std::string_view text, std::string_view set) {
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i))
        if (set.find(text[i]) != std::string_view::npos) return i;
    return std::string_view::npos;
}

// Walks from the front even for the last match: read from the back, a byte does not tell whether
// it is the second half of a character.
std::size_t findLastCharacter(std::string_view text, std::string_view set) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i))
        if (set.find(text[i]) != std::string_view::npos) found = i;
    return found;
}

std::string joinPath(std::string_view dir, std::string_view name) {
    std::string out;
    out.reserve(dir.size() + 1 + name.size());
    out.append(dir);
    out.push_back(kSeparator);
    out.append(name);
    return out;
}

bool endsWithSeparator(std::string_view path) {
    // The empty test is needed: size() - 1 would wrap round to npos there and equal the "not
    // found" result.
    return !path.empty() &&
           findLastCharacter(path, std::string_view(&kSeparator, 1)) == path.size() - 1;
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
    // Repeated separators all go, "/a//" giving "/a", but "//" stops at "/". The size test keeps a
    // lone "\" on Windows, which isRoot does not count as a root.
    while (endsWithSeparator(out) && !isRoot(out) && out.size() > 1)
        out.pop_back();
    return out;
}

bool isRelativePath(std::string_view path) {
    if (path.empty()) return false;
#ifdef _WIN32
    if (path[0] == '\\' || path[0] == '/') return false;
    return !(path.size() >= 2 && path[1] == ':');
#else
    return path[0] != '/';
#endif
}

std::string fromWorkingDirectory(std::string_view path, std::string_view workingDirectory) {
    if (!isRelativePath(path) || workingDirectory.empty()) return std::string(path);
    return childPath(workingDirectory, path);
}

std::string childPath(std::string_view dir, std::string_view name) {
    if (!endsWithSeparator(dir)) return joinPath(dir, name);
    std::string out(dir);
    out.append(name);
    return out;
}

std::string workingDirectory() {
#ifdef _WIN32
    char buf[MAX_PATH * 2];
    const DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
#else
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
#endif
}

} // namespace morvane
