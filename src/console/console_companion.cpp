// morvane-launcher.com, the launcher's console companion. The launcher is a
// program of the window subsystem, so cmd neither waits for it nor gets its
// exit code; cmd finds this console program first when a player types
// "morvane-launcher". It runs the .exe beside it with the same arguments,
// passes its standard output and error through and ends with its exit code.
// Without arguments it only starts the .exe, which opens its window, as
// typing the .exe itself would.
#include "console/companion_line.h"
#include "system/utf8.h"
#include "system/windows_console.h"

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <cstddef>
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

// Bytes of a code page with "?" for each character it lacks: no look-alike,
// which would name another file.
std::string codePageBytes(UINT codePage, std::wstring text) {
    if (text.empty()) return {};
    const bool utf8 = codePage == CP_UTF8;
    if (!utf8) {
        // A character beyond U+FFFF, which these code pages lack, is one "?",
        // not one for each half.
        std::wstring single;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool pair =
                IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1]);
            single += pair ? L'?' : text[i];
            if (pair) ++i;
        }
        text = std::move(single);
    }
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* unknown = utf8 ? nullptr : "?";
    const int length = static_cast<int>(text.size());
    int n = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, unknown, nullptr);
    if (n <= 0) {
        // A code page that takes neither (50220, 54936, ...): its own default.
        flags = 0;
        unknown = nullptr;
        n = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    }
    if (n <= 0) return {};
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), length, bytes.data(), n, unknown, nullptr);
    return bytes;
}

