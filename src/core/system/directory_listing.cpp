#include "system/directory_listing.h"

#include "system/listing_through.h"
#include "system/paths.h"
#include "system/program_dir.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#elif defined(__linux__)
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {

#ifdef _WIN32

std::size_t listingSizeHint(const std::string&) {
    return 0; // Windows tells no directory's size
}

std::optional<std::string> listedName(const std::wstring& name, const std::wstring& shortName) {
    if (auto bytes = codePageText(name)) return bytes;
    // A look-alike would name another file: a name the code page cannot
    // spell is listed by its short (8.3) name, which names this one.
    if (shortName.empty()) return std::nullopt;
    return codePageText(shortName);
}

bool forEachEntryThrough(const std::string& directory, FindNextFunction findNext,
                         const EntryVisit& visit) {
    if (directory.empty()) return false;
    std::string pattern = directory;
    if (findLastCharacter(pattern, "\\/") != pattern.size() - 1) pattern.push_back('\\');
    pattern.push_back('*');
    WIN32_FIND_DATAW data;
    const HANDLE h = FindFirstFileW(wideText(pattern).c_str(), &data);
    // Not even "." in it: the root of an empty drive.
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    const std::unique_ptr<void, decltype(&FindClose)> closing(h, &FindClose);
    for (;;) {
        const std::wstring_view wide = data.cFileName;
        if (wide != L"." && wide != L"..") {
            if (const std::optional<std::string> name =
                    listedName(data.cFileName, data.cAlternateFileName)) {
                EntryView e;
                e.name = *name;
                e.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                e.isFile = !e.isDirectory;
                e.hidden =
                    (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
                if (!visit(e)) return true;
            }
        }
        if (!findNext(h, &data)) return GetLastError() == ERROR_NO_MORE_FILES;
    }
}

bool forEachEntry(const std::string& directory, const EntryVisit& visit) {
    return forEachEntryThrough(directory, &FindNextFileW, visit);
}

OpenDirectory::OpenDirectory(const std::string& directory) {
    const DWORD attributes = GetFileAttributesW(wideText(directory).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        path_ = directory;
}

OpenDirectory::~OpenDirectory() = default;

bool OpenDirectory::isOpen() const {
    return !path_.empty();
}

bool OpenDirectory::forEachEntry(const EntryVisit& visit) const {
    return isOpen() && morvane::forEachEntry(path_, visit);
}

bool OpenDirectory::forEachEntryIn(std::string_view name, const EntryVisit& visit) const {
    return isOpen() && morvane::forEachEntry(childPath(path_, name), visit);
}

#elif defined(__linux__)

namespace {

struct FdClose {
    void operator()(const int* fd) const { ::close(*fd); }
};

// Not blocking: nothing in a directory's place can stall the open.
constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

// What one directory entry is; false to stop.
bool visitEntry(int dfd, const char* name, unsigned char type, const EntryVisit& visit) {
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) return true;
    EntryView e;
    e.name = name;
    e.hidden = name[0] == '.';
    if (type == DT_DIR) {
        e.isDirectory = true;
    } else if (type == DT_REG) {
        e.isFile = true;
    } else if (type == DT_LNK || type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(dfd, name, &st, 0) == 0) {
            e.isDirectory = S_ISDIR(st.st_mode);
            e.isFile = S_ISREG(st.st_mode);
        }
    }
    return visit(e);
}

// The listing of the directory open as `fd`, which it closes. The records
// are read straight from the descriptor: no DIR around it, which would cost
// an fstat and two fcntl for each folder of the mod scan.
bool listOpen(int fd, ReadEntriesFunction readEntries, const EntryVisit& visit) {
    if (fd < 0) return false;
    const std::unique_ptr<int, FdClose> closing(&fd);
    // Room for a few hundred names per call; a small folder takes one.
    alignas(8) char buffer[16 * 1024];
    for (;;) {
        const long got = readEntries(fd, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (long at = 0; at < got;) {
            // Each record: 8-byte inode, 8-byte offset, 2-byte length, 1-byte
            // type, then the name with its 0.
            const char* record = buffer + at;
            unsigned short length = 0;
            std::memcpy(&length, record + 16, sizeof length);
            if (length < 20 || length > got - at) return false; // not a record
            const auto type = static_cast<unsigned char>(record[18]);
            if (!visitEntry(fd, record + 19, type, visit)) return true;
            at += length;
        }
    }
}

long readEntries(int fd, void* buffer, std::size_t size) {
    return static_cast<long>(::getdents64(fd, buffer, size));
}

} // namespace

std::size_t listingSizeHint(const std::string& directory) {
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_size <= 0) return 0;
    // A directory's size counts its entries' records, names and all.
    constexpr std::uintmax_t kMost = std::uintmax_t{1} << 30;
    return static_cast<std::size_t>(
        std::min<std::uintmax_t>(static_cast<std::uintmax_t>(st.st_size), kMost));
}

bool forEachEntryThrough(const std::string& directory, ReadEntriesFunction read,
                         const EntryVisit& visit) {
    if (directory.empty()) return false;
    return listOpen(::open(directory.c_str(), kOpenFlags), read, visit);
}

bool forEachEntry(const std::string& directory, const EntryVisit& visit) {
    return forEachEntryThrough(directory, &readEntries, visit);
}

OpenDirectory::OpenDirectory(const std::string& directory)
    : fd_(directory.empty() ? -1 : ::open(directory.c_str(), kOpenFlags)) {}

OpenDirectory::~OpenDirectory() {
    if (fd_ >= 0) ::close(fd_);
}

bool OpenDirectory::isOpen() const {
    return fd_ >= 0;
}

bool OpenDirectory::forEachEntry(const EntryVisit& visit) const {
    return isOpen() && listOpen(::openat(fd_, ".", kOpenFlags), &readEntries, visit);
}

bool OpenDirectory::forEachEntryIn(std::string_view name, const EntryVisit& visit) const {
    return isOpen() &&
           listOpen(::openat(fd_, std::string(name).c_str(), kOpenFlags), &readEntries, visit);
}

#else
#error "directories are listed by the wide find API on Windows and getdents64 on Linux"
#endif

} // namespace morvane
