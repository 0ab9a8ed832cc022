/*
 * Builds and takes apart paths as text in the system's own bytes, without checking that they
 * exist. Searches for a separator walk from the start of the text, character by character, and
 * endsWithSeparator and driveOf rest on those walks. fromWorkingDirectory settles the two drive
 * forms of Windows first and leaves the rest to isRelativePath and childPath. The functions that
 * ask the system for a folder give empty text on failure, and a path that needed that folder then
 * stays as it was given.
 */
#include "system/paths.h"

#include "system/program_dir.h"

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
    // A lead byte that closes the text counts as one, so a walk never steps past the end. `at`
    // must be the start of a character, as a second byte can look like a lead byte.
    if (at + 1 < text.size() && IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(text[at]))) return 2;
#endif
    return 1;
}

std::size_t findCharacter(std::string_view text, std::string_view set) {
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i))
        if (set.find(text[i]) != std::string_view::npos) return i;
    return std::string_view::npos;
}

// Goes forward and keeps the latest match: from the end, a byte could not be told from the second
// half of a character. In code page 932, 0x95 0x5C is one character, so its 0x5C is not found as a
// backslash.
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
    // The empty check must come first: npos equals size() - 1 wrapped round for empty text, which
    // would then count as ending in a separator.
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
    // Drops every closing separator, so "/a//" gives "/a", but stops at a root: "C:\\" ends as
    // "C:\". The size check keeps a lone separator, which isRoot does not know on Windows.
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

#ifdef _WIN32
namespace {

bool isSlash(char c) {
    return c == '\\' || c == '/';
}

bool isDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// "C:" of "C:\Users", "\\server\share" of "\\server\share\x"; empty for
// anything else.
std::string_view driveOf(std::string_view dir) {
    if (dir.size() >= 2 && dir[1] == ':' && isDriveLetter(dir[0])) return dir.substr(0, 2);
    // "\\?\" and "\\.\" paths have the shape of a share but name none, so they have no drive here.
    if (dir.size() < 3 || !isSlash(dir[0]) || !isSlash(dir[1]) || dir[2] == '?' || dir[2] == '.')
        return {};
    const std::size_t server = findCharacter(dir.substr(2), "\\/");
    if (server == std::string_view::npos || server == 0) return {};
    const std::size_t shareStart = 2 + server + 1;
    const std::size_t share = findCharacter(dir.substr(shareStart), "\\/");
    if (share == 0 || shareStart >= dir.size()) return {};
    // For "\\server\share\x", server is 6, shareStart 9 and share 5, so the first 14 characters
    // remain.
    return dir.substr(0, share == std::string_view::npos ? dir.size() : shareStart + share);
}

} // namespace

std::string currentFolderOfDrive(char drive) {
    if (!isDriveLetter(drive)) return {};
    // "D:" alone is read as that drive's current folder, which the system
    // keeps in the "=D:" variable, or its root.
    const wchar_t name[] = {static_cast<wchar_t>(upper(drive)), L':', L'\0'};
    wchar_t buf[MAX_PATH * 2];
    const DWORD n = GetFullPathNameW(name, MAX_PATH * 2, buf, nullptr);
    // A buffer that is too small gives the size needed instead of a length, so such a result is
    // not read as text.
    if (n == 0 || n >= MAX_PATH * 2) return {};
    // Only a folder the code page spells whole; a look-alike would be another folder.
    const std::optional<std::string> folder = codePageText(std::wstring(buf, n));
    if (!folder) return {};
    // It may come with a closing separator; named without one, as the
    // working directory is.
    return withoutClosingSeparator(*folder);
}
#else
std::string currentFolderOfDrive(char) {
    return {};
}
#endif

std::string fromWorkingDirectory(std::string_view path, std::string_view workingDirectory,
                                 [[maybe_unused]] DriveFolderLookup driveFolder) {
#ifdef _WIN32
    // "\rel": the root of the working directory's drive.
    if (!path.empty() && isSlash(path[0]) && !(path.size() > 1 && isSlash(path[1]))) {
        const std::string_view drive = driveOf(workingDirectory);
        // "\rel" in "C:\Users" gives "C:\rel". The drive comes without a separator, as the path
        // brings its own.
        return drive.empty() ? std::string(path) : std::string(drive).append(path);
    }
    // "D:rel": that drive's current folder.
    if (path.size() >= 2 && path[1] == ':' && isDriveLetter(path[0]) &&
        !(path.size() > 2 && isSlash(path[2]))) {
        const std::string_view drive = driveOf(workingDirectory);
        // A share is longer than two characters, so the size tells a drive letter from it; letters
        // are compared without regard to case.
        const bool here = drive.size() == 2 && upper(drive[0]) == upper(path[0]);
        const std::string folder =
            here ? std::string(workingDirectory) : driveFolder(upper(path[0]));
        if (folder.empty()) return std::string(path);
        // "D:" alone is the folder itself; for "D:rel" the two characters of the drive go, so
        // "D:\Games" gives "D:\Games\rel".
        return path.size() == 2 ? folder : childPath(folder, path.substr(2));
    }
#endif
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
    // Wide, so that a folder the code page cannot spell is named by its
    // short form, never by a look-alike of its name.
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return {};
    std::wstring buf(size, L'\0');
    const DWORD n = GetCurrentDirectoryW(size, buf.data());
    // The working directory may have changed to a longer one since its size was asked; n is then a
    // size, not a length.
    if (n == 0 || n >= size) return {};
    buf.resize(n);
    return codePagePath(buf).value_or(std::string());
#else
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
#endif
}

} // namespace morvane
