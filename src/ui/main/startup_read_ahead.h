#pragma once

#include "favorites/favorites_file.h"
#include "session/session.h"
#include "storage/name_list.h"

#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace morvane {

// The most threads the reading takes beside the window's thread: one alone,
// reading one list after another, left the window waiting (twice as long to
// the window in the start-up bench); a third gained nothing on two.
inline constexpr unsigned kReadAheadThreads = 2;

// What the load sequence reads from disk, read on threads of their own from
// the moment the program starts, so that the reading overlaps Qt's own
// start-up: the favourites, the preset list of the stored preset directory
// and the mod scan of the stored game directory. The load sequence takes a
// result only when it asks for exactly what was read ahead; anything else it
// reads itself, as it would without. Temporaries that crashed saves left in
// the settings and preset directories are cleared on those threads too.
class StartupReadAhead final : public SessionReadAhead {
  public:
    // `settingsDir` is the folder of the settings files, favorites.lst and
    // the default preset directory, as the main window is given it, and
    // `readFallback` the folder they may be read from instead (see directoryToRead).
    explicit StartupReadAhead(const std::string& settingsDir, const std::string& readFallback = {});
    ~StartupReadAhead() override; // waits for the threads
    StartupReadAhead(const StartupReadAhead&) = delete;
    StartupReadAhead& operator=(const StartupReadAhead&) = delete;

    // favorites.lst as read.
    FavoritesSnapshot favorites() override;
    // The preset names of `directory`, when that is the directory read ahead.
    std::optional<NameList> presets(const std::string& directory) override;
    // The mods of `gameDirectory`, when that is the directory read ahead.
    std::optional<NameList> mods(const std::string& gameDirectory) override;

  private:
    struct Listed {
        std::string directory;
        NameList names;
        bool listed = false;
    };
    std::future<FavoritesSnapshot> favorites_;
    std::future<Listed> presets_;
    std::future<Listed> mods_;
    std::future<void> cleanup_;
    std::vector<std::thread> readers_;
};

} // namespace morvane
