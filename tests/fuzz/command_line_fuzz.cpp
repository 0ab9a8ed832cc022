// Splitting the game's command line. Nothing is started: the executable test
// is a stand-in that takes names ending in ".exe" or "game".
#include "fuzz_support.h"
#include "launch/process_start.h"

namespace {

bool standInExecutable(const std::string& path) {
    const auto endsWith = [&](std::string_view tail) {
        return path.size() >= tail.size() &&
               path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(".exe") || endsWith("game");
}

morvane::ProgramCheck standInCheck(const std::string& path) {
    return standInExecutable(path) ? morvane::ProgramCheck::Executable
                                   : morvane::ProgramCheck::NotExecutable;
}

// Quotes one argument so that the Windows rules give it back unchanged.
std::string quoted(const std::string& arg) {
    std::string out = "\"";
    std::size_t slashes = 0;
    for (const char c : arg) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        out.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
        slashes = 0;
        out.push_back(c);
    }
    out.append(slashes * 2, '\\');
    out.push_back('"');
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane;
    const std::string line = fuzz::asText(data, size);

    const auto args = splitArguments(line);
    // Quoting every argument and splitting again gives the same arguments.
    std::string again;
    for (const auto& a : args) {
        again += ' ';
        again += quoted(a);
    }
    FUZZ_CHECK(splitArguments(again) == args);

    const ProgramAndArguments r = resolveCommandLine(line, &standInCheck);
    FUZZ_CHECK(line.compare(0, r.program.size(), r.program) == 0);
    const std::string_view rest = std::string_view(line).substr(r.program.size());
    FUZZ_CHECK(rest.empty() || rest.front() == ' ');
    FUZZ_CHECK(r.arguments == splitArguments(rest));
    if (standInExecutable(r.program)) {
        // The shortest such prefix.
        for (std::size_t i = 1; i < r.program.size(); ++i)
            if (line[i] == ' ') FUZZ_CHECK(!standInExecutable(line.substr(0, i)));
    } else {
        FUZZ_CHECK(r.program == line.substr(0, line.find(' ')));
    }
    return 0;
}
