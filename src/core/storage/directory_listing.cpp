#include "storage/directory_listing.h"

#include "storage/paths.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace morvane {

bool nameLess(const std::string& a, const std::string& b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(asciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(asciiLower(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

namespace {

// A key that orders as nameLess does under the plain byte order: the name in
// ASCII lower case, a NUL (which no file name holds), then the name itself.
// One memcmp per comparison instead of a folding loop.
std::string sortKey(const std::string& name) {
    std::string key;
    key.reserve(2 * name.size() + 1);
    for (const char c : name)
        key.push_back(asciiLower(c));
    key.push_back('\0');
    key += name;
    return key;
}

} // namespace

void sortByName(std::vector<std::string>& names) {
    std::vector<std::string> keys(names.size());
    // A long list is keyed and sorted in a few parts at once, then merged.
    constexpr std::size_t kPart = 16384;
    const std::size_t parts = std::min<std::size_t>(
        {std::max(1u, std::thread::hardware_concurrency()), 4, (names.size() + kPart - 1) / kPart});
    std::vector<std::size_t> bounds;
    for (std::size_t p = 0; p <= std::max<std::size_t>(parts, 1); ++p)
        bounds.push_back(names.size() * p / std::max<std::size_t>(parts, 1));
    // A failure in a part (no memory) is kept and thrown here once every
    // thread has ended, so that no thread is left running.
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto sortPart = [&](std::size_t p) noexcept {
        try {
            for (std::size_t i = bounds[p]; i < bounds[p + 1]; ++i)
                keys[i] = sortKey(names[i]);
            std::sort(keys.begin() + static_cast<std::ptrdiff_t>(bounds[p]),
                      keys.begin() + static_cast<std::ptrdiff_t>(bounds[p + 1]));
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(parts);
    std::size_t next = 1;
    try {
        for (; next < bounds.size() - 1; ++next)
            helpers.emplace_back(sortPart, next);
    } catch (const std::system_error&) {
        // No more threads: this one sorts the rest.
    }
    sortPart(0);
    for (std::size_t p = next; p < bounds.size() - 1; ++p)
        sortPart(p);
    for (auto& helper : helpers)
        helper.join();
    if (failure) std::rethrow_exception(failure);
    for (std::size_t width = 1; width < bounds.size() - 1; width *= 2)
        for (std::size_t p = 0; p + width < bounds.size() - 1; p += 2 * width) {
            const std::size_t last = std::min(p + 2 * width, bounds.size() - 1);
            std::inplace_merge(keys.begin() + static_cast<std::ptrdiff_t>(bounds[p]),
                               keys.begin() + static_cast<std::ptrdiff_t>(bounds[p + width]),
                               keys.begin() + static_cast<std::ptrdiff_t>(bounds[last]));
        }
    for (std::size_t i = 0; i < keys.size(); ++i)
        names[i].assign(keys[i], keys[i].size() / 2 + 1);
}

#ifdef _WIN32

std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& directory) {
    if (directory.empty()) return std::nullopt;
    std::string pattern = directory;
    if (findLastCharacter(pattern, "\\/") != pattern.size() - 1) pattern.push_back('\\');
    pattern.push_back('*');
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? std::optional(std::vector<DirectoryEntry>{})
                                                      : std::nullopt;
    std::vector<DirectoryEntry> out;
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        DirectoryEntry e;
        e.name = name;
        e.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        e.isFile = !e.isDirectory;
        e.hidden = (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
        out.push_back(std::move(e));
    } while (FindNextFileA(h, &data));
    FindClose(h);
    return out;
}

#else

std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& directory) {
    if (directory.empty()) return std::nullopt;
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return std::nullopt;
    const int dfd = ::dirfd(dir);
    std::vector<DirectoryEntry> out;
    while (const dirent* d = ::readdir(dir)) {
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        DirectoryEntry e;
        e.name = name;
        e.hidden = name[0] == '.';
        if (d->d_type == DT_DIR) {
            e.isDirectory = true;
        } else if (d->d_type == DT_REG) {
            e.isFile = true;
        } else if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(dfd, d->d_name, &st, 0) == 0) {
                e.isDirectory = S_ISDIR(st.st_mode);
                e.isFile = S_ISREG(st.st_mode);
            }
        }
        out.push_back(std::move(e));
    }
    ::closedir(dir);
    return out;
}

#endif

} // namespace morvane
