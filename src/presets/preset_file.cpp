/*
 * Turns a preset's option values into quoted lines and reads such text back. formatPreset puts the
 * header and version before the values. loadPreset takes the whole file into memory and hands it
 * to loadPresetText, which checks the header, then the version, then passes each value to the
 * caller's apply function before reading the next. Writing and reading share no table, so their
 * field orders must be kept the same by hand.
 */
#include "presets/preset_file.h"

#include "storage/field_reader.h"
#include "storage/paths.h"
#include "storage/quoted_lines.h"
#include "storage/text_file.h"

#include <array>

namespace morvane {

namespace {

// The reading order, which must match the order of the values in formatPreset: a field is known by
// its position alone.
constexpr std::array<PresetField, 9> kFieldOrder = {
    PresetField::Mod,        PresetField::EnableConsole, PresetField::Fullscreen,
    PresetField::Additional, PresetField::EnableCheats,  PresetField::SkipIntro,
    PresetField::SetMaxFps,  PresetField::MaxFps,        PresetField::Server};

// A check-box field must be a whole number from 0 to 2; leading zeros and an
// optional plus sign are taken as whole-number text usually is.
bool parseCheckValue(const std::string& text, int& out) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '+') ++i;
    // Refuses empty text and a lone "+".
    if (i == text.size()) return false;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so a long run of digits cannot overflow: "10" passes at 1 and
        // is refused at 10, while "+02" gives 2.
        if (value > 2) return false;
    }
    out = value;
    return true;
}

} // namespace

std::string formatPreset(const PresetValues& v) {
    return quotedLines({std::string(kPresetHeader), std::string(kPresetFormatVersion), v.mod,
                        std::to_string(v.enableConsole), std::to_string(v.fullscreen), v.additional,
                        std::to_string(v.enableCheats), std::to_string(v.skipIntro),
                        std::to_string(v.setMaxFps), v.maxFps, v.server});
}

bool isValidPresetName(std::string_view name) {
    return name.find_first_of("\\/:*?\"<>|") == std::string_view::npos;
}

std::string presetPathFor(const std::string& directory, const std::string& name) {
    return joinPath(directory, name + std::string(kPresetExtension));
}

bool isCheckField(PresetField field) {
    return field != PresetField::Mod && field != PresetField::Additional &&
           field != PresetField::MaxFps && field != PresetField::Server;
}

PresetLoad loadPreset(const std::string& path, std::string_view expectedVersion,
                      const PresetApply& apply) {
    std::string text;
    try {
        text = loadFile(path);
    } catch (const FileError&) {
        // Every file error ends as Failed; whether the file was missing is not passed on.
        return PresetLoad::Failed;
    }
    return loadPresetText(std::move(text), expectedVersion, apply);
}

PresetLoad loadPresetText(std::string text, std::string_view expectedVersion,
                          const PresetApply& apply) {
    FieldReader reader(std::move(text));

    const auto header = reader.next();
    // Text that ends here is Failed; BadHeader needs a first field that was read and differs.
    if (!header) return PresetLoad::Failed;
    if (*header != kPresetHeader) return PresetLoad::BadHeader;
    const auto version = reader.next();
    if (!version) return PresetLoad::Failed;
    if (*version != expectedVersion) return PresetLoad::BadVersion;

    for (const PresetField field : kFieldOrder) {
        const auto value = reader.next();
        if (!value) return PresetLoad::Failed;
        // Stays 0 for text fields, which skip the number check below.
        int number = 0;
        if (isCheckField(field) && !parseCheckValue(*value, number)) return PresetLoad::Failed;
        if (!apply(field, *value, number)) return PresetLoad::Failed;
    }
    return PresetLoad::Loaded;
}

} // namespace morvane
