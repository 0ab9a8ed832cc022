#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// The folder of the running program, in the system's own bytes (its code
// page on Windows), without a closing separator: the place its settings live.
// Nothing when the system cannot tell.
std::optional<std::string> programDirectory();

#ifdef _WIN32
// The text in the system code page, or nothing when a character has no
// bytes there: a stand-in character would name another folder.
std::optional<std::string> codePageText(const std::wstring& wide);
// The system's bytes as the wide text the A functions would take them for.
std::wstring wideText(std::string_view bytes);
// A path in the code page: as it is, or by its short (8.3) form when only
// that can be spelled; nothing when neither can.
std::optional<std::string> codePagePath(const std::wstring& path);
#endif

// The running program's own file, in the same bytes: what a shortcut starts.
std::optional<std::string> programPath();

} // namespace morvane
