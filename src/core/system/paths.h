#pragma once

#include <string>
#include <string_view>

namespace morvane {

#ifdef _WIN32
inline constexpr char kSeparator = '\\';
#else
inline constexpr char kSeparator = '/';
#endif

// Characters of the system code page. In a double-byte code page (932, 936,
// 949, 950) the second byte of a character may be "\" or "|", so a check for
// such a byte walks the characters; UTF-8 and the single-byte code pages hold
// no byte below 0x80 inside a character, so there every byte is one.
std::size_t characterLength(std::string_view text, std::size_t at);
// Where the first or the last character of `text` that is one of the ASCII
// characters in `set` starts, or npos.
std::size_t findCharacter(std::string_view text, std::string_view set);
std::size_t findLastCharacter(std::string_view text, std::string_view set);

// Joins with exactly one platform separator. Paths are never normalised: a
// directory that already ends in a separator gives two, as the user typed it.
std::string joinPath(std::string_view dir, std::string_view name);

// A name inside a directory: joinPath, except that a directory already
// ending in its separator (a root such as "/" or "C:\") takes no second one.
std::string childPath(std::string_view dir, std::string_view name);

// True when the text ends in the platform separator.
bool endsWithSeparator(std::string_view path);

// The directory without a closing separator, except for a root ("/", "C:\").
std::string withoutClosingSeparator(std::string_view dir);

// True for a path that names a place only together with a working directory:
// no root, no drive. Empty text is not a path and counts as not relative.
bool isRelativePath(std::string_view path);

// The current folder Windows keeps for a drive letter ("D:\Games" for 'D'),
// its root when none is kept, empty when it cannot be told. Empty elsewhere.
std::string currentFolderOfDrive(char drive);
using DriveFolderLookup = std::string (*)(char drive);

// `path` with `workingDirectory` put in front when it is relative, and
// nothing else: no "..", no link is resolved. On Windows a path from the
// current drive's root ("\rel") takes the working directory's drive or
// share, and one on a drive's current folder ("D:rel") takes that folder:
// the working directory when it is on that drive, else `driveFolder`'s.
std::string fromWorkingDirectory(std::string_view path, std::string_view workingDirectory,
                                 DriveFolderLookup driveFolder = &currentFolderOfDrive);

// The process's working directory as the system's bytes; empty if unknown.
std::string workingDirectory();

} // namespace morvane
