#pragma once

// Paths for the system's wide calls. The launcher's own helper files (a
// save's temporary, the folder lock, the write probe) add their names to a
// path that may itself be close to MAX_PATH; they take the form without that
// limit, so that any target the system accepts can be saved.
#ifdef _WIN32

#include <string>

namespace morvane {

// The path in wide form (wideText), except that a path whose full form reaches MAX_PATH gets that
// full form with "\\?\" ("\\?\UNC\" for a share) in front.
std::wstring unlimitedPath(const std::string& path);

} // namespace morvane

#endif
