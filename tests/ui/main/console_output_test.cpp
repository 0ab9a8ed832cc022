// What the command line prints: on a Windows console as its characters, to
// anything else as the system's bytes.
#include "fixtures/test_support.h"
#include "forms/text_conversion.h"
#include "main/console_output.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
// Wine gives a console a screen to read back only on a display.
bool consoleHasNoScreen() {
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
    return wine && !std::getenv("MORVANE_CONSOLE_ON_A_DISPLAY");
}

// A console of the test's own with a screen buffer on it, read back from
// where its cursor stood when it was made. The stream, the screen and the
// console go with it.
class ConsoleScreen {
  public:
    ConsoleScreen() = default;
    ConsoleScreen(const ConsoleScreen&) = delete;
    ConsoleScreen& operator=(const ConsoleScreen&) = delete;
    ~ConsoleScreen() {
        if (stream_)
            std::fclose(stream_); // and the screen with it
        else if (descriptor_ >= 0)
            _close(descriptor_);
        else if (screen_ != INVALID_HANDLE_VALUE)
            CloseHandle(screen_);
        if (allocated_) FreeConsole();
    }

    // `inheritable`: the screen may be a child process's standard handle.
    void open(bool inheritable = false) {
        FreeConsole();
        ASSERT_TRUE(AllocConsole()) << GetLastError();
        allocated_ = true;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        screen_ = CreateConsoleScreenBuffer(
            GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
            inheritable ? &inherit : nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
        ASSERT_NE(screen_, INVALID_HANDLE_VALUE) << GetLastError();
        CONSOLE_SCREEN_BUFFER_INFO before{};
        ASSERT_TRUE(GetConsoleScreenBufferInfo(screen_, &before)) << GetLastError();
        start_ = before.dwCursorPosition;
    }
    // A stream that writes to the screen.
    void openStream() {
        descriptor_ = _open_osfhandle(reinterpret_cast<intptr_t>(screen_), 0);
        ASSERT_GE(descriptor_, 0);
        stream_ = _fdopen(descriptor_, "w");
        ASSERT_NE(stream_, nullptr);
    }
    // Up to `size` characters from where the cursor stood.
    void read(std::size_t size, std::wstring& shown) const {
        shown.assign(size, L'\0');
        DWORD read = 0;
        ASSERT_TRUE(ReadConsoleOutputCharacterW(screen_, shown.data(), static_cast<DWORD>(size),
                                                start_, &read))
            << GetLastError();
        shown.resize(read);
    }
    HANDLE screen() const { return screen_; }
    std::FILE* stream() const { return stream_; }

  private:
    HANDLE screen_ = INVALID_HANDLE_VALUE;
    COORD start_{};
    int descriptor_ = -1;
    std::FILE* stream_ = nullptr;
    bool allocated_ = false;
};

// A console of the test's own, read back from its screen: "Łódź" as itself,
// not as the code page's "Lódz".
TEST(ConsoleOutput, AConsoleGetsTheCharactersTheCodePageLacks) {
    if (consoleHasNoScreen())
        GTEST_SKIP() << "wine's console has a screen only on a display: ui.console_on_a_display";
    ConsoleScreen console;
    ASSERT_NO_FATAL_FAILURE(console.open());
    ASSERT_NO_FATAL_FAILURE(console.openStream());
    const QString name = u"\u0141\u00f3d\u017a"_qs;
    ASSERT_FALSE(localText(name)) << "a code page that holds it tells nothing here";
    writeConsoleText(console.stream(), u"No preset "_qs + name);
    std::wstring shown;
    ASSERT_NO_FATAL_FAILURE(console.read(14, shown));
    EXPECT_EQ(QString::fromStdWString(shown), u"No preset "_qs + name);
}

// Bytes in the code page, a command line say, shown on a console as their
// characters (the console's own code page is another: 850 beside 1252).
TEST(ConsoleOutput, AConsoleShowsTheCodePagesBytesAsTheirCharacters) {
    if (consoleHasNoScreen())
        GTEST_SKIP() << "wine's console has a screen only on a display: ui.console_on_a_display";
    QString text;
    std::string bytes;
    for (const QString& candidate :
         {u"C:\\caf\u00e9\\morvane.exe"_qs, u"C:\\\u8868\\morvane.exe"_qs})
        if (const auto local = localText(candidate); local && *local != candidate.toStdString()) {
            text = candidate;
            bytes = *local;
            break;
        }
    ASSERT_FALSE(bytes.empty()) << "no text past ASCII in this code page";
    ConsoleScreen console;
    ASSERT_NO_FATAL_FAILURE(console.open());
    ASSERT_NO_FATAL_FAILURE(console.openStream());
    writeConsoleBytes(console.stream(), bytes);
    std::wstring shown;
    ASSERT_NO_FATAL_FAILURE(console.read(static_cast<std::size_t>(text.size()), shown));
    EXPECT_EQ(QString::fromStdWString(shown), text);
}

// The console companion on a console: what the launcher says reaches it as
// its characters, also those the code page lacks, through the pipes between.
TEST(ConsoleOutput, TheCompanionShowsTheLaunchersTextOnItsConsole) {
    if (consoleHasNoScreen())
        GTEST_SKIP() << "wine's console has a screen only on a display: ui.console_on_a_display";
    // The programs beside these tests, in a folder of the test's own, where
    // the launcher finds no settings of anyone's.
    wchar_t self[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const std::filesystem::path bin = std::filesystem::path(self).parent_path();
    TempDir dir;
    const std::filesystem::path launcher = std::filesystem::path(dir.str()) / "launcher";
    std::filesystem::create_directory(launcher);
    for (const auto& entry : std::filesystem::directory_iterator(bin)) {
        const auto name = entry.path().filename().wstring();
        if (entry.path().extension() == L".dll" || name == L"morvane-launcher.exe" ||
            name == L"morvane-launcher.com")
            std::filesystem::copy_file(entry.path(), launcher / name);
    }
    ConsoleScreen console;
    ASSERT_NO_FATAL_FAILURE(console.open(true));
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = console.screen();
    si.hStdError = console.screen();
    const std::wstring program = (launcher / L"morvane-launcher.com").wstring();
    const std::wstring name = L"\u0141\u00f3d\u017a";
    std::wstring line = L"\"" + program + L"\" --preset " + name;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               launcher.wstring().c_str(), &si, &pi))
        << GetLastError();
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    std::wstring shown;
    ASSERT_NO_FATAL_FAILURE(console.read(400, shown));
    EXPECT_EQ(code, 1u) << "no such preset";
    EXPECT_NE(shown.find(name), std::wstring::npos) << QString::fromStdWString(shown).toStdString();
}
#endif

} // namespace
} // namespace morvane::test
