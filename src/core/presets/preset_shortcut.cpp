#include "presets/preset_shortcut.h"

#include "launch/process_start.h"
#include "presets/preset_file.h"
#include "storage/settings_location.h"
#include "storage/text_file.h"
#include "system/paths.h"
#include "system/program_dir.h"
#include "system/utf8.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>
#else
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {

std::string presetDisplayName(std::string_view presetFileName) {
    if (endsWithPresetExtension(presetFileName))
        presetFileName.remove_suffix(kPresetExtension.size());
    return std::string(presetFileName);
}

#ifndef _WIN32

namespace {

FileError shortcutError(const std::string& path, int error) {
    return FileError("cannot write " + path, error == ENOENT, std::strerror(error));
}

// Text a desktop entry can hold: UTF-8, and of the control characters only
// those its string values have escapes for.
bool fitsDesktopEntry(std::string_view text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F) return false;
    }
    return isUtf8(text);
}

// A string value: backslash, tab, CR and newline escaped; a blank at the
// start too, since readers drop blanks after "=".
std::string stringValue(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == ' ' && out.empty())
            out += "\\s";
        else
            out += c;
    }
    return out;
}

// One argument of Exec: in double quotes, where " ` $ \ take a backslash,
// and % is doubled, since it starts a field code.
std::string execArgument(std::string_view arg) {
    std::string out = "\"";
    for (const char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    out += '"';
    return out;
}

std::string markerLine(std::string_view presetFileName) {
    return std::string(kShortcutMarkerKey) + "=" + stringValue(presetFileName);
}

// Made by the launcher for this preset: it carries the marker that names it.
bool isOurs(const std::string& path, std::string_view presetFileName) {
    std::string text;
    try {
        text = loadFile(path, kValueFileCap);
    } catch (const FileError&) {
        return false;
    }
    const std::string marker = markerLine(presetFileName);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (std::string_view(text).substr(start, end - start) == marker) return true;
        start = end + 1;
    }
    return false;
}

// A new file with exactly `bytes`; an existing one is never touched.
void createNew(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) throw shortcutError(path, errno);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(path.c_str());
        throw shortcutError(path, error);
    }
}

} // namespace

std::string desktopEntryFileName(std::string_view presetFileName) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name = "morvane-launcher-preset-";
    // ".lpr" as saves write it is left out. In any other case its dot is
    // written _2E, which no other name gives: B.lpr, B.LPR and B.LPR.lpr, three
    // presets on Linux, keep an entry each.
    std::size_t escapedDot = std::string_view::npos;
    if (presetFileName.size() > kPresetExtension.size() &&
        presetFileName.ends_with(kPresetExtension))
        presetFileName.remove_suffix(kPresetExtension.size());
    else if (endsWithPresetExtension(presetFileName))
        escapedDot = presetFileName.size() - kPresetExtension.size();
    for (std::size_t i = 0; i < presetFileName.size(); ++i) {
        const char c = presetFileName[i];
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            c == '-' || (c == '.' && i != escapedDot)) {
            name += c;
        } else {
            name += '_';
            name += kHex[u >> 4];
            name += kHex[u & 0xF];
        }
    }
    return name + ".desktop";
}

std::optional<std::string> desktopEntryText(std::string_view launcherPath,
                                            std::string_view presetFileName) {
    if (!fitsDesktopEntry(launcherPath) || !fitsDesktopEntry(presetFileName)) return std::nullopt;
    const std::string exec =
        execArgument(launcherPath) + " --preset " + execArgument(presetFileName);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           stringValue("Morvane: " + presetDisplayName(presetFileName)) +
           "\n"
           "Exec=" +
           stringValue(exec) +
           "\n"
           "Icon=morvane-launcher\n"
           "Terminal=false\n"
           "Categories=Game;\n" +
           markerLine(presetFileName) + "\n";
}

std::optional<std::string> applicationsFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/') return joinPath(withoutClosingSeparator(data), "applications");
    const auto home = homeDirectory(processEnvironment);
    if (!home) return std::nullopt;
    return childPath(*home, ".local/share/applications");
}

std::optional<std::string> presetShortcutFolder() {
    return applicationsFolder();
}

