#include "main/startup_read_ahead.h"

#include "favorites/favorites_file.h"
#include "mods/mod_scan.h"
#include "presets/preset_list.h"
#include "storage/paths.h"
#include "storage/settings_files.h"
#include "storage/settings_location.h"
#include "storage/text_file.h"
#include "storage/threads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

namespace morvane {

namespace {

OtherSettingsRead storedSettings(const std::string& settingsDir) {
    try {
        return readOtherSettings(settingsDir);
    } catch (const FileError&) {
        return {}; // the load sequence reports it; nothing to read ahead
    }
}

} // namespace

// The readings take as few threads as pay (kReadAheadThreads), and none on
// a single processor, where each reading is done when the load sequence asks
// for it. The readers take the longest first, the mod scan: a reading no
// reader has begun when the load sequence asks for it runs on the window's
// thread, which would only wait otherwise. On two processors the one reader
// scans the mods while the window's thread reads the favourites and presets.
// The mod scan adds threads of its own only where processors are left.
StartupReadAhead::StartupReadAhead(const std::string& settingsDir,
                                   const std::string& readFallback) {
    const unsigned spare = spareProcessors();
    const auto launch = spare > 0 ? std::launch::async : std::launch::deferred;
    const unsigned readers = std::min(spare, kReadAheadThreads);
    std::vector<std::shared_ptr<Job>> jobs;
    // Each reading is a task whose future the load sequence takes; a deferred
    // one runs on the thread that asks.
    const auto add = [&]<typename Task>(std::future<std::invoke_result_t<Task>>& future,
                                        std::shared_ptr<Job>* claim, Task task) {
        if (launch == std::launch::deferred) {
            future = std::async(std::launch::deferred, std::move(task));
            return;
        }
        auto packaged =
            std::make_shared<std::packaged_task<std::invoke_result_t<Task>()>>(std::move(task));
        future = packaged->get_future();
        auto job = std::make_shared<Job>();
        job->run = [packaged] { (*packaged)(); };
        if (claim) *claim = job;
        jobs.push_back(std::move(job));
    };
    const auto readFavorites = [settingsDir, readFallback] {
        return readFavoritesSnapshot(directoryToRead(settingsDir, readFallback, kFavoritesFile));
    };
    const OtherSettingsRead stored =
        storedSettings(directoryToRead(settingsDir, readFallback, kOtherSettingsFile));
    // The list goes to the stored directory when it can be listed, else to
    // the default preset directory, as the load sequence does.
    // The temporaries of the folder listed are those the listing passed: a
    // folder of a hundred thousand presets is read once.
    const auto listPresetDirectory = [settingsDir, dir = stored.presetDirectory] {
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
    };
    // The scan runs on the game directory with its closing separator.
    std::string game = stored.gameDirectory;
    if (!game.empty() && !endsWithSeparator(game)) game += kSeparator;
    // The scan's own threads, with the readers, leave the window's thread its processor.
    const unsigned scanThreads = std::clamp(spare + 1 - std::max(readers, 1u), 1u, kModScanThreads);
    add(mods_, &modsJob_, [game, scanThreads] {
        Listed out;
        if (game.empty()) return out;
        out.directory = game;
        out.names = findMods(game, scanThreads);
        out.listed = true;
        return out;
    });
    add(presets_, &presetsJob_, listPresetDirectory);
    add(favorites_, &favoritesJob_, readFavorites);
    // The settings folder, when the list is elsewhere; last, as nothing waits for it.
    if (!stored.presetDirectory.empty() &&
        withoutClosingSeparator(stored.presetDirectory) != withoutClosingSeparator(settingsDir))
        add(cleanup_, nullptr, [settingsDir] { removeStaleTemporaries(settingsDir); });
    // Each reader takes the next job no one has taken.
    const auto shared = std::make_shared<std::vector<std::shared_ptr<Job>>>(std::move(jobs));
    const auto read = [shared] {
        for (const std::shared_ptr<Job>& job : *shared)
            if (!job->taken.exchange(true)) job->run();
    };
    readers_.reserve(readers);
    for (unsigned r = 0; r < readers && r < shared->size(); ++r) {
        try {
            readers_.emplace_back(read);
        } catch (const std::system_error&) {
            // Without any thread the load sequence reads for itself (main.cpp);
            // with one, that one reads everything.
            if (readers_.empty()) throw;
            break;
        }
    }
}

StartupReadAhead::~StartupReadAhead() {
    for (std::thread& reader : readers_)
        reader.join();
    // Put off and never asked for, the preset list still clears its folder's
    // temporaries, and the settings folder is cleared.
    if (presets_.valid() &&
        presets_.wait_for(std::chrono::seconds(0)) == std::future_status::deferred)
        presets_.wait();
    if (cleanup_.valid()) cleanup_.wait();
}

void StartupReadAhead::runUnlessTaken(const std::shared_ptr<Job>& job) {
    if (job && !job->taken.exchange(true)) job->run();
}

// A thread that ran out of memory hands on nothing: the load sequence reads
// for itself what it needs.
FavoritesSnapshot StartupReadAhead::favorites() {
    try {
        if (!favorites_.valid()) return {};
        runUnlessTaken(favoritesJob_);
        return favorites_.get();
    } catch (const std::bad_alloc&) {
        return {}; // as a file that cannot be read: no entry, never appended to
    }
}

std::optional<NameList> StartupReadAhead::presets(const std::string& directory) {
    if (!presets_.valid()) return std::nullopt;
    Listed got;
    try {
        runUnlessTaken(presetsJob_);
        got = presets_.get();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!got.listed || got.directory != directory) return std::nullopt;
    return std::move(got.names);
}

std::optional<NameList> StartupReadAhead::mods(const std::string& gameDirectory) {
    if (!mods_.valid()) return std::nullopt;
    Listed got;
    try {
        runUnlessTaken(modsJob_);
        got = mods_.get();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!got.listed || got.directory != gameDirectory) return std::nullopt;
    return std::move(got.names);
}

} // namespace morvane
