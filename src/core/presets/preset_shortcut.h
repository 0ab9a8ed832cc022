#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// A shortcut on the desktop that starts one preset: the launcher with
// --preset and the preset's file name. Linux: a desktop entry in the
// applications folder; Windows: a .lnk on the desktop.

// The name a preset goes by: its file name without a closing ".lpr", in any
// case.
std::string presetDisplayName(std::string_view presetFileName);

// Marks the desktop entries the launcher made: only those it replaces.
inline constexpr std::string_view kShortcutMarkerKey = "X-Morvane-Launcher-Preset";

#ifndef _WIN32
// morvane-launcher-preset-NAME.desktop, NAME the file name without a closing
// ".lpr", where every byte of NAME other than an ASCII letter, digit, "-" or
// "." is written _XX, and so is the dot of a closing ".LPR" in any other case
// than ".lpr": a name safe everywhere, and a different one for every preset.
std::string desktopEntryFileName(std::string_view presetFileName);

// The entry's text; nothing when a name cannot be written in one (not UTF-8,
// or a control character other than tab, CR and newline).
std::optional<std::string> desktopEntryText(std::string_view launcherPath,
                                            std::string_view presetFileName);

// $XDG_DATA_HOME/applications when that is an absolute path, else
// ~/.local/share/applications; nothing without a home folder.
std::optional<std::string> applicationsFolder();
#endif

// Writes the shortcut into `folder` (made when missing) and returns its path.
// A file of that name the launcher did not make for this preset is never
// replaced. Throws FileError.
std::string createPresetShortcut(const std::string& folder, const std::string& launcherPath,
                                 const std::string& presetFileName);

// Where createPresetShortcut puts shortcuts: the applications folder on
// Linux, the desktop on Windows. Nothing when there is none.
std::optional<std::string> presetShortcutFolder();

} // namespace morvane
