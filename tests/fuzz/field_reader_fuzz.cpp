// The field reader on any text: it ends, never makes up bytes, and reads back
// exactly what the quoted-line writer wrote.
#include "fuzz_support.h"
#include "storage/field_reader.h"
#include "storage/quoted_lines.h"

namespace {

std::vector<std::string> readAll(const std::string& text) {
    morvane::FieldReader reader(text);
    std::vector<std::string> fields;
    std::size_t bytes = 0;
    while (auto field = reader.next()) {
        bytes += field->size();
        fields.push_back(std::move(*field));
        // Each field takes at least one byte of the text, and its bytes are
        // the text's own.
        FUZZ_CHECK(fields.size() <= text.size() + 1);
        FUZZ_CHECK(bytes <= text.size());
    }
    FUZZ_CHECK(!reader.next());
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane;
    const std::string text = fuzz::asText(data, size);
    readAll(text);

    std::vector<std::string> values;
    if (!text.empty())
        for (const auto& line : fuzz::lines(text))
            values.push_back(fuzz::plainValue(line));
    FUZZ_CHECK(readAll(quotedLines(values)) == values);
    std::string appended;
    for (const auto& v : values)
        appendQuotedLine(appended, v);
    FUZZ_CHECK(appended == quotedLines(values));
    return 0;
}
