// What the command line prints: on a Windows console as its characters, to
// anything else as the system's bytes.
#include "fixtures/code_page.h"
#include "fixtures/test_support.h"
#include "forms/text_conversion.h"
#include "main/console_output.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace morvane::test {
namespace {

// Text and the bytes it is written as where it is not a console's.
struct Redirected {
    const char* what;
    QString text;
    std::string bytes;
};

std::vector<Redirected> redirectedCases() {
    std::vector<Redirected> cases = {
        {"ASCII", u"No preset Co-op night\n"_qs, "No preset Co-op night\n"},
        {"a lone surrogate", u"a"_qs + QChar(0xD800) + u"b"_qs, "a?b"},
    };
#ifdef _WIN32
    switch (GetACP()) {
    case 1252:
        cases.push_back({"\u0142 has a look-alike l", u"No preset \u0142ad"_qs, "No preset ?ad"});
        cases.push_back({"\u00f3 is 1252's", u"No preset \u0141\u00f3d\u017a"_qs,
                         std::string("No preset ?") + '\xf3' + "d?"});
        cases.push_back({"one ? for a character past U+FFFF", u"a\U0001F600b"_qs, "a?b"});
        break;
    case 932:
        cases.push_back({"\u0142 has a look-alike l", u"No preset \u0142ad"_qs, "No preset ?ad"});
        cases.push_back(
            {"\u00f3 has a look-alike o", u"No preset \u0141\u00f3d\u017a"_qs, "No preset ??d?"});
        cases.push_back({"932's own beside one it lacks", u"\u8868\u0142"_qs, "\x95\x5c?"});
        // A first byte without its second is no character: it goes back as it was.
        cases.push_back({"a byte that is no character", fromLocal("x\x95"), "x\x95"});
        break;
    default:
        ADD_FAILURE() << "no cases for code page " << GetACP();
    }
#else
    cases.push_back(
        {"UTF-8 spells it", u"No preset \u0141\u00f3d\u017a"_qs, "No preset \u0141\u00f3d\u017a"});
    cases.push_back({"a byte that is no character", fromLocal("x\xff"), "x\xff"});
#endif
    return cases;
}

// A file, a pipe or a terminal gets the system's bytes: "?" for a character
// the code page lacks, never a look-alike ("lad", another preset's name).
TEST(ConsoleOutput, RedirectedTextIsTheSystemsBytes) {
    for (const Redirected& c : redirectedCases()) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir / "out";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        writeConsoleText(out, c.text);
        std::fclose(out);
        EXPECT_EQ(readBytes(path), c.bytes);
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

// The programs beside these tests, copied into `folder`, where the launcher
// finds no settings of anyone's; without `withLauncher` the companion alone.
void copyPrograms(const std::filesystem::path& folder, bool withLauncher = true) {
    wchar_t self[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const std::filesystem::path bin = std::filesystem::path(self).parent_path();
    std::filesystem::create_directory(folder);
    for (const auto& entry : std::filesystem::directory_iterator(bin)) {
        const auto name = entry.path().filename().wstring();
        if (name == L"morvane-launcher.com" ||
            (withLauncher &&
             (entry.path().extension() == L".dll" || name == L"morvane-launcher.exe")))
            std::filesystem::copy_file(entry.path(), folder / name);
    }
}

// The companion in `folder` with `arguments`, writing to `out` and `err`
// (inheritable); its exit code.
void runCompanion(const std::filesystem::path& folder, const std::wstring& arguments, HANDLE out,
                  HANDLE err, DWORD& code) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    si.hStdError = err;
    const std::wstring program = (folder / L"morvane-launcher.com").wstring();
    std::wstring line = L"\"" + program + L"\" " + arguments;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               folder.wstring().c_str(), &si, &pi))
        << GetLastError();
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

std::string narrow(const std::wstring& shown) {
    return QString::fromStdWString(shown).toStdString();
}

// The console companion on a console: what the launcher says reaches it as
// its characters, also those the code page lacks, through the pipes between.
TEST(ConsoleOutput, TheCompanionShowsTheLaunchersTextOnItsConsole) {
    if (consoleHasNoScreen())
        GTEST_SKIP() << "wine's console has a screen only on a display: ui.console_on_a_display";
    TempDir dir;
    const std::filesystem::path launcher = std::filesystem::path(dir.str()) / "launcher";
    ASSERT_NO_FATAL_FAILURE(copyPrograms(launcher));
    ConsoleScreen console;
    ASSERT_NO_FATAL_FAILURE(console.open(true));
    const std::wstring name = L"\u0141\u00f3d\u017a";
    DWORD code = 0;
    ASSERT_NO_FATAL_FAILURE(
        runCompanion(launcher, L"--preset " + name, console.screen(), console.screen(), code));
    std::wstring shown;
    ASSERT_NO_FATAL_FAILURE(console.read(400, shown));
    EXPECT_EQ(code, 1u) << "no such preset";
    EXPECT_NE(shown.find(name), std::wstring::npos) << narrow(shown);
}

// Only standard output on the console: the launcher writes the code page's
// bytes, and the console, whose own code page is another (437 or 850 beside
// 1252), shows them as the characters they are in the system's.
TEST(ConsoleOutput, TheCompanionShowsTheCodePagesBytesOnItsConsole) {
    if (consoleHasNoScreen())
        GTEST_SKIP() << "wine's console has a screen only on a display: ui.console_on_a_display";
    TempDir dir;
    const std::filesystem::path launcher = std::filesystem::path(dir.str()) / "launcher";
    ASSERT_NO_FATAL_FAILURE(copyPrograms(launcher));
    const LocalText word = localWord();
    writeBytes(dir / "launcher\\exepath.set", "C:\\" + word.bytes + "\\morvane.exe");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE err = CreateFileW((launcher / L"err.txt").wstring().c_str(), GENERIC_WRITE, 0,
                                   &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(err, INVALID_HANDLE_VALUE) << GetLastError();
    ConsoleScreen console;
    ASSERT_NO_FATAL_FAILURE(console.open(true));
    DWORD code = 1;
    runCompanion(launcher, L"--print-command-line", console.screen(), err, code);
    CloseHandle(err);
    std::wstring shown;
    ASSERT_NO_FATAL_FAILURE(console.read(400, shown));
    EXPECT_EQ(code, 0u) << readBytes(dir / "launcher\\err.txt");
    const std::wstring path = (u"C:\\"_qs + word.text + u"\\morvane.exe"_qs).toStdWString();
    EXPECT_EQ(shown.find(path), 0u) << narrow(shown);
}

// The companion's own message on a console, as its characters: a folder
// the code page cannot spell is named as it is, not by look-alikes.
TEST(ConsoleOutput, TheCompanionsOwnMessageOnItsConsoleIsItsCharacters) {
    if (consoleHasNoScreen())
        GTEST_SKIP() << "wine's console has a screen only on a display: ui.console_on_a_display";
    TempDir dir;
    const std::wstring name = L"\u0141\u00f3d\u017a";
    const std::filesystem::path alone = std::filesystem::path(dir.str()) / name;
    ASSERT_NO_FATAL_FAILURE(copyPrograms(alone, false));
    ConsoleScreen console;
    ASSERT_NO_FATAL_FAILURE(console.open(true));
    DWORD code = 0;
    ASSERT_NO_FATAL_FAILURE(
        runCompanion(alone, L"--version", console.screen(), console.screen(), code));
    std::wstring shown;
    ASSERT_NO_FATAL_FAILURE(console.read(400, shown));
    EXPECT_EQ(code, 1u) << "no launcher beside it";
    EXPECT_NE(shown.find(L"\\" + name + L"\\morvane-launcher.exe: error "), std::wstring::npos)
        << narrow(shown);
}
#endif

} // namespace
} // namespace morvane::test
