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

// The readings take as few threads as pay (kReadAheadThreads), each taking
// the next reading in the order the load sequence asks, and none on a single
// processor, where each reading is done when the load sequence asks for it.
// The mod scan adds threads of its own only where processors are left.
StartupReadAhead::StartupReadAhead(const std::string& settingsDir,
                                   const std::string& readFallback) {
    const unsigned spare = spareProcessors();
    const auto launch = spare > 0 ? std::launch::async : std::launch::deferred;
    const unsigned readers = std::min(spare, kReadAheadThreads);
    std::vector<std::function<void()>> jobs;
    // Each reading is a task whose future the load sequence takes; a deferred
    // one runs on the thread that asks.
    const auto add = [&]<typename Task>(std::future<std::invoke_result_t<Task>>& future,
                                        Task task) {
        if (launch == std::launch::deferred) {
            future = std::async(std::launch::deferred, std::move(task));
            return;
        }
        auto packaged =
            std::make_shared<std::packaged_task<std::invoke_result_t<Task>()>>(std::move(task));
        future = packaged->get_future();
        jobs.push_back([packaged] { (*packaged)(); });
    };
    add(favorites_, [settingsDir, readFallback] {
        return readFavoritesSnapshot(directoryToRead(settingsDir, readFallback, kFavoritesFile));
    });
    const OtherSettingsRead stored =
        storedSettings(directoryToRead(settingsDir, readFallback, kOtherSettingsFile));
    // The list goes to the stored directory when it can be listed, else to
    // the default preset directory, as the load sequence does.
    // The temporaries of the folder listed are those the listing passed: a
    // folder of a hundred thousand presets is read once.
    add(presets_, [settingsDir, dir = stored.presetDirectory] {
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
    // The scan runs on the game directory with its closing separator.
    std::string game = stored.gameDirectory;
    if (!game.empty() && !endsWithSeparator(game)) game += kSeparator;
    // The scan's own threads, with the readers, leave the window's thread its processor.
    const unsigned scanThreads = std::clamp(spare + 1 - std::max(readers, 1u), 1u, kModScanThreads);
    add(mods_, [game, scanThreads] {
        Listed out;
        if (game.empty()) return out;
        out.directory = game;
        out.names = findMods(game, scanThreads);
        out.listed = true;
        return out;
    });
    // The settings folder, when the list is elsewhere; last, as nothing waits for it.
    if (!stored.presetDirectory.empty() &&
        withoutClosingSeparator(stored.presetDirectory) != withoutClosingSeparator(settingsDir))
        add(cleanup_, [settingsDir] { removeStaleTemporaries(settingsDir); });
    // Each reader takes the next job, in the order the load sequence asks.
    const auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(jobs));
    const auto next = std::make_shared<std::atomic<std::size_t>>(0);
    const auto read = [shared, next] {
        for (std::size_t k; (k = (*next)++) < shared->size();)
            (*shared)[k]();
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

// A thread that ran out of memory hands on nothing: the load sequence reads
// for itself what it needs.
FavoritesSnapshot StartupReadAhead::favorites() {
    try {
        return favorites_.valid() ? favorites_.get() : FavoritesSnapshot{};
    } catch (const std::bad_alloc&) {
        return {}; // as a file that cannot be read: no entry, never appended to
    }
}

std::optional<NameList> StartupReadAhead::presets(const std::string& directory) {
    if (!presets_.valid()) return std::nullopt;
    Listed got;
    try {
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
        got = mods_.get();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!got.listed || got.directory != gameDirectory) return std::nullopt;
    return std::move(got.names);
}

} // namespace morvane
