#pragma once

#include "favorites/favorites_file.h"
#include "session/session.h"
#include "system/name_list.h"
#include "system/reader_pool.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace morvane {

// The most threads the reading takes beside the window's thread: one alone,
// reading one list after another, left the window waiting (twice as long to
// the window in the start-up bench); a third gained nothing on two.
inline constexpr unsigned kReadAheadThreads = 2;

// What the load sequence reads from disk, read on threads of their own from
// the moment the program starts, so that the reading overlaps Qt's own
// start-up: the favourites, the preset list of the stored preset directory
// and, once the window is up, the mod scan of the stored game directory.
// The load sequence takes a result only when it asks for exactly what was
// read ahead; anything else it reads itself, as it would without.
// Temporaries that crashed saves left in the settings and preset directories
// are cleared on those threads too, and a part of the ui's own start
// (`forQt`) is done there while the window's thread starts its toolkit.
class StartupReadAhead final : public SessionReadAhead {
  public:
    // `settingsDir` is the folder of the settings files, favorites.lst and
    // the default preset directory, as the session is given it, and
    // `readFallback` the folder they may be read from instead (see
    // directoryToRead). `forQt`, when given, runs on a reader that is free
    // for it, or nowhere (see waitForQtsPart).
    explicit StartupReadAhead(const std::string& settingsDir, const std::string& readFallback = {},
                              std::function<void()> forQt = {});
    ~StartupReadAhead() override;
    StartupReadAhead(const StartupReadAhead&) = delete;
    StartupReadAhead& operator=(const StartupReadAhead&) = delete;

    // favorites.lst as read; once.
    FavoritesSnapshot favorites() override;
    // The preset names of `directory`, when that is the directory read ahead.
    std::optional<NameList> presets(const std::string& directory) override;
    // The mods of `gameDirectory`, when that is the directory read ahead.
    // Starts the mod scan if it has not started yet.
    std::optional<NameList> mods(const std::string& gameDirectory) override;
    // The mod scan waits for this: the window's own start needs the
    // processors more, and its list is filled once the window is up.
    void startMods() override;
    void whenModsRead(std::function<void()> done) override;
    // For the window's thread, before its first font use: waits for the
    // ui's part when a reader is doing it, and keeps any reader from
    // starting it after (the toolkit then does it itself). Two threads in
    // fontconfig's start at once race on its state. Nothing to wait for once
    // it is done.
    void waitForQtsPart();

  private:
    struct Listed {
        std::string directory;
        NameList names;
        bool listed = false;
    };
    // The names of a listing the pool ran, when it listed `directory`; once.
    std::optional<NameList> taken(ReaderPool::Job job, Listed& listing,
                                  const std::string& directory);
    // Run by the mod scan, on whichever thread runs it.
    bool waitForModStart();
    void modsDone();

    // Written by the jobs, read once their job has ended.
    FavoritesSnapshot favorites_;
    bool favoritesGiven_ = false;
    Listed presets_;
    Listed mods_;

    std::mutex modsMutex_;
    std::condition_variable modStart_;
    bool modsStarted_ = false;
    bool closing_ = false;
    // Read, or left to whoever asks (no reader).
    bool modsRead_ = false;
    std::function<void()> onModsRead_;

    std::optional<ReaderPool::Job> forQt_;
    ReaderPool::Job presetsJob_ = 0;
    ReaderPool::Job favoritesJob_ = 0;
    ReaderPool::Job modsJob_ = 0;
    std::optional<ReaderPool::Job> cleanupJob_;
    // Last: its readers end before anything they write to goes.
    ReaderPool pool_;
};

} // namespace morvane
