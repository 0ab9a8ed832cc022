#pragma once

#include "favorites/favorites_file.h"
#include "main/font_configuration.h"
#include "session/session.h"
#include "system/name_list.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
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
// and, once the window is up, the mod scan of the stored game directory.
// The load sequence takes a result only when it asks for exactly what was
// read ahead; anything else it reads itself, as it would without.
// Temporaries that crashed saves left in the settings and preset directories
// are cleared on those threads too, and the font configuration Qt would load
// on the window's thread is loaded there first.
class StartupReadAhead final : public SessionReadAhead {
  public:
    // `settingsDir` is the folder of the settings files, favorites.lst and
    // the default preset directory, as the main window is given it, and
    // `readFallback` the folder they may be read from instead (see directoryToRead).
    // `forQt` is the part of Qt's own start a reader does while the window's
    // thread starts Qt, when a reader is free (tests give their own).
    explicit StartupReadAhead(
        const std::string& settingsDir, const std::string& readFallback = {},
        std::function<void()> forQt = [] { loadFontConfiguration(); });
    ~StartupReadAhead() override; // waits for the threads
    StartupReadAhead(const StartupReadAhead&) = delete;
    StartupReadAhead& operator=(const StartupReadAhead&) = delete;

    // favorites.lst as read.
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
    // For the window's thread, before its first font use: waits for Qt's
    // part when a reader is doing it, and keeps any reader from starting it
    // after (Qt then does it itself). Two threads in fontconfig's start at
    // once race on its state. Nothing to wait for once it is done.
    void waitForQtsPart() { forQt_.settle(); }

  private:
    struct Listed {
        std::string directory;
        NameList names;
        bool listed = false;
    };
    // One reading, run once: by the first reader to come to it, or by the
    // one who asks for it before any reader has (the window's thread, which
    // would otherwise wait with its processor idle). `after` runs on the
    // thread that ran it, once its result is there.
    template <typename T> class Reading {
      public:
        template <typename F> void set(F&& read, std::function<void()> after = {}) {
            task_ = std::packaged_task<T()>(std::forward<F>(read));
            result_ = task_.get_future();
            after_ = std::move(after);
            set_ = true;
        }
        // Whether its result is still to be had (for the one who asks).
        bool valid() const { return result_.valid(); }
        // Runs it here unless it was taken; false if it was. Readers touch
        // nothing but the task: the result is the asker's.
        bool take() {
            if (!set_ || taken_.exchange(true)) return false;
            task_();
            if (after_) after_();
            return true;
        }
        // Its result, run here or waited for.
        T get() {
            take();
            return result_.get();
        }
        // Ends it where it stands, for one who must not run beside it:
        // waits for the reader that took it, or leaves it to no one.
        void settle() {
            if (!result_.valid()) return; // never set, or settled before
            if (taken_.exchange(true)) result_.wait();
            result_ = std::future<T>();
        }

      private:
        std::packaged_task<T()> task_;
        std::future<T> result_;
        std::function<void()> after_;
        bool set_ = false; // before any reader starts
        std::atomic<bool> taken_{false};
    };
    // The names of a listing, when it listed `directory`; taken once.
    std::optional<NameList> taken(Reading<Listed>& reading, const std::string& directory);

    Reading<FavoritesSnapshot> favorites_;
    Reading<Listed> presets_;
    Reading<Listed> mods_;
    Reading<void> forQt_;
    Reading<void> cleanup_;
    std::vector<std::thread> readers_;

    // Run by whoever runs the mod scan.
    bool waitForModStart();
    void modsDone();
    std::mutex modsMutex_;
    std::condition_variable modStart_;
    bool modsStarted_ = false;
    bool closing_ = false;
    // Read, or left to whoever asks (no reader).
    bool modsRead_ = false;
    std::function<void()> onModsRead_;
};

} // namespace morvane
