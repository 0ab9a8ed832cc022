#pragma once

#include "launch/launch_options.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace morvane {

inline constexpr std::string_view kPresetHeader = "Morvane Launcher Profile";
inline constexpr std::string_view kPresetFormatVersion = "1.0";
inline constexpr std::string_view kPresetExtension = ".lpr";

// The file's text: eleven quoted lines, header and version first, then the
// nine values a preset holds.
std::string formatPreset(const LaunchOptions& options);

// True when a preset file can hold these values and give them back whole:
// no text value holds a double quote (see fitsQuotedLine).
bool presetCanHold(const LaunchOptions& options);

// The nine characters a preset name must not hold: \ / : * ? " < > |
// On POSIX a name must not start with a dot either, which would hide it.
bool isValidPresetName(std::string_view name);

// The file name for a name typed by the user: directory, separator, name, ".lpr".
std::string presetPathFor(const std::string& directory, const std::string& name);

// True when `text` is ".lpr" in any case: files copied from a short 8.3 name
// end in ".LPR".
bool isPresetExtension(std::string_view text);
// True when the name ends in the extension, in any case, after something.
bool endsWithPresetExtension(std::string_view name);
// The extension in each of its spellings by case, ".lpr" (the one saves
// write) first.
std::array<std::string, 8> presetExtensionSpellings();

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
// values already converted (in `check`). Returns false when the
// value is refused (too long for its box, say): the load stops there, failed.
using PresetApply =
    std::function<bool(PresetField field, const std::string& text, CheckState check)>;

enum class PresetLoad {
    Loaded,
    Failed,     // cannot open, ends early, a bad check-box value, or a value refused
    BadHeader,  // the first field is not the header
    BadVersion, // the second field is not the expected version
};

// Reads a preset, applying each value before the next is read, so a file that
// fails part-way leaves the earlier values applied. The file is read whole and
// closed before the first value is applied. Out of memory part-way, it fails
// as a file that cannot be read.
PresetLoad loadPreset(const std::string& path, std::string_view expectedVersion,
                      const PresetApply& apply);

// The same for a preset's text already in memory.
PresetLoad loadPresetText(std::string text, std::string_view expectedVersion,
                          const PresetApply& apply);

} // namespace morvane
