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
// On Windows a value the code page cannot spell is taken in its short (8.3)
// form when it names a path, and is nothing otherwise.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> processEnvironment(const char* name);

// The home folder the password database gives this process's user;
// nothing when it has none, or no absolute one. Nothing on Windows.
using HomeLookup = std::function<std::optional<std::string>()>;
std::optional<std::string> passwordDatabaseHome();

#ifndef _WIN32
// The player's home: $HOME when it is an absolute path, else the password
// database's. Nothing when neither names one.
std::optional<std::string> homeDirectory(const EnvironmentLookup& env,
                                         const HomeLookup& databaseHome = passwordDatabaseHome);
#endif

// The per-user folder for the settings files: $XDG_CONFIG_HOME/morvane-launcher
// when that variable holds an absolute path (a relative one is to be ignored),
// else HOME/.config/morvane-launcher with the home above; %APPDATA%\Morvane
// Launcher on Windows. Nothing when there is no such place.
std::optional<std::string>
perUserSettingsDirectory(const EnvironmentLookup& env,
                         const HomeLookup& databaseHome = passwordDatabaseHome);

// True when this process may make and replace files in `directory` with its
// own user's rights (not the real user's, as plain access() would check).
// On Windows a uniquely named file is made there and deleted again.
bool mayWriteIn(const std::string& directory);

// What decides where the settings live, about the program folder.
struct ProgramFolder {
    // This process may make and replace files in it.
    bool writable = false;
    // No one but root and the player may write in it or in a folder above it
    // (see descriptor_walk.h): files others may put there are never taken.
    bool own = true;
    // An installed launcher, by its marker (isInstalledLayout).
    bool installed = false;
    // Not own, but on a file system no one can write (a disc, an image): its
    // settings files may still be read.
    bool readOnlyMedium = false;
};
ProgramFolder programFolder(const std::string& programDir);
// ProgramFolder::own alone: always true on Windows.
bool isOwnProgramFolder(const std::string& programDir);

// The file that the Debian package and the Windows installer install to mark
// an installed launcher: PREFIX/share/morvane-launcher/installed beside
// PREFIX/bin, or the program folder's own on Windows. Minimal images leave out
// share/doc, share/man and share/locale, so none of those may tell.
inline constexpr const char* kInstalledMarker =
#ifdef _WIN32
    "installed";
#else
    "share/morvane-launcher/installed";
#endif
// True when the marker is there; the layout alone decides, whoever may
// write there.
bool isInstalledLayout(const std::string& programDir);

// Where exepath.set, other.set, favorites.lst, runner.set and the default
// preset folder live: the program folder when it is a portable one (the
// launcher may write there and it is the player's own), else the per-user
// folder, which is made only when a file is first written there. No per-user
// folder to be had leaves the files in the program folder, as before.
//
// A program folder of the player's own that is merely read-only (a share, a
// read-only medium) is `readFallback`: the settings files it holds are read
// from there until the per-user folder has its own (see directoryToRead).
struct SettingsLocation {
    std::string directory;
    bool perUser = false;
    std::string readFallback;
};
SettingsLocation settingsLocation(const std::string& programDir, const ProgramFolder& folder,
                                  const EnvironmentLookup& env,
                                  const HomeLookup& databaseHome = passwordDatabaseHome);
// Decided for this process: its program folder and its environment.
SettingsLocation settingsLocation(const std::string& programDir);

// The folder to read the settings file `name` from: `settingsDir` once it has
// a file of that name (readable or not), else `readFallback` when that holds
// one that is not refused for its owner or mode (see descriptor_walk.h); else
// `settingsDir`, where the file is missing.
std::string directoryToRead(const std::string& settingsDir, const std::string& readFallback,
                            const char* name);
// True when `readFallback` holds a file `name` that directoryToRead would read
// while the settings folder has none.
bool fallbackHas(const std::string& readFallback, const char* name);

// Makes `directory` and every missing folder above it, each readable by its
// owner only (0700, as the per-user folders of the desktop are). A folder
// that is there already is left as it is. Throws FileError when the
// directory cannot be had; for the `settings`, also when a folder on the way
// is not the player's own (NotOwnFileError), before anything is made.
void makeDirectories(const std::string& directory, bool settings = false);

// The folder that the readme (`readmeName`) is looked for in. A launcher
// installed as PREFIX/bin/morvane-launcher, without a readme beside it, finds
// it in PREFIX/share/doc/morvane-launcher when it is there, or when its files
// live in the per-user folder (an installed launcher); every other launcher,
// above all a portable folder, looks beside itself.
std::string readmeDirectory(const std::string& programDir, const std::string& readmeName,
                            bool perUser);

} // namespace morvane
