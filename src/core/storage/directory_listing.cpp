#include "storage/directory_listing.h"

#include "storage/paths.h"
#include "storage/program_dir.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#endif
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {

unsigned usableProcessors() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

void runInParts(std::size_t parts, const std::function<void(std::size_t)>& part) {
    std::vector<std::thread> helpers;
    std::size_t started = 1;
    try {
        helpers.reserve(parts);
        for (; started < parts; ++started)
            helpers.emplace_back(part, started);
    } catch (const std::exception&) {
        // No more threads: this one runs the rest.
    }
    if (parts > 0) part(0);
    for (std::size_t p = started; p < parts; ++p)
        part(p);
    for (auto& helper : helpers)
        helper.join();
}

bool nameLess(std::string_view a, std::string_view b) {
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

// The first 16 bytes of a name in ASCII lower case, as two big-endian words
// (zero past its end), so that most comparisons are two integer compares.
// Names whose heads are equal are compared whole.
struct SortKey {
    std::uint64_t head[2];
    std::size_t index;
};

SortKey sortKey(std::string_view name, std::size_t index) {
    SortKey key{{0, 0}, index};
    for (std::size_t i = 0; i < 16; ++i) {
        const auto c = i < name.size() ? static_cast<unsigned char>(asciiLower(name[i])) : 0u;
        key.head[i / 8] = key.head[i / 8] << 8 | c;
    }
    return key;
}

// The order of the names, as their keys sorted.
std::vector<SortKey> sortedKeys(const NameList& names) {
    const auto less = [&names](const SortKey& a, const SortKey& b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        return nameLess(names[a.index], names[b.index]);
    };
    std::vector<SortKey> keys(names.size());
    // A long list is keyed and sorted in a few parts at once, then merged.
    constexpr std::size_t kPart = 32768;
    const std::size_t parts = std::max<std::size_t>(
        1, std::min<std::size_t>({usableProcessors(), 4, (names.size() + kPart - 1) / kPart}));
    std::vector<std::size_t> bounds;
    for (std::size_t p = 0; p <= parts; ++p)
        bounds.push_back(names.size() * p / parts);
    const auto sortPart = [&](std::size_t p) noexcept {
        for (std::size_t i = bounds[p]; i < bounds[p + 1]; ++i)
            keys[i] = sortKey(names[i], i);
        std::sort(keys.begin() + static_cast<std::ptrdiff_t>(bounds[p]),
                  keys.begin() + static_cast<std::ptrdiff_t>(bounds[p + 1]), less);
    };
    runInParts(parts, sortPart);
    for (std::size_t width = 1; width < parts; width *= 2)
        for (std::size_t p = 0; p + width < parts; p += 2 * width) {
            const std::size_t last = std::min(p + 2 * width, parts);
            std::inplace_merge(keys.begin() + static_cast<std::ptrdiff_t>(bounds[p]),
                               keys.begin() + static_cast<std::ptrdiff_t>(bounds[p + width]),
                               keys.begin() + static_cast<std::ptrdiff_t>(bounds[last]), less);
        }
    return keys;
}

} // namespace

void sortByName(NameList& names) {
    const std::vector<SortKey> keys = sortedKeys(names);
    NameList sorted;
    sorted.reserve(names.size(), names.byteSize());
    for (const SortKey& key : keys)
        sorted.push_back(names[key.index]);
    names = std::move(sorted);
}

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

bool forEachEntry(const std::string& directory,
                  const std::function<bool(const EntryView&)>& visit) {
    if (directory.empty()) return false;
    std::string pattern = directory;
    if (findLastCharacter(pattern, "\\/") != pattern.size() - 1) pattern.push_back('\\');
    pattern.push_back('*');
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(wideText(pattern).c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        const std::wstring_view wide = data.cFileName;
        if (wide == L"." || wide == L"..") continue;
        const std::optional<std::string> name = listedName(data.cFileName, data.cAlternateFileName);
        if (!name) continue;
        EntryView e;
        e.name = *name;
        e.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        e.isFile = !e.isDirectory;
        e.hidden = (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
        if (!visit(e)) break;
    } while (FindNextFileW(h, &data));
    FindClose(h);
    return true;
}

#else

namespace {

// What one directory entry is; false to stop.
bool visitEntry(int dfd, const char* name, unsigned char type,
                const std::function<bool(const EntryView&)>& visit) {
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

} // namespace

std::size_t listingSizeHint(const std::string& directory) {
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_size <= 0) return 0;
    // A directory's size counts its entries' records, names and all.
    constexpr std::uintmax_t kMost = std::uintmax_t{1} << 30;
    return static_cast<std::size_t>(
        std::min<std::uintmax_t>(static_cast<std::uintmax_t>(st.st_size), kMost));
}

#ifdef __linux__

// The entries straight from the kernel into a buffer on the stack: a mod
// scan opens thousands of small folders, and opendir would add a stat call
// and a buffer on the heap to each.
bool forEachEntry(const std::string& directory,
                  const std::function<bool(const EntryView&)>& visit) {
    if (directory.empty()) return false;
    // Not blocking, as opendir opens: nothing in a directory's place can stall it.
    const int dfd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (dfd < 0) return false;
    alignas(dirent64) char buffer[32768];
    for (bool more = true; more;) {
        const ssize_t got = ::getdents64(dfd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t at = 0; at < got && more;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer + at);
            more = visitEntry(dfd, d->d_name, d->d_type, visit);
            at += d->d_reclen;
        }
    }
    ::close(dfd);
    return true;
}

namespace {

// An ext4 directory with a hash index: its positions are the hashes of its
// names, in the order a reading returns them, and a reading that starts at
// any position gives the entries from there on.
bool cutsIntoHashRanges(int fd) {
    struct statfs fs {};
    constexpr decltype(fs.f_type) kExt4 = 0xEF53;
    if (::fstatfs(fd, &fs) != 0 || fs.f_type != kExt4) return false;
    int flags = 0;
    return ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_INDEX_FL) != 0;
}

// One range of positions, [from, to), of the directory `st` names; false when
// the reading does not look as it must (the directory was replaced, or its
// positions are not what they seemed), and the caller then reads it whole.
bool readRange(const std::string& directory, const struct stat& st, std::uint64_t from,
               std::uint64_t to, const std::function<void(const EntryView&)>& visit) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat same {};
    bool good = ::fstat(fd, &same) == 0 && same.st_dev == st.st_dev && same.st_ino == st.st_ino &&
                ::lseek(fd, static_cast<off_t>(from), SEEK_SET) == static_cast<off_t>(from);
    alignas(dirent64) char buffer[32768];
    // The position of the next entry; the first one's own is not told, only
    // that it is at `from` or past it.
    std::uint64_t position = from;
    bool first = true;
    for (bool more = good; more;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) good = false;
        if (got <= 0) break;
        for (ssize_t at = 0; at < got && more;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer + at);
            at += d->d_reclen;
            if (position >= to) {
                more = false;
                break;
            }
            // Positions only grow along a reading.
            const auto after = static_cast<std::uint64_t>(d->d_off);
            if (after <= position) {
                good = more = false;
                break;
            }
            // The first entry is this range's only when the one after it is
            // still in it (or just at its end); otherwise the range may hold
            // no entry at all and this one be the next range's.
            if (first && after > to) {
                good = more = false;
                break;
            }
            first = false;
            visitEntry(fd, d->d_name, d->d_type, [&visit](const EntryView& e) {
                visit(e);
                return true;
            });
            position = after;
        }
    }
    ::close(fd);
    return good;
}

