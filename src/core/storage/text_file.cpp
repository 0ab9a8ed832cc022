#include "storage/text_file.h"

#include "storage/descriptor_walk.h"
#include "system/directory_listing.h"
#include "system/long_path.h"
#include "system/paths.h"
#include "system/program_dir.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <random>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {

namespace {

constexpr std::string_view kTemporarySuffix = ".saving";
constexpr std::size_t kRandomDigits = 16;
constexpr std::size_t kNameLimit = 255; // bytes in one name on the usual file systems

std::size_t nameStart(const std::string& path) {
    const auto slash = findLastCharacter(path,
#ifdef _WIN32
                                         "\\/:"
#else
                                         "/"
#endif
    );
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string randomDigits() {
    std::random_device rd;
    const std::uint64_t value = (std::uint64_t{rd()} << 32) ^ rd();
    char hex[kRandomDigits + 1];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(value));
    return std::string(hex, kRandomDigits);
}

// ".NAME~0123456789abcdef.saving" beside the target: the leading dot hides it
// from the preset list and the mod scan on POSIX (on Windows the hidden
// attribute does), the random part keeps two saves of one file apart. A name
// too long for that loses its own part rather than being cut inside a
// character.
std::string newTemporaryPath(const std::string& path) {
    const auto start = nameStart(path);
    std::string_view name(path.data() + start, path.size() - start);
    if (1 + name.size() + 1 + kRandomDigits + kTemporarySuffix.size() > kNameLimit) name = {};
    std::string out = path.substr(0, start);
    out += '.';
    out += name;
    out += '~';
    out += randomDigits();
    out += kTemporarySuffix;
    return out;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// How long a lock is waited for: a save of the largest favourites file
// takes well under a second, and only the player's own launchers can hold
// it; the window never waits longer than this.
constexpr auto kLockWait = std::chrono::seconds(2);

// The lock file in the settings folder; hidden, as the temporaries are.
constexpr const char* kLockName = ".settings.lock";

// Waits for `tryOnce` to take the lock, a little longer between tries; false
// once kLockWait has passed.
template <typename Try> bool waitForLock(Try tryOnce) {
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    auto pause = std::chrono::milliseconds(1);
    while (!tryOnce()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace

bool isSaveTemporaryName(std::string_view name) {
    const std::size_t tail = 1 + kRandomDigits + kTemporarySuffix.size();
    if (name.size() < 1 + tail || name.front() != '.') return false;
    if (name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix) return false;
    const std::string_view random = name.substr(name.size() - tail, 1 + kRandomDigits);
    return random.front() == '~' && std::all_of(random.begin() + 1, random.end(), isHexDigit);
}

#ifdef _WIN32

namespace {

std::string systemText(DWORD err) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, err, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string out = n && text ? std::string(text, n) : "error " + std::to_string(err);
    if (text) LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return out;
}

[[noreturn]] void throwError(std::string_view action, const std::string& path, DWORD err) {
    const bool missing = err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
    const std::string reason = systemText(err);
    throw FileError(std::string(action) + " " + path + ": " + reason, missing, reason);
}

[[noreturn]] void throwLastError(std::string_view action, const std::string& path) {
    throwError(action, path, GetLastError());
}

// Closes the handle however the read ends.
struct HandleGuard {
    HANDLE h;
    ~HandleGuard() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

std::string readCapped(const std::string& path, std::size_t cap, bool allowCut, bool* cut) {
    // Shared for delete too, so that another launcher's save may replace
    // the file while this one reads it.
    const HandleGuard file{CreateFileA(path.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.h == INVALID_HANDLE_VALUE) throwLastError("cannot open", path);
    if (GetFileType(file.h) != FILE_TYPE_DISK)
        throw FileError("cannot read " + path + ": Not a regular file", false,
                        "Not a regular file");
    std::string out;
    // Room for what the file holds now, up to the cap (what is read anyway),
    // so that a large file is not copied again and again as it comes in.
    LARGE_INTEGER size;
    try {
        if (GetFileSizeEx(file.h, &size) && size.QuadPart > 0)
            out.reserve(static_cast<std::size_t>(
                std::min<std::uint64_t>(static_cast<std::uint64_t>(size.QuadPart), cap)));
    } catch (const std::bad_alloc&) {
        throwError("cannot read", path, ERROR_NOT_ENOUGH_MEMORY);
    }
    char buf[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.h, buf, sizeof buf, &got, nullptr))
            throwError("cannot read", path, GetLastError());
        if (got == 0) break;
        const std::size_t room = cap - out.size();
        try {
            out.append(buf, std::min<std::size_t>(got, room));
        } catch (const std::bad_alloc&) {
            throwError("cannot read", path, ERROR_NOT_ENOUGH_MEMORY);
        }
        if (got > room) {
            if (!allowCut) throwError("cannot read", path, ERROR_FILE_TOO_LARGE);
            if (cut) *cut = true;
            return out;
        }
    }
    return out;
}

} // namespace

FolderLock::FolderLock(const std::string& directory) : handle_(INVALID_HANDLE_VALUE) {
    // Never renamed; shared with no one, so a second launcher's open waits
    // for this one's close, which also deletes it.
    const std::wstring path = unlimitedPath(joinPath(directory, kLockName));
    DWORD err = 0;
    const bool taken = waitForLock([&] {
        handle_ = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle_ != INVALID_HANDLE_VALUE) return true;
        err = GetLastError();
        // Open in another launcher: wait.
        if (err == ERROR_SHARING_VIOLATION) return false;
        // Denied while the file is there: on its way out after another's
        // close. Denied with no file: a folder that cannot be written, which
        // has no lock to wait for; the save that follows reports it.
        return err != ERROR_ACCESS_DENIED ||
               (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
                GetLastError() != ERROR_ACCESS_DENIED);
    });
    if (!taken) throwError("cannot lock", directory, err);
}

FolderLock::~FolderLock() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

void saveFile(const std::string& path, std::string_view bytes, std::string_view more) {
    // The temporary's name is longer than the target's: it may need the form
    // without the MAX_PATH limit where the target does not.
    std::string tmp;
    std::wstring wideTmp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 8 && h == INVALID_HANDLE_VALUE; ++attempt) {
        tmp = newTemporaryPath(path);
        wideTmp = unlimitedPath(tmp);
        h = CreateFileW(wideTmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (h == INVALID_HANDLE_VALUE) throwLastError("cannot create", tmp);
    bool ok = true;
    for (const std::string_view piece : {bytes, more}) {
        std::size_t done = 0;
        while (ok && done < piece.size()) {
            DWORD wrote = 0;
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(piece.size() - done, 1u << 20));
            ok = WriteFile(h, piece.data() + done, chunk, &wrote, nullptr) && wrote > 0;
            done += wrote;
        }
    }
    ok = ok && FlushFileBuffers(h);
    DWORD err = ok ? 0 : GetLastError();
    CloseHandle(h);
    if (ok) {
        SetFileAttributesW(wideTmp.c_str(), FILE_ATTRIBUTE_NORMAL);
        // Refuses a read-only target, so a file the user protected stays.
        ok = MoveFileExW(wideTmp.c_str(), wideText(path).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (!ok) err = GetLastError();
    }
    if (!ok) {
        DeleteFileW(wideTmp.c_str());
        throwError("cannot save", path, err);
    }
}

void removeStaleTemporaries(const std::string& directory, const NameList& temporaries,
                            std::chrono::seconds age) {
    FILETIME nowFt;
    GetSystemTimeAsFileTime(&nowFt);
    const auto ticks = [](const FILETIME& ft) {
        return (std::uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime;
    };
    const std::uint64_t limit = static_cast<std::uint64_t>(age.count()) * 10000000u;
    for (const std::string_view name : temporaries) {
        if (!isSaveTemporaryName(name)) continue;
        const std::wstring path = unlimitedPath(childPath(directory, name));
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
            (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        // A temporary written after `now` was taken is young, not stale.
        const std::uint64_t now = ticks(nowFt);
        const std::uint64_t written = ticks(data.ftLastWriteTime);
        if (written < now && now - written > limit) DeleteFileW(path.c_str());
    }
}

void deleteFile(const std::string& path) {
    // DeleteFile refuses a read-only file by itself.
    if (!DeleteFileA(path.c_str())) throwLastError("cannot delete", path);
}

// Windows keeps its own rules for who may write where: the settings are
// saved and read as any file.
void saveOwnFile(const std::string& path, std::string_view bytes, std::string_view more) {
    saveFile(path, bytes, more);
}

void clearOwnFile(const std::string& path) {
    deleteFile(path);
}

std::string loadOwnFile(const std::string& path, std::size_t cap, bool) {
    return readCapped(path, cap, false, nullptr);
}

std::string loadOwnFileHead(const std::string& path, std::size_t cap, bool* cut, bool) {
    if (cut) *cut = false;
    return readCapped(path, cap, true, cut);
}

#else

namespace {

[[noreturn]] void throwError(std::string_view action, const std::string& path, int err) {
    const std::string reason = std::strerror(err);
    throw FileError(std::string(action) + " " + path + ": " + reason,
                    err == ENOENT || err == ENOTDIR, reason);
}

[[noreturn]] void throwNotRegular(std::string_view action, const std::string& path) {
    throw FileError(std::string(action) + " " + path + ": Not a regular file", false,
                    "Not a regular file");
}

// Reads what is open as `fd`, up to `cap` bytes.
std::string readOpened(int fd, const struct stat& st, const std::string& path, std::size_t cap,
                       bool allowCut, bool* cut) {
    if (!allowCut && st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > cap)
        throwError("cannot read", path, EFBIG);
    std::string out;
    // Room for what the file holds now, up to the cap (what is read anyway),
    // so that a large file is not copied again and again as it comes in.
    try {
        if (st.st_size > 0)
            out.reserve(static_cast<std::size_t>(
                std::min<std::uintmax_t>(static_cast<std::uintmax_t>(st.st_size), cap)));
    } catch (const std::bad_alloc&) {
        throwError("cannot read", path, ENOMEM);
    }
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            if (errno == EINTR) continue;
            throwError("cannot read", path, errno);
        }
        if (got == 0) break;
        const std::size_t n = static_cast<std::size_t>(got);
        const std::size_t room = cap - out.size();
        try {
            out.append(buf, std::min(n, room));
        } catch (const std::bad_alloc&) {
            throwError("cannot read", path, ENOMEM);
        }
        if (n > room) {
            // The file grew past the cap while it was read, or is cut here.
            if (!allowCut) throwError("cannot read", path, EFBIG);
            if (cut) *cut = true;
            return out;
        }
    }
    return out;
}

// A regular file or nothing: a pipe would wait for a writer and a device may
// never end.
void checkRegular(int fd, struct stat& st, const std::string& path) {
    if (::fstat(fd, &st) != 0) throwError("cannot read", path, errno);
    if (S_ISDIR(st.st_mode)) throwError("cannot read", path, EISDIR);
    if (!S_ISREG(st.st_mode)) throwNotRegular("cannot read", path);
}

std::string readCapped(const std::string& path, std::size_t cap, bool allowCut, bool* cut) {
    // Not blocking, so that a named pipe in the file's place cannot stall the open.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file) throwError("cannot open", path, errno);
    struct stat st {};
    checkRegular(file.get(), st, path);
    return readOpened(file.get(), st, path, cap, allowCut, cut);
}

// A settings file: reached through folders and links the player may trust,
// and the player's own itself (see descriptor_walk.h).
std::string readOwnCapped(const std::string& path, std::size_t cap, bool allowCut, bool* cut,
                          bool readOnlyMedium) {
    const FolderTrust trust = readOnlyMedium ? FolderTrust::OwnOrReadOnly : FolderTrust::Own;
    const WalkedName at = walkToName(path, trust, true, "cannot open");
    // No link is followed here: one that took the place of the name walked is refused.
    const Descriptor file(
        ::openat(at.folder.get(), at.name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!file) throwError("cannot open", path, errno);
    struct stat st {};
    checkRegular(file.get(), st, path);
    if (const auto reason = notOwnReason(file.get(), st, trust))
        throw NotOwnFileError(path, *reason);
    return readOpened(file.get(), st, path, cap, allowCut, cut);
}

int syncDescriptor(int fd) {
    if (saveSyncHook) saveSyncHook(fd);
    return ::fsync(fd);
}

// The name a save replaces, in the folder the walk opened. A symbolic link
// (settings kept in a synced folder) stays: the file at the end of its chain
// gets the bytes, when the walk trusts every link of it. What is there must
// be a regular file the player may write; a device, a pipe or a socket in
// its place is never replaced.
WalkedName saveTarget(const std::string& path, FolderTrust trust) {
    WalkedName at = walkToName(path, trust, true, "cannot save");
    if (!at.exists) return at;
    if (S_ISDIR(at.st.st_mode)) throwError("cannot save", path, EISDIR);
    if (!S_ISREG(at.st.st_mode)) throwNotRegular("cannot save", path);
    // rename() would replace a file whatever its own mode says; a file the
    // user may not write is kept instead.
    if (::faccessat(at.folder.get(), at.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        throwError("cannot save", path, errno);
    return at;
}

void saveIn(const std::string& path, FolderTrust trust, std::string_view bytes,
            std::string_view more) {
    const WalkedName target = saveTarget(path, trust);
    const bool replacing = target.exists;
    const int dir = target.folder.get();
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        tmp = newTemporaryPath(target.name);
        // 0666 is narrowed by the umask; a replaced file's mode is set below.
        fd = ::openat(dir, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                      replacing ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) throwError("cannot create", path, errno);
    int err = 0;
    for (const std::string_view piece : {bytes, more}) {
        std::size_t done = 0;
        while (err == 0 && done < piece.size()) {
            const ssize_t wrote = ::write(fd, piece.data() + done, piece.size() - done);
            if (wrote < 0) {
                if (errno == EINTR) continue;
                err = errno;
                break;
            }
            done += static_cast<std::size_t>(wrote);
        }
    }
    if (err == 0 && replacing && ::fchmod(fd, target.st.st_mode & 07777) != 0) err = errno;
    if (err == 0 && syncDescriptor(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::renameat(dir, tmp.c_str(), dir, target.name.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlinkat(dir, tmp.c_str(), 0);
        throwError("cannot save", path, err);
    }
    // Makes the rename durable; a failure here changes nothing that was written.
    if (const Descriptor folder = openedForReading(target.folder)) syncDescriptor(folder.get());
}

// Removes the name itself, never what a link there leads to.
void deleteAt(const WalkedName& at, const std::string& path) {
    if (!at.exists) throwError("cannot delete", path, ENOENT);
    // unlink would also remove a symlink to a directory; the launcher deletes
    // files only.
    if (S_ISDIR(at.st.st_mode)) throwError("cannot delete", path, EISDIR);
    // unlink asks only the folder; a file its user made read-only is kept,
    // as it is on Windows.
    if (S_ISREG(at.st.st_mode) &&
        ::faccessat(at.folder.get(), at.name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        throwError("cannot delete", path, errno);
    if (::unlinkat(at.folder.get(), at.name.c_str(), 0) != 0)
        throwError("cannot delete", path, errno);
}

} // namespace

void saveFile(const std::string& path, std::string_view bytes, std::string_view more) {
    saveIn(path, FolderTrust::Any, bytes, more);
}

void saveOwnFile(const std::string& path, std::string_view bytes, std::string_view more) {
    saveIn(path, FolderTrust::Own, bytes, more);
}

FolderLock::FolderLock(const std::string& directory) : fd_(-1) {
    folder_ =
        walkToFolder(directory.empty() ? "." : directory, FolderTrust::Own, false, "cannot lock");
    // A file of the player's own that no one else may open, so that no one
    // else can hold the lock: never the folder, which anyone who may read it
    // can lock. The holder deletes it when done; one who got the lock of a
    // file deleted meanwhile takes the new one instead.
    int err = 0;
    const bool taken = waitForLock([&] {
        if (fd_ < 0) {
            fd_ = ::openat(folder_.get(), kLockName,
                           O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
            if (fd_ < 0) {
                err = errno;
                // Root's, left by a launcher root ran here: not one to wait
                // for, and only the player and root may write in this folder.
                if (err == EACCES && ::unlinkat(folder_.get(), kLockName, 0) == 0) return false;
                return err != EINTR;
            }
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            err = errno;
            // Held by another (or a signal came): try again. Any other
            // failure means a file system without such locks.
            return err != EWOULDBLOCK && err != EINTR;
        }
        struct stat held {};
        struct stat there {};
        const bool current =
            ::fstat(fd_, &held) == 0 &&
            ::fstatat(folder_.get(), kLockName, &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            held.st_dev == there.st_dev && held.st_ino == there.st_ino;
        if (current && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            (held.st_mode & 077) == 0)
            return true;
        // Not one this launcher makes (root's, or one others may open, left
        // by a copy of the folder): made anew. Only the player and root may
        // write in this folder.
        if (current) ::unlinkat(folder_.get(), kLockName, 0);
        ::close(fd_);
        fd_ = -1;
        err = EWOULDBLOCK;
        return false;
    });
    if (!taken || fd_ < 0) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        throwError("cannot lock", directory, err);
    }
}

FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    ::unlinkat(folder_.get(), kLockName, 0);
    ::close(fd_); // and the lock goes with it
}

namespace {

void removeIfStale(int dfd, const char* name, std::chrono::system_clock::time_point now,
                   std::chrono::seconds age) {
    struct stat st {};
    // Only this user's own files, never through a link.
    if (::fstatat(dfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
        return;
    const auto written = std::chrono::system_clock::from_time_t(st.st_mtime);
    if (now - written > age) ::unlinkat(dfd, name, 0);
}

} // namespace

void removeStaleTemporaries(const std::string& directory, const NameList& temporaries,
                            std::chrono::seconds age) {
    if (temporaries.empty()) return;
    const int dfd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return;
    const auto now = std::chrono::system_clock::now();
    for (const std::string_view name : temporaries)
        if (isSaveTemporaryName(name)) removeIfStale(dfd, std::string(name).c_str(), now, age);
    ::close(dfd);
}

void deleteFile(const std::string& path) {
    deleteAt(walkToName(path, FolderTrust::Any, false, "cannot delete"), path);
}

void clearOwnFile(const std::string& path) {
    const WalkedName at = walkToName(path, FolderTrust::Own, false, "cannot delete");
    // The link stays, as it does for a save, and the list it leads to is
    // emptied: deleting the link would leave the list where it points.
    if (at.exists && S_ISLNK(at.st.st_mode)) {
        saveOwnFile(path, {});
        return;
    }
    deleteAt(at, path);
}

std::string loadOwnFile(const std::string& path, std::size_t cap, bool readOnlyMedium) {
    return readOwnCapped(path, cap, false, nullptr, readOnlyMedium);
}

std::string loadOwnFileHead(const std::string& path, std::size_t cap, bool* cut,
                            bool readOnlyMedium) {
    if (cut) *cut = false;
    return readOwnCapped(path, cap, true, cut, readOnlyMedium);
}

#endif

void removeStaleTemporaries(const std::string& directory, std::chrono::seconds age) {
    // Read entry by entry: a preset folder of a hundred thousand names is
    // never held whole just to find the few temporaries in it. What a reading
    // that fails part-way passed is still removed when stale.
    NameList temporaries;
    try {
        forEachEntry(directory, [&temporaries](const EntryView& e) {
            if (e.isFile && isSaveTemporaryName(e.name)) temporaries.push_back(e.name);
            return true;
        });
    } catch (const std::bad_alloc&) {
        // Those found before memory ran out.
    }
    removeStaleTemporaries(directory, temporaries, age);
}

std::string loadFile(const std::string& path, std::size_t cap) {
    return readCapped(path, cap, false, nullptr);
}

std::string loadFileHead(const std::string& path, std::size_t cap, bool* cut) {
    if (cut) *cut = false;
    return readCapped(path, cap, true, cut);
}

} // namespace morvane
