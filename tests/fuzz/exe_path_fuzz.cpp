// exepath.set with any bytes: saved and read back unchanged, and as the
// executable path of a game start split without touching the options that
// follow it. Nothing is started: the executable test is a stand-in.
#include "fixtures/test_support.h"
#include "fuzz_support.h"
#include "launch/command_line.h"
#include "launch/process_start.h"
#include "storage/settings_files.h"

namespace {

bool standInExecutable(const std::string& path) {
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".exe") == 0;
}

morvane::ProgramCheck standInCheck(const std::string& path) {
    return standInExecutable(path) ? morvane::ProgramCheck::Executable
                                   : morvane::ProgramCheck::NotExecutable;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace morvane;
    // One program directory for the whole run, removed at its end.
    static const test::TempDir dir;
    const std::string bytes = fuzz::asText(data, size);
    saveExePath(dir.str(), bytes);
    const std::string exePath = readExePath(dir.str());
    FUZZ_CHECK(exePath == bytes);

    LaunchOptions o;
    o.exePath = exePath;
    const std::string line = buildCommandLine(o);
    const ProgramAndArguments r = resolveCommandLine(line, &standInCheck, exePath);
    FUZZ_CHECK(line.compare(0, r.program.size(), r.program) == 0);
    // A path that names a program is the program, whatever its prefixes name.
    if (standInExecutable(exePath)) {
        FUZZ_CHECK(r.program == exePath);
        const std::vector<std::string> options{
            "+seta", "r_fullscreen", "1", "+vid_restart", "+seta", "net_allowCheats", "1",
            "+seta", "g_skipIntro",  "1"};
        FUZZ_CHECK(r.arguments == options);
    }
    // No path: nothing in front of the options is taken for a program.
    if (exePath.empty()) FUZZ_CHECK(r.program.empty() && !r.found);
    return 0;
}
