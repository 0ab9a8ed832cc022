#include "storage/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {

namespace {

std::size_t nameStart(const std::string& path) {
    const auto slash = path.find_last_of(
#ifdef _WIN32
        "\\/:"
#else
        "/"
#endif
    );
    return slash == std::string::npos ? 0 : slash + 1;
}

} // namespace

std::string temporaryPathFor(const std::string& path) {
    // A leading dot hides the temporary from the preset list and the mod scan
    // on POSIX; on Windows saveFile gives it the hidden attribute instead.
    const auto start = nameStart(path);
    std::string name = path.substr(start);
    constexpr std::size_t kNameLimit = 255; // bytes in one name on the usual file systems
    constexpr std::string_view kSuffix = ".saving";
    if (1 + name.size() + kSuffix.size() > kNameLimit) {
        // Any name the file system takes must get a temporary it takes too:
        // cut the name and keep it apart from others cut alike by a hash of
        // the whole name. The result is still fixed for one path.
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a
        for (const unsigned char c : name)
            hash = (hash ^ c) * 1099511628211ull;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        name.resize(kNameLimit - 1 - kSuffix.size() - 17);
        name += '~';
        name += hex;
    }
    return path.substr(0, start) + "." + name + std::string(kSuffix);
}

#ifdef _WIN32

namespace {
[[noreturn]] void throwLastError(std::string_view action, const std::string& path) {
    const DWORD err = GetLastError();
    const bool missing = err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND;
    throw FileError(std::string(action) + " " + path + ": error " + std::to_string(err), missing);
}
} // namespace

std::string loadFile(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throwLastError("cannot open", path);
    std::string out;
    char buf[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, buf, sizeof buf, &got, nullptr)) {
            CloseHandle(h);
            throwLastError("cannot read", path);
        }
        if (got == 0) break;
        out.append(buf, got);
    }
    CloseHandle(h);
    return out;
}

void saveFile(const std::string& path, const std::string& bytes) {
    const std::string tmp = temporaryPathFor(path);
    SetFileAttributesA(tmp.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE h = CreateFileA(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE) throwLastError("cannot create", tmp);
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        DWORD wrote = 0;
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        ok = WriteFile(h, bytes.data() + done, chunk, &wrote, nullptr) && wrote > 0;
        done += wrote;
    }
    ok = ok && FlushFileBuffers(h);
    CloseHandle(h);
    if (ok) {
        SetFileAttributesA(tmp.c_str(), FILE_ATTRIBUTE_NORMAL);
        ok = MoveFileExA(tmp.c_str(), path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (!ok) {
        const DWORD err = GetLastError();
        DeleteFileA(tmp.c_str());
        SetLastError(err);
        throwLastError("cannot save", path);
    }
}

void deleteFile(const std::string& path) {
    if (!DeleteFileA(path.c_str())) throwLastError("cannot delete", path);
}

#else

namespace {
std::string describe(std::string_view action, const std::string& path, int err) {
    return std::string(action) + " " + path + ": " + std::strerror(err);
}
} // namespace

std::string loadFile(const std::string& path) {
    // Not blocking, so that a named pipe in the file's place cannot stall the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw FileError(describe("cannot open", path, errno), errno == ENOENT || errno == ENOTDIR);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A pipe would wait for a writer and a device may never end.
        const std::string why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        ::close(fd);
        throw FileError("cannot read " + path + ": " + why, false);
    }
    std::string out;
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            throw FileError(describe("cannot read", path, err), false);
        }
        if (got == 0) break;
        out.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return out;
}

void saveFile(const std::string& path, const std::string& bytes) {
    const std::string tmp = temporaryPathFor(path);
    // Keep the permissions of the file being replaced; a new file gets the
    // usual 0666 less the umask.
    mode_t mode = 0666;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw FileError(describe("cannot create", tmp, errno), errno == ENOENT || errno == ENOTDIR);
    int err = 0;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    if (err == 0 && ::fchmod(fd, mode) != 0) err = errno;
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        ::unlink(tmp.c_str());
        throw FileError(describe("cannot save", path, err), false);
    }
}

void deleteFile(const std::string& path) {
    struct stat st {};
    // unlink would also remove a symlink to a directory; the launcher deletes
    // files only.
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw FileError(describe("cannot delete", path, EISDIR), false);
    if (::unlink(path.c_str()) != 0)
        throw FileError(describe("cannot delete", path, errno), errno == ENOENT);
}

#endif

} // namespace morvane
