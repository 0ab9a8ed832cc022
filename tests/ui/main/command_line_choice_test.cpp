// Which arguments open the window and which run the command line.
#include "main/command_line_mode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

bool wants(std::vector<std::string> args) {
    args.insert(args.begin(), "morvane-launcher");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return wantsCommandLine(static_cast<int>(args.size()), argv.data());
}

TEST(CommandLineChoice, QtsOwnOptionsOpenTheWindowAnythingElseTheCommandLine) {
    const struct {
        std::vector<std::string> args;
        bool commandLine;
    } cases[] = {
        {{}, false},
        {{"-session", "1234abcd"}, false}, // the session manager restoring the launcher
        {{"-style", "fusion", "-reverse"}, false},
        {{"-style=fusion"}, false},
        {{"--preset", "p1"}, true},
        {{"--print-command-line"}, true},
        {{"-h"}, true},
        {{"--preset", "-reverse"}, true}, // a preset named as one of Qt's options
        {{"-session"}, true},             // without its value: not Qt's
        {{"p1.lpr"}, true},               // a stray argument gets its message
        {{"-style", "fusion", "--version"}, true},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args)
            shown += a + " ";
        EXPECT_EQ(wants(c.args), c.commandLine) << shown;
    }
}

#ifdef _WIN32
// The argv Windows makes holds "Lodz" for a typed "\u0141\u00f3d\u017a", the
// name of another preset; the wide line keeps it whole, to be refused.
TEST(CommandLineChoice, ArgumentsComeWholeInEveryCharacter) {
    EXPECT_EQ(
        commandLineArguments(
            L"\"C:\\Launcher folder\\morvane-launcher.exe\" --preset \u0141\u00f3d\u017a \"a b\""),
        (QStringList{u"C:\\Launcher folder\\morvane-launcher.exe"_qs, u"--preset"_qs,
                     u"\u0141\u00f3d\u017a"_qs, u"a b"_qs}));
}
#endif

} // namespace
} // namespace morvane