void tell(const std::wstring& text) {
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (morvane::isConsole(err)) {
        morvane::writeConsoleChars(err, text.data(), text.size());
        return;
    }
    // Elsewhere in the console's own code page, as any console program writes.
    const std::string bytes =
        codePageBytes(GetConsoleOutputCP() ? GetConsoleOutputCP() : CP_ACP, text);
    writeAll(err, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// How many of the bytes end whole characters of the system code page: the
// first byte of a double-byte character cut by the end of a read waits for
// the second.
std::size_t wholeCodePageLength(const char* bytes, std::size_t size) {
    std::size_t whole = 0;
    while (whole < size) {
        const std::size_t next = whole + (IsDBCSLeadByte(static_cast<BYTE>(bytes[whole])) ? 2 : 1);
        if (next > size) break;
        whole = next;
    }
    return whole;
}

// One of the launcher's standard streams: a pipe whose writing end only the
// launcher holds, read here overlapped, so that one wait sees both pipes and
// the launcher's end. Onto a console its text goes as characters: from
// UTF-8 where the launcher was asked for it, else from the system code page,
// which the console's own (850 beside 1252) would misread. Elsewhere its
// bytes go on unchanged.
class Relay {
  public:
    Relay() = default;
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;
    ~Relay() {
        if (pending_) {
            CancelIoEx(from_, &read_);
            DWORD got = 0;
            GetOverlappedResult(from_, &read_, &got, TRUE);
        }
        for (HANDLE h : {from_, writeEnd_, read_.hEvent})
            if (h) CloseHandle(h);
    }

    // A pipe of a name of its own: an anonymous pipe cannot be read
    // overlapped. Ours alone: its one instance is the one made here.
    bool open(unsigned index) {
        const std::wstring name = L"\\\\.\\pipe\\morvane-launcher-" +
                                  std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(index);
        from_ = CreateNamedPipeW(
            name.c_str(),
            PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
            kBuffer, kBuffer, 0, nullptr);
        if (from_ == INVALID_HANDLE_VALUE) {
            from_ = nullptr;
            return false;
        }
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        writeEnd_ = CreateFileW(name.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES, 0, &inherit,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (writeEnd_ == INVALID_HANDLE_VALUE) {
            writeEnd_ = nullptr;
            return false;
        }
        read_.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        return read_.hEvent != nullptr;
    }

    HANDLE writeEnd() const { return writeEnd_; }
    // Once the launcher holds it, ours goes.
    void closeWriteEnd() {
        if (writeEnd_) CloseHandle(writeEnd_);
        writeEnd_ = nullptr;
    }
    void sendTo(HANDLE to, bool utf8) {
        to_ = to;
        text_ = utf8 ? CP_UTF8 : morvane::isConsole(to) ? GetACP() : 0;
    }

    // Signalled when the read under way has ended; none when there is none.
    HANDLE readDone() const { return pending_ ? read_.hEvent : nullptr; }

    // Reads and passes on until a read has to wait or the pipe has ended.
    void readOn() {
        while (open_ && !pending_) {
            if (!ReadFile(from_, buffer_ + held_, static_cast<DWORD>(sizeof buffer_ - held_),
                          nullptr, &read_) &&
                GetLastError() != ERROR_IO_PENDING) {
                open_ = false;
                return;
            }
            pending_ = true;
            if (WaitForSingleObject(read_.hEvent, 0) != WAIT_OBJECT_0) return;
            finishRead(FALSE);
        }
    }

    // After readDone() was signalled.
    void readEnded() {
        finishRead(FALSE);
        readOn();
    }

    // After the launcher's end: all it wrote is in the pipe by now, and
    // nothing later counts, whoever else may still hold a writing end.
    void drain() {
        if (pending_) {
            CancelIoEx(from_, &read_);
            finishRead(TRUE);
        }
        DWORD waiting = 0;
        while (open_ && PeekNamedPipe(from_, nullptr, 0, nullptr, &waiting, nullptr) &&
               waiting > 0) {
            if (!ReadFile(from_, buffer_ + held_, static_cast<DWORD>(sizeof buffer_ - held_),
                          nullptr, &read_) &&
                GetLastError() != ERROR_IO_PENDING)
                break;
            pending_ = true;
            finishRead(TRUE);
        }
        open_ = false;
    }

  private:
    static constexpr DWORD kBuffer = 65536;

    void finishRead(BOOL wait) {
        pending_ = false;
        DWORD got = 0;
        if (GetOverlappedResult(from_, &read_, &got, wait))
            pass(got);
        else if (GetLastError() != ERROR_OPERATION_ABORTED)
            open_ = false; // the pipe has ended; a cancelled read took nothing
    }

    void pass(DWORD got) {
        if (!text_) {
            writeAll(to_, buffer_, got);
            return;
        }
        const std::size_t size = held_ + got;
        const std::size_t whole = text_ == CP_UTF8
                                      ? morvane::wholeUtf8Length(std::string_view(buffer_, size))
                                      : wholeCodePageLength(buffer_, size);
        const int n = MultiByteToWideChar(text_, 0, buffer_, static_cast<int>(whole), nullptr, 0);
        if (n > 0) {
            std::wstring text(static_cast<std::size_t>(n), L'\0');
            MultiByteToWideChar(text_, 0, buffer_, static_cast<int>(whole), text.data(), n);
            morvane::writeConsoleChars(to_, text.data(), text.size());
        }
        held_ = size - whole;
        std::memmove(buffer_, buffer_ + whole, held_);
    }

    HANDLE from_ = nullptr;
    HANDLE writeEnd_ = nullptr;
    HANDLE to_ = nullptr;
    UINT text_ = 0; // the code page of text for a console, 0 for bytes
    OVERLAPPED read_{};
    bool pending_ = false;
    bool open_ = true;
    char buffer_[4096];
    std::size_t held_ = 0;
};

// Passes both streams on until the launcher has ended and what it wrote is
// read. The pipes' ends alone would not tell: under wine the desktop process
// that the launcher's first window-system call starts keeps its handles.
void relayUntilEnd(Relay (&relays)[2], HANDLE launcher) {
    for (Relay& r : relays)
        r.readOn();
    for (;;) {
        HANDLE waits[3];
        Relay* reading[2];
        DWORD n = 0;
        for (Relay& r : relays)
            if (r.readDone()) {
                reading[n] = &r;
                waits[n++] = r.readDone();
            }
        if (n == 0) break; // both pipes have ended
        waits[n] = launcher;
        const DWORD woke = WaitForMultipleObjects(n + 1, waits, FALSE, INFINITE);
        if (woke >= n) break; // the launcher has ended, or the wait failed
        reading[woke]->readEnded();
    }
    WaitForSingleObject(launcher, INFINITE);
    for (Relay& r : relays)
        r.drain();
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
    // pages; else it writes the system code page's bytes.
    const bool toConsole = morvane::isConsole(GetStdHandle(STD_OUTPUT_HANDLE)) &&
                           morvane::isConsole(GetStdHandle(STD_ERROR_HANDLE));
    if (toConsole) SetEnvironmentVariableW(morvane::kOutputVariable, morvane::kOutputUtf8);
    Relay relays[2];
    if (!relays[0].open(0) || !relays[1].open(1)) return failed();
    // The launcher gets the writing ends and no other handle of ours.
    HANDLE inherited[] = {relays[0].writeEnd(), relays[1].writeEnd()};
    SIZE_T listSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::vector<std::max_align_t> listSpace(listSize / sizeof(std::max_align_t) + 1);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listSpace.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &listSize)) return failed();
    STARTUPINFOEXW withList{};
    withList.StartupInfo.cb = sizeof withList;
    withList.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    withList.StartupInfo.hStdInput = nullptr;
    withList.StartupInfo.hStdOutput = relays[0].writeEnd();
    withList.StartupInfo.hStdError = relays[1].writeEnd();
    withList.lpAttributeList = list;
    const BOOL started =
        UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                  sizeof inherited, nullptr, nullptr) &&
        CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                       EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &withList.StartupInfo, &pi);
    const DWORD error = GetLastError();
    DeleteProcThreadAttributeList(list);
    for (Relay& r : relays)
        r.closeWriteEnd();
    if (!started) {
        SetLastError(error);
        return failed();
    }
    CloseHandle(pi.hThread);

    relays[0].sendTo(GetStdHandle(STD_OUTPUT_HANDLE), toConsole);
    relays[1].sendTo(GetStdHandle(STD_ERROR_HANDLE), toConsole);
    relayUntilEnd(relays, pi.hProcess);
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}
