#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace morvane {

inline constexpr std::string_view kPresetHeader = "Morvane Launcher Profile";
inline constexpr std::string_view kPresetFormatVersion = "1.0";
inline constexpr std::string_view kPresetExtension = ".lpr";

// The nine option values a preset holds, in file order.
struct PresetValues {
    std::string mod;
    int enableConsole = 0;
    int fullscreen = 1;
    std::string additional;
    int enableCheats = 1;
    int skipIntro = 1;
    int setMaxFps = 0;
    std::string maxFps = "60";
    std::string server;
};

// The file's text: eleven quoted lines, header and version first.
std::string formatPreset(const PresetValues& values);

// The nine characters a preset name must not hold: \ / : * ? " < > |
// On POSIX a name must not start with a dot either, which would hide it.
bool isValidPresetName(std::string_view name);

// The file name for a name typed by the user: directory, separator, name, ".lpr".
std::string presetPathFor(const std::string& directory, const std::string& name);

enum class PresetField {
    Mod,
    EnableConsole,
    Fullscreen,
    Additional,
    EnableCheats,
    SkipIntro,
    SetMaxFps,
    MaxFps,
    Server
};

bool isCheckField(PresetField field);

// Receives each value as soon as it is read: text values as read, check-box
// values already converted to 0, 1 or 2 (in `number`). Returns false when the
// value is refused (too long for its box, say): the load stops there, failed.
using PresetApply = std::function<bool(PresetField field, const std::string& text, int number)>;

enum class PresetLoad {
    Loaded,
    Failed,     // cannot open, ends early, a bad check-box value, or a value refused
    BadHeader,  // the first field is not the header
    BadVersion, // the second field is not the expected version
};

// Reads a preset, applying each value before the next is read, so a file that
// fails part-way leaves the earlier values applied. The file is read whole and
// closed before the first value is applied.
PresetLoad loadPreset(const std::string& path, std::string_view expectedVersion,
                      const PresetApply& apply);

// The same for a preset's text already in memory.
PresetLoad loadPresetText(std::string text, std::string_view expectedVersion,
                          const PresetApply& apply);

} // namespace morvane
