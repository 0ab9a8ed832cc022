#include "mods/mod_scan.h"

#include "storage/directory_listing.h"
#include "storage/paths.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>

namespace morvane {

namespace {

bool holdsArchive(const std::string& directory) {
    bool found = false;
    forEachEntry(directory, [&found](const EntryView& e) {
        found = e.isFile && !e.hidden && e.name.ends_with(".pk4");
        return !found;
    });
    return found;
}

// Listing a directory is almost all the kernel's work, which runs in parallel
// well: a game directory with thousands of sub-directories is read by a few
// threads, each taking the next batch. A small one stays on the calling thread.
constexpr std::size_t kBatch = 64;
constexpr unsigned kMaxThreads = 8;

// For each name, whether base/name holds an archive; char, not bool, since
// threads write neighbouring entries.
std::vector<char> archiveFlags(const std::string& base, const NameList& names) {
    std::vector<char> flags(names.size(), 0);
    std::atomic<std::size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto work = [&]() noexcept {
        try {
            for (;;) {
                const std::size_t first = next.fetch_add(kBatch);
                if (first >= names.size()) return;
                const std::size_t last = std::min(names.size(), first + kBatch);
                for (std::size_t i = first; i < last; ++i)
                    flags[i] = holdsArchive(childPath(base, names[i]));
            }
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
            next = names.size();
        }
    };

    const std::size_t batches = (names.size() + kBatch - 1) / kBatch;
    const unsigned threads =
        static_cast<unsigned>(std::min<std::size_t>({usableProcessors(), kMaxThreads, batches}));
    // Each thread takes the next batch until none is left.
    runInParts(threads, [&work](std::size_t) { work(); });
    if (failure) std::rethrow_exception(failure);
    return flags;
}

} // namespace

NameList findMods(const std::string& gameDirectory) try {
    NameList subdirs;
    if (!forEachEntryInParts(gameDirectory, std::min(usableProcessors(), 4u),
                             [&subdirs](std::size_t, const EntryView& e) {
                                 if (e.isDirectory) subdirs.push_back(e.name);
                             }))
        return {};
    sortByName(subdirs);
    const std::vector<char> flags = archiveFlags(withoutClosingSeparator(gameDirectory), subdirs);
    NameList mods;
    for (std::size_t i = 0; i < subdirs.size(); ++i)
        if (flags[i]) mods.push_back(subdirs[i]);
    return mods;
} catch (const std::bad_alloc&) {
    // No memory for the names: no mods, as for a folder that cannot be read.
    return {};
}

} // namespace morvane
