#pragma once

#include <functional>
#include <optional>
#include <string>

namespace morvane {

// The per-user folder's own name, under $XDG_CONFIG_HOME (or ~/.config), or
// under %APPDATA% on Windows.
#ifdef _WIN32
inline constexpr const char* kSettingsFolderName = "Morvane Launcher";
#else
inline constexpr const char* kSettingsFolderName = "morvane-launcher";
#endif

// A variable of the environment as the system's bytes, or nothing when unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> processEnvironment(const char* name);

// The per-user folder for the settings files: $XDG_CONFIG_HOME/morvane-launcher
// when that variable holds an absolute path (a relative one is to be ignored),
// else $HOME/.config/morvane-launcher; %APPDATA%\Morvane Launcher on Windows.
// Nothing when the environment names no such place.
std::optional<std::string> perUserSettingsDirectory(const EnvironmentLookup& env);

// True when this process may make and replace files in `directory` with its
// own user's rights (not the real user's, as plain access() would check).
// On Windows a uniquely named file is made there and deleted again.
bool mayWriteIn(const std::string& directory);

// Where exepath.set, other.set, favorites.lst and the default preset folder
// live: the program folder when the launcher may write in it (a portable
// folder), else the per-user folder, which is made only when a file is first
// written there. A program folder that may not be written in and no per-user
// folder to be had leaves the files in the program folder, as before.
struct SettingsLocation {
    std::string directory;
    bool perUser = false;
};
SettingsLocation settingsLocation(const std::string& programDir, bool programDirWritable,
                                  const EnvironmentLookup& env);
// Decided for this process: its program folder's rights and its environment.
SettingsLocation settingsLocation(const std::string& programDir);

// Makes `directory` and every missing folder above it, each readable by its
// owner only (0700, as the per-user folders of the desktop are). A folder
// that is there already is left as it is. Throws FileError when the
// directory cannot be had.
void makeDirectories(const std::string& directory);

// The folder that the readme (`readmeName`) is looked for in. A launcher
// installed as PREFIX/bin/morvane-launcher, without a readme beside it, finds
// it in PREFIX/share/doc/morvane-launcher when it is there, or when its files
// live in the per-user folder (an installed launcher); every other launcher,
// above all a portable folder, looks beside itself.
std::string readmeDirectory(const std::string& programDir, const std::string& readmeName,
                            bool perUser);

} // namespace morvane
