#include "main/startup_read_ahead.h"

#include "favorites/favorites_file.h"
#include "mods/mod_scan.h"
#include "presets/preset_list.h"
#include "storage/paths.h"
#include "storage/settings_files.h"
#include "storage/settings_location.h"
#include "storage/text_file.h"

#include <new>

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

StartupReadAhead::StartupReadAhead(const std::string& settingsDir,
                                   const std::string& readFallback) {
    favorites_ = std::async(std::launch::async, [settingsDir, readFallback] {
        return readFavoritesSnapshot(directoryToRead(settingsDir, readFallback, kFavoritesFile));
    });
    const OtherSettingsRead stored =
        storedSettings(directoryToRead(settingsDir, readFallback, kOtherSettingsFile));
    // The list goes to the stored directory when it can be listed, else to
    // the default preset directory, as the load sequence does.
    // The temporaries of the folder listed are those the listing passed: a
    // folder of a hundred thousand presets is read once.
    presets_ = std::async(std::launch::async, [settingsDir, dir = stored.presetDirectory] {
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
    // The settings folder, when the list is elsewhere.
    if (!stored.presetDirectory.empty() &&
        withoutClosingSeparator(stored.presetDirectory) != withoutClosingSeparator(settingsDir))
        cleanup_ =
            std::async(std::launch::async, [settingsDir] { removeStaleTemporaries(settingsDir); });
    // The scan runs on the game directory with its closing separator.
    std::string game = stored.gameDirectory;
    if (!game.empty() && !endsWithSeparator(game)) game += kSeparator;
    mods_ = std::async(std::launch::async, [game] {
        Listed out;
        if (game.empty()) return out;
        out.directory = game;
        out.names = findMods(game);
        out.listed = true;
        return out;
    });
}

// The futures of std::async wait for their threads as they go.
StartupReadAhead::~StartupReadAhead() = default;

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
