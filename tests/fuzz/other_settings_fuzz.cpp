// The other.set reader on any text, and the writer's file read back whole.
#include "fuzz_support.h"
#include "storage/settings_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane;
    const std::string text = fuzz::asText(data, size);
    const OtherSettingsRead any = otherSettingsFromText(text);
    // The sum is bounded, not each directory alone, so one byte of the text cannot be counted
    // towards both.
    FUZZ_CHECK(any.gameDirectory.size() + any.presetDirectory.size() <= text.size());

    auto parts = fuzz::lines(text);
    // Pads short input with empty strings and drops extra lines, so parts[0] to parts[2] exist for
    // any input.
    parts.resize(3);
    OtherSettings s;
    // The low bit of the first byte picks the flag: '1' (0x31) gives true, '0' (0x30) false.
    s.closeAfterStart = !parts[0].empty() && (parts[0][0] & 1);
    s.gameDirectory = fuzz::plainValue(parts[1]);
    s.presetDirectory = fuzz::plainValue(parts[2]);
    const OtherSettingsRead back = otherSettingsFromText(formatOtherSettings(s));
    FUZZ_CHECK(back.closeAfterStart == s.closeAfterStart);
    FUZZ_CHECK(back.gameDirectory == s.gameDirectory);
    FUZZ_CHECK(back.presetDirectory == s.presetDirectory);
    return 0;
}
