// The companion's command line, split as the launcher splits its own
// (CommandLineToArgvW, which Qt's arguments use), gives back the arguments.
#include "console/companion_line.h"

#include <gtest/gtest.h>

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

using W = std::vector<std::wstring>;

// Returns the arguments as Windows splits them, the program first. If the split fails, argv is
// null and the result is empty, which cannot equal an expected list, since that holds at least the
// program.
W splitAsWindows(const std::wstring& line) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(line.c_str(), &argc);
    W out;
    for (int i = 0; argv && i < argc; ++i)
        out.emplace_back(argv[i]);
    // The pointers and their strings are one block, freed by one call, so the strings are copied
    // out before it.
    if (argv) LocalFree(argv);
    return out;
}

TEST(CompanionLine, TheLaunchersSplitGivesBackEveryArgument) {
    // The blanks in this path would split the program's own name if it went unquoted.
    const std::wstring program = L"C:\\Program Files\\Morvane Launcher\\morvane-launcher.exe";
    // Backslashes count only in front of a quote: there 2n+1 of them and the quote read as n
    // backslashes and a literal quote. So a\"b has to be written with three backslashes before its
    // quote.
    const struct {
        const char* what;
        W arguments;
    } cases[] = {
        {"plain options", {L"--preset", L"p1", L"--print-command-line"}},
        {"blanks and tabs", {L"--preset", L"my preset", L"a\tb", L" "}},
        {"an empty argument", {L"--preset", L""}},
        {"quotes", {L"say \"hi\"", L"\"", L"\"\"", L"a\"\"b"}},
        {"backslashes before quotes and at the end",
         {L"C:\\games\\", L"a\\\"b", L"\\\\\"", L"ends\\\\", L"\\"}},
        {"backslashes elsewhere stay as they are", {L"C:\\a\\b c\\d", L"\\\\server\\share"}},
        {"cmd's own characters", {L"a&b|c<d>e^f%PATH%!x!"}},
        {"text outside any code page", {L"\u0141\u00f3d\u017a", L"\u8868", L"\U0001F3AE"}},
    };
    for (const auto& c : cases) {
        W expected = c.arguments;
        // The split gives the program back as argument 0, so it is expected ahead of the
        // arguments.
        expected.insert(expected.begin(), program);
        EXPECT_EQ(splitAsWindows(morvane::companionCommandLine(program, c.arguments)), expected)
            << c.what;
    }
}

TEST(CompanionLine, TheWindowProgramIsTheExeOfTheSameName) {
    EXPECT_EQ(morvane::windowProgramBeside(L"C:\\Games\\ML\\morvane-launcher.com"),
              L"C:\\Games\\ML\\morvane-launcher.exe");
    // A dot in a folder's name is not the program's suffix.
    EXPECT_EQ(morvane::windowProgramBeside(L"C:\\v1.1\\launcher"), L"C:\\v1.1\\launcher.exe");
    // Only the last suffix is replaced: .com goes, .b stays.
    EXPECT_EQ(morvane::windowProgramBeside(L"C:\\v1.1\\a.b.com"), L"C:\\v1.1\\a.b.exe");
}

} // namespace
