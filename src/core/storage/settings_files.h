#pragma once

#include <optional>
#include <string>

namespace morvane {

inline constexpr const char* kExePathFile = "exepath.set";
inline constexpr const char* kOtherSettingsFile = "other.set";
inline constexpr const char* kRunnerFile = "runner.set";

// Every reader below refuses a file that is not the player's own with
// NotOwnFileError, as one that cannot be read; `fallback` is for a read-only
// program folder's files (see loadOwnFile).

// exepath.set holds the executable path and nothing else: no quotes, no line end.
std::string exePathFileOf(const std::string& programDir);
void saveExePath(const std::string& programDir, const std::string& exePath);   // throws FileError
std::string readExePath(const std::string& programDir, bool fallback = false); // throws FileError

// runner.set holds the command that starts the game off Windows (wine, say),
// bare as exepath.set holds its path; line ends at its end are no part of it.
std::string runnerFileOf(const std::string& programDir);
void saveRunner(const std::string& programDir, const std::string& runner); // throws FileError
std::string readRunner(const std::string& programDir);                     // throws FileError

// other.set: three quoted lines.
struct OtherSettings {
    bool closeAfterStart = false;
    std::string gameDirectory;
    std::string presetDirectory;
};

std::string otherSettingsFileOf(const std::string& programDir);
std::string formatOtherSettings(const OtherSettings& settings);
void saveOtherSettings(const std::string& programDir, const OtherSettings& settings); // throws

// What other.set holds, field by field. A field the file does not have (file
// missing or cut short) comes out empty; a file that exists but cannot be read
// throws FileError, so that it is never taken for a missing one. closeAfterStart is set only when
// the first field is exactly 1 or 0.
struct OtherSettingsRead {
    std::optional<bool> closeAfterStart;
    std::string gameDirectory;
    std::string presetDirectory;
};
OtherSettingsRead readOtherSettings(const std::string& programDir, bool fallback = false);
OtherSettingsRead otherSettingsFromText(std::string text);

} // namespace morvane
