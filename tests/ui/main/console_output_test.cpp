// What the command line prints: on a Windows console as its characters, to
// anything else as the system's bytes.
#include "fixtures/test_support.h"
#include "forms/text_conversion.h"
#include "main/console_output.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace morvane::test {
namespace {

TEST(ConsoleOutput, RedirectedTextIsTheSystemsBytes) {
    TempDir dir;
    const std::string path = dir / "out";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    const QString held = u"No preset Co-op night\n"_qs;
    writeConsoleText(out, held);
    const QString lacking = u"No preset \u0141\u00f3d\u017a"_qs; // no bytes in 1252 or 932
    writeConsoleText(out, lacking);
    std::fclose(out);
    const std::string written = readBytes(path);
    ASSERT_TRUE(written.starts_with("No preset Co-op night\n")) << written;
    const std::string rest = written.substr(held.size());
    if (const auto bytes = localText(lacking)) {
        EXPECT_EQ(rest, *bytes); // UTF-8: the characters themselves
    } else {
        // A look-alike, shown only, and nothing more nor less than the line.
        EXPECT_EQ(rest.substr(0, 10), "No preset ");
        EXPECT_EQ(fromLocal(rest).size(), lacking.size()) << rest;
    }
}

#ifdef _WIN32
// A console of the test's own, read back from its screen: "Łódź" as itself,
// not as the code page's "Lódz".
TEST(ConsoleOutput, AConsoleGetsTheCharactersTheCodePageLacks) {
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
    if (wine && !std::getenv("MORVANE_CONSOLE_ON_A_DISPLAY"))
        GTEST_SKIP() << "wine's console has a screen only on a display: ui.console_on_a_display";
    FreeConsole();
    ASSERT_TRUE(AllocConsole()) << GetLastError();
    HANDLE screen =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE) << GetLastError();
    CONSOLE_SCREEN_BUFFER_INFO before{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &before)) << GetLastError();
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(screen), 0);
    ASSERT_GE(descriptor, 0);
    std::FILE* out = _fdopen(descriptor, "w");
    ASSERT_NE(out, nullptr);
    const QString name = u"\u0141\u00f3d\u017a"_qs;
    ASSERT_FALSE(localText(name)) << "a code page that holds it tells nothing here";
    writeConsoleText(out, u"No preset "_qs + name);
    wchar_t shown[14] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadConsoleOutputCharacterW(screen, shown, 14, before.dwCursorPosition, &read))
        << GetLastError();
    std::fclose(out); // and the screen buffer with it
    FreeConsole();
    EXPECT_EQ(QString::fromWCharArray(shown, static_cast<qsizetype>(read)),
              u"No preset "_qs + name);
}
#endif

} // namespace
} // namespace morvane::test