std::string createPresetShortcut(const std::string& folder, const std::string& launcherPath,
                                 const std::string& presetFileName) {
    const auto text = desktopEntryText(launcherPath, presetFileName);
    const std::string path = childPath(folder, desktopEntryFileName(presetFileName));
    if (!text)
        throw FileError("a desktop entry cannot hold the name", false, std::strerror(EILSEQ));
    makeDirectories(folder);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || !isOurs(path, presetFileName))
            throw FileError(path + " was not made for this preset", false, std::strerror(EEXIST));
        saveFile(path, *text);
    } else {
        createNew(path, *text);
    }
    return path;
}

#else

namespace {

// COM for this thread, when no one (Qt) has set it up already.
class ComScope {
  public:
    ComScope() : owned_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (owned_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

  private:
    bool owned_;
};

template <typename T> class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_) p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T** out() { return &p_; }
    T* operator->() const { return p_; }
    T* get() const { return p_; }

  private:
    T* p_ = nullptr;
};

FileError comError(const std::string& what, HRESULT hr) {
    return FileError(what + ": error " + std::to_string(static_cast<unsigned long>(hr)), false,
                     "error " + std::to_string(static_cast<unsigned long>(hr)));
}

// The description marks the shortcuts the launcher made, for one preset each.
std::wstring marker(const std::string& presetFileName) {
    return wideText(std::string(kShortcutMarkerKey) + " " + presetFileName);
}

// The launcher's own folder, as the shell gives the shortcuts it makes: the
// launcher, and the game it starts, then run there and not wherever the
// shell happens to be.
std::wstring folderOf(const std::wstring& program) {
    const auto cut = program.find_last_of(L"\\/");
    if (cut == std::wstring::npos) return {};
    std::wstring folder = program.substr(0, cut);
    // "C:" alone would be the drive's current folder, not its root.
    if (folder.empty() || folder.back() == L':') folder += L'\\';
    return folder;
}

} // namespace

std::optional<std::string> presetShortcutFolder() {
    wchar_t path[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, 0, path)))
        return std::nullopt;
    // A desktop under a user name the code page cannot spell, by its short
    // form: a look-alike of the name would be another user's folder.
    return codePagePath(path);
}

std::string createPresetShortcut(const std::string& folder, const std::string& launcherPath,
                                 const std::string& presetFileName) {
    const std::string path =
        childPath(folder, "Morvane - " + presetDisplayName(presetFileName) + ".lnk");
    const std::wstring widePath = wideText(path);
    ComScope com;
    ComPtr<IShellLinkW> link;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.out()));
    if (FAILED(hr)) throw comError("no shell link", hr);
    ComPtr<IPersistFile> file;
    hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.out()));
    if (FAILED(hr)) throw comError("no shell link file", hr);

    const HANDLE created = CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) {
        CloseHandle(created);
    } else if (GetLastError() == ERROR_FILE_EXISTS) {
        // Replaced only when it is one the launcher made for this preset.
        wchar_t description[INFOTIPSIZE] = L"";
        if (FAILED(file->Load(widePath.c_str(), STGM_READ)) ||
            FAILED(link->GetDescription(description, INFOTIPSIZE)) ||
            marker(presetFileName) != description)
            throw FileError(path + " was not made for this preset", false, std::strerror(EEXIST));
    } else {
        throw FileError("cannot write " + path, false,
                        "error " + std::to_string(static_cast<unsigned long>(GetLastError())));
    }
    const std::wstring arguments = L"--preset " + quoteArgument<wchar_t>(wideText(presetFileName));
    const std::wstring program = wideText(launcherPath);
    if (FAILED(hr = link->SetPath(program.c_str())) ||
        FAILED(hr = link->SetWorkingDirectory(folderOf(program).c_str())) ||
        FAILED(hr = link->SetArguments(arguments.c_str())) ||
        FAILED(hr = link->SetDescription(marker(presetFileName).c_str())) ||
        FAILED(hr = file->Save(widePath.c_str(), TRUE))) {
        if (created != INVALID_HANDLE_VALUE) DeleteFileW(widePath.c_str());
        throw comError("cannot write " + path, hr);
    }
    return path;
}

#endif

} // namespace morvane
