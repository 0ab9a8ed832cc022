// morvane-launcher.com, the launcher's console companion. The launcher is a
// program of the window subsystem, so cmd neither waits for it nor gets its
// exit code; cmd finds this console program first when a player types
// "morvane-launcher". It runs the .exe beside it with the same arguments,
// passes its standard output and error through and ends with its exit code.
// Without arguments it only starts the .exe, which opens its window, as
// typing the .exe itself would.
#include "console/companion_line.h"
#include "storage/utf8.h"
#include "storage/windows_console.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::wstring ownPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

void writeAll(HANDLE to, const char* data, DWORD size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(to, data, size, &written, nullptr) || written == 0) return;
        data += written;
        size -= written;
    }
}

void tell(const std::wstring& text) {
    // In the console's own code page, as any console program writes.
    const UINT codePage = GetConsoleOutputCP() ? GetConsoleOutputCP() : CP_ACP;
    const int n = WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    if (n <= 0) return;
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n,
                        nullptr, nullptr);
    writeAll(GetStdHandle(STD_ERROR_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()));
}

// Copies one pipe to one of our own handles until the launcher closes its
// end: bytes unchanged, or, where the launcher was asked for UTF-8 because
// both go to a console, as characters onto the console.
struct Relay {
    HANDLE from;
    HANDLE to;
    bool utf8;
};

DWORD WINAPI relay(void* param) {
    const Relay* r = static_cast<const Relay*>(param);
    char buffer[4096];
    std::size_t held = 0;
    DWORD got = 0;
    while (
        ReadFile(r->from, buffer + held, static_cast<DWORD>(sizeof buffer - held), &got, nullptr) &&
        got > 0) {
        if (!r->utf8) {
            writeAll(r->to, buffer, got);
            continue;
        }
        const std::size_t size = held + got;
        const std::size_t whole = morvane::wholeUtf8Length(std::string_view(buffer, size));
        const int n = MultiByteToWideChar(CP_UTF8, 0, buffer, static_cast<int>(whole), nullptr, 0);
        if (n > 0) {
            std::wstring text(static_cast<std::size_t>(n), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, buffer, static_cast<int>(whole), text.data(), n);
            morvane::writeConsoleChars(r->to, text.data(), text.size());
        }
        held = size - whole;
        std::memmove(buffer, buffer + whole, held);
    }
    return 0;
}

} // namespace

int main() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::wstring> arguments;
    for (int i = 1; argv && i < argc; ++i)
        arguments.emplace_back(argv[i]);
    if (argv) LocalFree(argv);

    const std::wstring self = ownPath();
    if (self.empty()) {
        tell(L"Cannot find the folder of the program.\r\n");
        return 1;
    }
    const std::wstring program = morvane::windowProgramBeside(self);
    std::wstring line = morvane::companionCommandLine(program, arguments);

    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const auto failed = [&program] {
        tell(L"Cannot start " + program + L": error " + std::to_wstring(GetLastError()) + L"\r\n");
        return 1;
    };

    if (arguments.empty()) {
        if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &si, &pi))
            return failed();
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return 0;
    }

    // Pipes rather than our own handles: a program of the window subsystem
    // may not write to a console it is not attached to. Both on a console,
    // the launcher writes UTF-8, shown as its characters whatever the code
    // pages; else its bytes go on as it wrote them.
    const bool toConsole = morvane::isConsole(GetStdHandle(STD_OUTPUT_HANDLE)) &&
                           morvane::isConsole(GetStdHandle(STD_ERROR_HANDLE));
    if (toConsole) SetEnvironmentVariableW(morvane::kOutputVariable, morvane::kOutputUtf8);
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    if (!CreatePipe(&outRead, &outWrite, &inherit, 0) ||
        !CreatePipe(&errRead, &errWrite, &inherit, 0))
        return failed();
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = outWrite;
    si.hStdError = errWrite;
    const BOOL started = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &si, &pi);
    // Only the launcher holds the writing ends now, so the relays end with it.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (!started) return failed();
    CloseHandle(pi.hThread);

    // Standard error on a thread of its own, standard output here, so that
    // neither pipe fills while the other is read.
    Relay err{errRead, GetStdHandle(STD_ERROR_HANDLE), toConsole};
    HANDLE errRelay = CreateThread(nullptr, 0, relay, &err, 0, nullptr);
    if (!errRelay) {
        // Unread, the pipe would stop the launcher at its first message.
        CloseHandle(errRead);
        errRead = nullptr;
    }
    Relay out{outRead, GetStdHandle(STD_OUTPUT_HANDLE), toConsole};
    relay(&out);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    if (errRelay) {
        WaitForSingleObject(errRelay, INFINITE);
        CloseHandle(errRelay);
    }
    CloseHandle(outRead);
    if (errRead) CloseHandle(errRead);
    return static_cast<int>(code);
}