// The entries of a large hashed directory read in `parts` ranges at once, as
// forEachEntryInParts says; 0, with nothing visited, when that cannot be done.
std::size_t readInHashRanges(const std::string& directory, std::size_t parts,
                             const std::function<void(std::size_t, const EntryView&)>& visit) {
    // Below this a directory is read faster than threads start.
    constexpr off_t kLarge = 256 * 1024;
    struct stat st {};
    if (parts < 2 || directory.empty() || ::stat(directory.c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode) || st.st_size < kLarge)
        return 0;
    {
        const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return 0;
        const bool hashed = cutsIntoHashRanges(fd);
        ::close(fd);
        if (!hashed) return 0;
    }
    // The positions run below 2^63; each part takes an equal share of them.
    // What a part saw is kept apart, so that a failed reading leaves no trace.
    const std::uint64_t share = (std::uint64_t{1} << 63) / parts;
    // Names in one buffer a part, with what each entry is.
    struct Seen {
        NameList names;
        std::vector<unsigned char> kinds; // bit 0 directory, 1 file, 2 hidden
    };
    std::vector<Seen> seen(parts);
    std::vector<char> good(parts, 0);
    const auto readPart = [&](std::size_t p) noexcept {
        try {
            const std::uint64_t to = p + 1 == parts ? UINT64_MAX : share * (p + 1);
            good[p] = readRange(directory, st, share * p, to, [&](const EntryView& e) {
                seen[p].names.push_back(e.name);
                seen[p].kinds.push_back(static_cast<unsigned char>(
                    (e.isDirectory ? 1 : 0) | (e.isFile ? 2 : 0) | (e.hidden ? 4 : 0)));
            });
        } catch (...) {
            good[p] = 0;
        }
    };
    runInParts(parts, readPart);
    if (std::find(good.begin(), good.end(), 0) != good.end()) return 0;
    for (std::size_t p = 0; p < parts; ++p)
        for (std::size_t i = 0; i < seen[p].names.size(); ++i) {
            const unsigned char kind = seen[p].kinds[i];
            visit(p, {seen[p].names[i], (kind & 1) != 0, (kind & 2) != 0, (kind & 4) != 0});
        }
    return parts;
}

} // namespace

#else

bool forEachEntry(const std::string& directory,
                  const std::function<bool(const EntryView&)>& visit) {
    if (directory.empty()) return false;
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return false;
    const int dfd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir))
        if (!visitEntry(dfd, d->d_name, d->d_type, visit)) break;
    ::closedir(dir);
    return true;
}

#endif

#endif

std::size_t forEachEntryInParts(const std::string& directory, std::size_t parts,
                                const std::function<void(std::size_t, const EntryView&)>& visit) {
#ifdef __linux__
    if (const std::size_t read = readInHashRanges(directory, parts, visit)) return read;
#else
    (void)parts; // one reader elsewhere
#endif
    return forEachEntry(directory,
                        [&visit](const EntryView& e) {
                            visit(0, e);
                            return true;
                        })
               ? 1
               : 0;
}

} // namespace morvane
