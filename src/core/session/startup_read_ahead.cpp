#include "session/startup_read_ahead.h"

#include "mods/mod_scan.h"
#include "presets/preset_list.h"
#include "storage/settings_files.h"
#include "storage/settings_location.h"
#include "storage/text_file.h"
#include "system/paths.h"
#include "system/threads.h"

#include <algorithm>
#include <new>
#include <utility>

namespace morvane {

namespace {

// other.set as the load will read it: from the read-only fallback when that
// is the folder that holds it.
OtherSettingsRead storedSettings(const std::string& dir, const std::string& readFallback) {
    try {
        return readOtherSettings(dir, dir == readFallback);
    } catch (const FileError&) {
        return {}; // the load sequence reports it; nothing to read ahead
    } catch (const std::bad_alloc&) {
        return {};
    }
}

} // namespace

// The readings take as few threads as pay (kReadAheadThreads), each reader
// taking the next reading not yet taken, the longest first; on a single
// processor there is no reader, and each reading is done when the load
// sequence asks for it. Whatever the load asks for before a reader has
// taken it, it reads itself: with one reader on two processors, the
// favourites are read on the window's thread while the reader lists the
// presets. The mod scan adds threads of its own only where processors are left.
StartupReadAhead::StartupReadAhead(const std::string& settingsDir, const std::string& readFallback,
                                   std::function<void()> forQt) {
    const unsigned spare = spareProcessors();
    const unsigned readers = std::min(spare, kReadAheadThreads);
    const OtherSettingsRead stored = storedSettings(
        directoryToRead(settingsDir, readFallback, kOtherSettingsFile), readFallback);
    // The list goes to the stored directory when it can be listed, else to
    // the default preset directory, as the load sequence does. The
    // temporaries of the folder listed are those the listing passed: a
    // folder of a hundred thousand presets is read once. A reading that runs
    // out of memory hands on nothing: the load reads for itself.
    presetsJob_ = pool_.add([this, settingsDir, dir = stored.presetDirectory] {
        try {
            NameList temporaries;
            std::string listed = dir;
            std::optional<NameList> names;
            if (dir.empty() || !(names = listPresets(dir, &temporaries))) {
                listed = settingsDir + kSeparator;
                names = listPresets(listed, &temporaries);
            }
            removeStaleTemporaries(listed, temporaries);
            presets_.directory = std::move(listed);
            if (names) {
                presets_.names = std::move(*names);
                presets_.listed = true;
            }
        } catch (const std::bad_alloc&) {
            presets_ = {};
        }
    });
    // The ui's part only where a reader is free for it while the window's
    // thread starts its toolkit: after the preset list, which at a hundred
    // thousand names is the longest wait of the start, before the
    // favourites, which the window's thread reads itself when no reader has.
    if (forQt) forQt_ = pool_.add(std::move(forQt));
    favoritesJob_ = pool_.add([this, settingsDir, readFallback] {
        try {
            const std::string dir = directoryToRead(settingsDir, readFallback, kFavoritesFile);
            favorites_ = readFavoritesSnapshot(dir, dir == readFallback);
        } catch (const std::bad_alloc&) {
            favorites_ = {}; // as a file that cannot be read: no entry, never appended to
        }
    });
    // The scan runs on the game directory with its closing separator.
    std::string game = stored.gameDirectory;
    if (!game.empty() && !endsWithSeparator(game)) game += kSeparator;
    // The scan's own threads, with the readers, leave the window's thread its processor.
    const unsigned scanThreads = std::clamp(spare + 1 - std::max(readers, 1u), 1u, kModScanThreads);
    modsJob_ = pool_.add(
        [this, game, scanThreads] {
            // With no game directory there is no scan to wait for.
            if (game.empty() || !waitForModStart()) return;
            try {
                mods_.names = findMods(game, scanThreads);
                mods_.directory = game;
                mods_.listed = true;
            } catch (const std::bad_alloc&) {
                mods_ = {};
            }
        },
        [this] { modsDone(); });
    // The settings folder, when the list is elsewhere; last, as nothing waits for it.
    if (!stored.presetDirectory.empty() &&
        withoutClosingSeparator(stored.presetDirectory) != withoutClosingSeparator(settingsDir))
        cleanupJob_ = pool_.add([settingsDir] { removeStaleTemporaries(settingsDir); });
    if (pool_.start(readers) == 0) {
        const std::lock_guard<std::mutex> lock(modsMutex_);
        modsRead_ = true; // read by whoever asks for them
    }
}

StartupReadAhead::~StartupReadAhead() {
    // A scan never asked for is not started on the way out; the readers run
    // what is left and end with the pool.
    {
        const std::lock_guard<std::mutex> lock(modsMutex_);
        closing_ = true;
        onModsRead_ = nullptr;
    }
    modStart_.notify_all();
    // With no reader (one processor), the temporaries go all the same: the
    // preset folder's with its listing, and the settings folder's.
    pool_.finish(presetsJob_);
    if (cleanupJob_) pool_.finish(*cleanupJob_);
}

FavoritesSnapshot StartupReadAhead::favorites() {
    pool_.finish(favoritesJob_);
    if (std::exchange(favoritesGiven_, true)) return {};
    return std::move(favorites_);
}

std::optional<NameList> StartupReadAhead::taken(ReaderPool::Job job, Listed& listing,
                                                const std::string& directory) {
    pool_.finish(job);
    Listed got = std::exchange(listing, Listed{});
    if (!got.listed || got.directory != directory) return std::nullopt;
    return std::move(got.names);
}

std::optional<NameList> StartupReadAhead::presets(const std::string& directory) {
    return taken(presetsJob_, presets_, directory);
}

std::optional<NameList> StartupReadAhead::mods(const std::string& gameDirectory) {
    startMods();
    return taken(modsJob_, mods_, gameDirectory);
}

void StartupReadAhead::waitForQtsPart() {
    if (forQt_) pool_.drop(*forQt_);
}

bool StartupReadAhead::waitForModStart() {
    std::unique_lock<std::mutex> lock(modsMutex_);
    modStart_.wait(lock, [this] { return modsStarted_ || closing_; });
    return !closing_;
}

void StartupReadAhead::modsDone() {
    const std::lock_guard<std::mutex> lock(modsMutex_);
    modsRead_ = true;
    // Under the lock: whoever forgets the call waits for it to end.
    if (onModsRead_ && !closing_) std::exchange(onModsRead_, nullptr)();
}

void StartupReadAhead::startMods() {
    {
        const std::lock_guard<std::mutex> lock(modsMutex_);
        modsStarted_ = true;
    }
    modStart_.notify_all();
}

void StartupReadAhead::whenModsRead(std::function<void()> done) {
    std::unique_lock<std::mutex> lock(modsMutex_);
    if (!modsRead_ || !done) {
        onModsRead_ = std::move(done);
        return;
    }
    lock.unlock();
    done();
}

} // namespace morvane
