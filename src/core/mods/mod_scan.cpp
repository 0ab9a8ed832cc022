#include "mods/mod_scan.h"

#include "system/directory_listing.h"
#include "system/name_order.h"
#include "system/threads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>

namespace morvane {

namespace {

bool holdsArchive(const OpenDirectory& game, std::string_view name) {
    bool found = false;
    game.forEachEntryIn(name, [&found](const EntryView& e) {
        found = e.isFile && !e.hidden && e.name.ends_with(".pk4");
        return !found;
    });
    return found;
}

// Each thread takes the next batch of folders until none is left; a small
// game directory stays on the calling thread.
constexpr std::size_t kBatch = 64;

// For each name, whether game/name holds an archive; char, not bool, since
// threads write neighbouring entries.
std::vector<char> archiveFlags(const OpenDirectory& game, const NameList& names, unsigned threads) {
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
                    flags[i] = holdsArchive(game, names[i]);
            }
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
            next = names.size();
        }
    };
    const std::size_t batches = (names.size() + kBatch - 1) / kBatch;
    runInParts(std::clamp<std::size_t>(batches, 1, std::max(1u, threads)),
               [&work](std::size_t) { work(); });
    if (failure) std::rethrow_exception(failure);
    return flags;
}

} // namespace

unsigned modScanThreads() {
    return std::clamp(spareProcessors(), 1u, kModScanThreads);
}

NameList findMods(const std::string& gameDirectory, unsigned threads) try {
    const OpenDirectory game(gameDirectory);
    NameList subdirs;
    if (!game.forEachEntry([&subdirs](const EntryView& e) {
            if (e.isDirectory) subdirs.push_back(e.name);
            return true;
        }))
        return {};
    sortByName(subdirs);
    const std::vector<char> flags = archiveFlags(game, subdirs, threads);
    NameList mods;
    for (std::size_t i = 0; i < subdirs.size(); ++i)
        if (flags[i]) mods.push_back(subdirs[i]);
    return mods;
} catch (const std::bad_alloc&) {
    // No memory for the names: no mods, as for a folder that cannot be read.
    return {};
}

NameList findMods(const std::string& gameDirectory) {
    return findMods(gameDirectory, modScanThreads());
}

} // namespace morvane
