// The preset reader on any text, and the writer's files read back whole.
#include "fuzz_support.h"
#include "presets/preset_file.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using morvane::PresetField;

// The order in which the sink expects fields. The number of values already recorded is the index
// of the next field, so this must stay in step with the `expected` list below.
constexpr std::array<PresetField, 9> kOrder = {
    PresetField::Mod,        PresetField::EnableConsole, PresetField::Fullscreen,
    PresetField::Additional, PresetField::EnableCheats,  PresetField::SkipIntro,
    PresetField::SetMaxFps,  PresetField::MaxFps,        PresetField::Server};

// Records what one load hands over and checks each step as it arrives. The function from sink()
// holds a pointer to this object, so the object must stay in place until the load has returned.
struct Applied {
    std::vector<std::pair<std::string, int>> values;
    // Text values longer than this are refused, as a box too short refuses them.
    std::size_t longest = std::string::npos;
    // Set by the sink at the first refusal; a further call after that fails the run.
    bool refused = false;
    morvane::PresetApply sink() {
        return [this](PresetField field, const std::string& text, morvane::CheckState check) {
            const int number = morvane::checkNumber(check);
            // Values arrive in file order, check-box values already in range,
            // and none after a refusal.
            FUZZ_CHECK(!refused);
            // Must come before the next line, which would otherwise read past the end of kOrder on
            // a tenth value.
            FUZZ_CHECK(values.size() < kOrder.size());
            FUZZ_CHECK(field == kOrder[values.size()]);
            if (morvane::isCheckField(field)) FUZZ_CHECK(number >= 0 && number <= 2);
            // Recorded before the length is judged, so the refused value itself is the last entry
            // in `values`.
            values.emplace_back(text, number);
            // With the default `longest` of npos no size is greater, so such a receiver accepts
            // everything.
            refused = !morvane::isCheckField(field) && text.size() > longest;
            return !refused;
        };
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane;
    const std::string text = fuzz::asText(data, size);
    Applied any;
    const PresetLoad outcome = loadPresetText(text, "1.0", any.sink());
    if (outcome == PresetLoad::Loaded) FUZZ_CHECK(any.values.size() == 9);
    if (outcome == PresetLoad::BadHeader || outcome == PresetLoad::BadVersion)
        FUZZ_CHECK(any.values.empty());

    // A receiver that refuses long texts stops the load at the first of them.
    Applied limited;
    // The limit is 0 to 15, taken from the first byte: 'A' (65) gives 1, so "a" is accepted and
    // "ab" refused. Empty input has no first byte to read.
    limited.longest = size == 0 ? 0 : data[0] % 16;
    const PresetLoad limitedOutcome = loadPresetText(text, "1.0", limited.sink());
    // Needed before std::equal, which reads as many entries from `any` as `limited` holds.
    FUZZ_CHECK(limited.values.size() <= any.values.size());
    FUZZ_CHECK(std::equal(limited.values.begin(), limited.values.end(), any.values.begin()));
    if (limited.refused)
        FUZZ_CHECK(limitedOutcome == PresetLoad::Failed);
    else
        FUZZ_CHECK(limitedOutcome == outcome && limited.values == any.values);

    // The same bytes as the nine values of a saved preset.
    auto parts = fuzz::lines(text);
    parts.resize(9);
    const auto check = [&](std::size_t i) {
        // The cast to unsigned char keeps the remainder within 0 to 2: byte 0xFF gives 255 % 3 =
        // 0, while a signed char of -1 would give -1.
        return static_cast<morvane::CheckState>(
            parts[i].empty() ? 0 : static_cast<unsigned char>(parts[i][0]) % 3);
    };
    LaunchOptions v;
    v.mod = fuzz::plainValue(parts[0]);
    v.enableConsole = check(1);
    v.fullscreen = check(2);
    v.additional = fuzz::plainValue(parts[3]);
    v.enableCheats = check(4);
    v.skipIntro = check(5);
    v.setMaxFps = check(6);
    v.maxFps = fuzz::plainValue(parts[7]);
    v.server = fuzz::plainValue(parts[8]);
    Applied back;
    FUZZ_CHECK(loadPresetText(formatPreset(v), "1.0", back.sink()) == PresetLoad::Loaded);
    // Text fields arrive with the number 0, check boxes as both digit and number.
    const std::vector<std::pair<std::string, int>> expected{
        {v.mod, 0},
        {std::to_string(checkNumber(v.enableConsole)), checkNumber(v.enableConsole)},
        {std::to_string(checkNumber(v.fullscreen)), checkNumber(v.fullscreen)},
        {v.additional, 0},
        {std::to_string(checkNumber(v.enableCheats)), checkNumber(v.enableCheats)},
        {std::to_string(checkNumber(v.skipIntro)), checkNumber(v.skipIntro)},
        {std::to_string(checkNumber(v.setMaxFps)), checkNumber(v.setMaxFps)},
        {v.maxFps, 0},
        {v.server, 0}};
    FUZZ_CHECK(back.values == expected);
    Applied other;
    // The file just loaded as "1.0" must be refused when "1.1" is asked for.
    FUZZ_CHECK(loadPresetText(formatPreset(v), "1.1", other.sink()) == PresetLoad::BadVersion);
    return 0;
}
