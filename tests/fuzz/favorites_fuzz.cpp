// The favourites reader on any text; an entry added to a file the launcher
// wrote comes back last, the others unchanged.
#include "favorites/favorites_file.h"
#include "fixtures/name_list_support.h"
#include "fuzz_support.h"
#include "storage/quoted_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane;
    const std::string text = fuzz::asText(data, size);
    const auto entries = favoritesFromText(text);
    FUZZ_CHECK(entries.size() <= text.size() + 1);

    // A file as the launcher writes it, one entry at a time.
    std::string file;
    std::vector<std::string> written;
    if (!text.empty())
        for (const auto& line : fuzz::lines(text)) {
            written.push_back(fuzz::plainValue(line));
            appendQuotedLine(file, written.back());
        }
    FUZZ_CHECK(favoritesFromText(file) == written);
    // Hand-made text that reads as the launcher's own takes one more entry.
    if (quotedLines(std::vector<std::string>(entries.begin(), entries.end())) == text) {
        std::string more = text;
        appendQuotedLine(more, "10.0.0.1:27666");
        auto expected = entries;
        expected.push_back("10.0.0.1:27666");
        FUZZ_CHECK(favoritesFromText(more) == expected);
    }
    return 0;
}
