#include "main/startup_read_ahead.h"

#include "favorites/favorites_file.h"
#include "mods/mod_scan.h"
#include "presets/preset_list.h"
#include "storage/settings_files.h"
#include "storage/settings_location.h"
#include "storage/text_file.h"
#include "system/paths.h"
#include "system/threads.h"

#include <algorithm>
#include <functional>
#include <new>
#include <system_error>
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
    // the default preset directory, as the load sequence does.
    // The temporaries of the folder listed are those the listing passed: a
    // folder of a hundred thousand presets is read once.
    presets_.set([settingsDir, dir = stored.presetDirectory] {
        Listed out;
        NameList temporaries;
        std::string listed = dir;
        std::optional<NameList> names;
        if (dir.empty() || !(names = listPresets(dir, &temporaries))) {
            listed = settingsDir + kSeparator;
            names = listPresets(listed, &temporaries);
        }
        removeStaleTemporaries(listed, temporaries);
        out.directory = listed;
        if (names) {
            out.names = std::move(*names);
            out.listed = true;
        }
        return out;
    });
    favorites_.set([settingsDir, readFallback] {
        const std::string dir = directoryToRead(settingsDir, readFallback, kFavoritesFile);
        return readFavoritesSnapshot(dir, dir == readFallback);
    });
    // The scan runs on the game directory with its closing separator.
    std::string game = stored.gameDirectory;
    if (!game.empty() && !endsWithSeparator(game)) game += kSeparator;
    // The scan's own threads, with the readers, leave the window's thread its processor.
    const unsigned scanThreads = std::clamp(spare + 1 - std::max(readers, 1u), 1u, kModScanThreads);
    mods_.set(
        [this, game, scanThreads] {
            Listed out;
            // With no game directory there is no scan to wait for.
            if (game.empty() || !waitForModStart()) return out;
            out.directory = game;
            out.names = findMods(game, scanThreads);
            out.listed = true;
            return out;
        },
        [this] { modsDone(); });
    // The settings folder, when the list is elsewhere; last, as nothing waits for it.
    if (!stored.presetDirectory.empty() &&
        withoutClosingSeparator(stored.presetDirectory) != withoutClosingSeparator(settingsDir))
        cleanup_.set([settingsDir] { removeStaleTemporaries(settingsDir); });
    // Qt's part only where a reader is free for it while the window's
    // thread starts Qt: after the preset list, which at a hundred thousand
    // names is the longest wait of the start, before the favourites, which
    // the window's thread reads itself when no reader has.
    if (forQt) forQt_.set(std::move(forQt));
    const auto read = [this] {
        presets_.take();
        forQt_.take();
        favorites_.take();
        mods_.take();
        cleanup_.take();
    };
    readers_.reserve(readers);
    for (unsigned r = 0; r < readers; ++r) {
        try {
            readers_.emplace_back(read);
        } catch (const std::system_error&) {
            // Without any thread the load sequence reads for itself (main.cpp);
            // with one, that one reads everything.
            if (readers_.empty()) throw;
            break;
        }
    }
    if (readers_.empty()) {
        const std::lock_guard<std::mutex> lock(modsMutex_);
        modsRead_ = true; // read by whoever asks for them
    }
}

StartupReadAhead::~StartupReadAhead() {
    {
        // A scan never asked for is not started on the way out.
        const std::lock_guard<std::mutex> lock(modsMutex_);
        closing_ = true;
        onModsRead_ = nullptr;
    }
    modStart_.notify_all();
    for (std::thread& reader : readers_)
        reader.join();
    // Never asked for, the preset list still clears its folder's
    // temporaries, and the settings folder is cleared.
    presets_.take();
    cleanup_.take();
}

// A thread that ran out of memory hands on nothing: the load sequence reads
// for itself what it needs.
FavoritesSnapshot StartupReadAhead::favorites() {
    try {
        return favorites_.valid() ? favorites_.get() : FavoritesSnapshot{};
    } catch (const std::bad_alloc&) {
        return {}; // as a file that cannot be read: no entry, never appended to
    }
}

std::optional<NameList> StartupReadAhead::taken(Reading<Listed>& reading,
                                                const std::string& directory) {
    if (!reading.valid()) return std::nullopt;
    Listed got;
    try {
        got = reading.get();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!got.listed || got.directory != directory) return std::nullopt;
    return std::move(got.names);
}

std::optional<NameList> StartupReadAhead::presets(const std::string& directory) {
    return taken(presets_, directory);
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

std::optional<NameList> StartupReadAhead::mods(const std::string& gameDirectory) {
    if (mods_.valid()) startMods();
    return taken(mods_, gameDirectory);
}

} // namespace morvane
