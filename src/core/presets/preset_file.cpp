/*
 * Turns launch options into the text of a preset file and reads such text back value by value,
 * with the checks on preset names and extensions beside it. Writing and reading meet only in the
 * field order: formatPreset emits header, version and nine values, and loadPresetText expects the
 * same sequence. Reading hands each value to the caller's callback at once, so nothing is
 * collected or rolled back here. formatPreset does not test its values; presetCanHold answers that
 * beforehand.
 */
#include "presets/preset_file.h"

#include "storage/field_reader.h"
#include "storage/quoted_lines.h"
#include "storage/text_file.h"
#include "system/name_order.h"
#include "system/paths.h"

#include <array>
#include <new>

namespace morvane {

namespace {

// Must match the order formatPreset writes, which differs from LaunchOptions: `additional` comes
// before `enableCheats`. The lines carry no field names, so a mismatch would put values in the
// wrong boxes.
constexpr std::array<PresetField, 9> kFieldOrder = {
    PresetField::Mod,        PresetField::EnableConsole, PresetField::Fullscreen,
    PresetField::Additional, PresetField::EnableCheats,  PresetField::SkipIntro,
    PresetField::SetMaxFps,  PresetField::MaxFps,        PresetField::Server};

// A check-box field is converted to a whole number the way number text
// usually is: blanks around it, a sign, leading zeros and a fraction of zeros
// ("1.0", "1.") are taken; anything that is not exactly 0, 1 or 2 is refused.
bool parseCheckValue(std::string_view text, int& out) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    int value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping here also keeps a long run of digits from overflowing `value`; leading zeros
        // pass, so "002" gives 2.
        if (value > 2) return false;
    }
    if (i == 0) return false; // no digits before any point
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size(); ++i)
            if (text[i] != '0') return false;
    }
    // Leftover text such as "1x" is refused, and so is "-1", while "-0" counts as 0. `out` is
    // written only on success.
    if (i != text.size() || (negative && value != 0)) return false;
    out = value;
    return true;
}

} // namespace

std::string formatPreset(const LaunchOptions& v) {
    const auto check = [](CheckState state) { return std::to_string(checkNumber(state)); };
    return quotedLines({std::string(kPresetHeader), std::string(kPresetFormatVersion), v.mod,
                        check(v.enableConsole), check(v.fullscreen), v.additional,
                        check(v.enableCheats), check(v.skipIntro), check(v.setMaxFps), v.maxFps,
                        v.server});
}

bool presetCanHold(const LaunchOptions& v) {
    return fitsQuotedLine(v.mod) && fitsQuotedLine(v.additional) && fitsQuotedLine(v.maxFps) &&
           fitsQuotedLine(v.server);
}

bool isValidPresetName(std::string_view name) {
#ifndef _WIN32
    // A dot name is hidden from the list, so it could never be loaded or
    // deleted again; "." and ".." are not names of files at all.
    if (!name.empty() && name.front() == '.') return false;
#endif
    return findCharacter(name, "\\/:*?\"<>|") == std::string_view::npos;
}

// The extension is added even if the name already ends in it: "a.lpr" becomes "a.lpr.lpr".
std::string presetPathFor(const std::string& directory, const std::string& name) {
    return joinPath(directory, name + std::string(kPresetExtension));
}

bool isPresetExtension(std::string_view text) {
    if (text.size() != kPresetExtension.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (asciiLower(text[i]) != kPresetExtension[i]) return false;
    return true;
}

bool endsWithPresetExtension(std::string_view name) {
    // Strictly longer, so a bare ".lpr" does not count; the test also keeps the subtraction below
    // from wrapping round.
    return name.size() > kPresetExtension.size() &&
           isPresetExtension(name.substr(name.size() - kPresetExtension.size()));
}

std::array<std::string, 8> presetExtensionSpellings() {
    std::array<std::string, 8> out;
    // Bit i of the index upper-cases letter i of "lpr"; index 0 is ".lpr".
    for (std::size_t n = 0; n < out.size(); ++n) {
        // Position 0 is the dot, hence the i + 1 below. For n = 5, bits 0 and 2 are set, which
        // gives ".LpR".
        out[n] = kPresetExtension;
        for (std::size_t i = 0; i < 3; ++i)
            if (n & (std::size_t{1} << i))
                out[n][i + 1] = static_cast<char>(out[n][i + 1] - 'a' + 'A');
    }
    return out;
}

// Lists the text fields, so a new PresetField counts as a check box until it is named here.
bool isCheckField(PresetField field) {
    return field != PresetField::Mod && field != PresetField::Additional &&
           field != PresetField::MaxFps && field != PresetField::Server;
}

PresetLoad loadPreset(const std::string& path, std::string_view expectedVersion,
                      const PresetApply& apply) {
    std::string text;
    try {
        text = loadFile(path, kValueFileCap);
    } catch (const FileError&) {
        return PresetLoad::Failed;
    }
    try {
        // The callback runs inside this try as well, so a bad_alloc it throws also ends as Failed;
        // its other exceptions reach the caller.
        return loadPresetText(std::move(text), expectedVersion, apply);
    } catch (const std::bad_alloc&) {
        return PresetLoad::Failed; // as a file that cannot be read
    }
}

PresetLoad loadPresetText(std::string text, std::string_view expectedVersion,
                          const PresetApply& apply) {
    FieldReader reader(std::move(text));

    const auto header = reader.next();
    if (!header) return PresetLoad::Failed;
    if (*header != kPresetHeader) return PresetLoad::BadHeader;
    const auto version = reader.next();
    if (!version) return PresetLoad::Failed;
    if (*version != expectedVersion) return PresetLoad::BadVersion;

    for (const PresetField field : kFieldOrder) {
        const auto value = reader.next();
        if (!value) return PresetLoad::Failed;
        // Text fields keep this 0, so the callback gets Unticked for them. For check boxes the
        // parser admits only 0 to 2, so the cast below yields a named state.
        int number = 0;
        if (isCheckField(field) && !parseCheckValue(*value, number)) return PresetLoad::Failed;
        if (!apply(field, *value, static_cast<CheckState>(number))) return PresetLoad::Failed;
    }
    return PresetLoad::Loaded;
}

} // namespace morvane
