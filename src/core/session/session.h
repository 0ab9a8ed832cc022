#pragma once

#include "favorites/favorites_file.h"
#include "launch/launch_options.h"
#include "system/name_list.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The longest text a box of the main window holds, in the characters it
// shows: the longest command line Windows starts, so no longer value could
// reach the game, and at that length a box still takes a key press within a
// frame. A value longer than that is refused whole: a box never shows one
// cut short, nor is one written back shortened.
inline constexpr std::size_t kTextBoxLength = 32767;

// The session's texts, each the value of one box (the runner has none).
enum class SessionText { ExePath, GameDirectory, Mod, Additional, MaxFps, Server, Runner };
// The check boxes of the run options.
enum class SessionCheck { EnableConsole, Fullscreen, EnableCheats, SkipIntro, SetMaxFps };

// What the session tells the player; the ui turns each into its own words.
enum class SessionMessage {
    CannotRead,               // file, reason
    GamePathNotSet,           //
    ModsFound,                // count, game directory
    BadStart,                 // the start or the preview failed
    BadStartOfWindowsProgram, // the same for a Windows program started without a runner
    InvalidPreset,            // a preset whose first line is not the header
    InvalidPresetVersion,
    PresetNotLoaded,
    PresetNotSaved,
    NoPreset, // name, preset directory
    FavoritesNotDeleted,
    FavoritesDeleted,
};
struct SessionNote {
    SessionMessage message;
    std::vector<std::string> args; // the system's bytes
    // A box's text the code page cannot spell, as the view holds it: the
    // argument after `args`, which the session has no bytes for.
    std::optional<SessionText> typed = std::nullopt;
};

enum class SessionQuestion { Quit };

// How the session reaches the player and the controls. The window shows
// values in its boxes and asks in modal boxes; a script has standard error.
class SessionView {
  public:
    virtual ~SessionView() = default;
    virtual void tell(const SessionNote& note) = 0;
    virtual bool ask(SessionQuestion question) = 0;
    // The characters `text` takes when shown: the system's code page decides.
    // Never more than its bytes.
    virtual std::size_t shownLength(std::string_view text) const = 0;
    // A box's text the code page cannot spell, which the session holds no
    // bytes of: the characters it shows and whether it ends with a
    // separator, and a closing separator put at its end as typed.
    struct Typed {
        std::size_t shownLength = 0;
        bool endsWithSeparator = false;
    };
    virtual Typed typed(SessionText) const { return {}; }
    virtual void addSeparatorAsTyped(SessionText) {}

    // What the session changed itself, for the controls to show. A change
    // the ui writes into the session does not come back here.
    virtual void showText(SessionText, const std::string&) {}
    virtual void showCheck(SessionCheck, CheckState) {}
    virtual void showCloseAfterStart(bool) {}
    // The preset list of `directory` (without its closing separator), as
    // the session keeps it.
    virtual void showPresets(const std::string& /*directory*/, const NameList& /*names*/) {}
    // The server list as a whole, and one entry more when given; either
    // leaves the server box empty.
    virtual void showFavorites(NameList) {}
    virtual void addFavorite(std::optional<std::string_view>) {}
    // The mod list. The mod box keeps its text: a scan empties it first
    // through showText.
    virtual void showMods(NameList) {}
};

// What the program may have read before the load sequence asks for it (see
// StartupReadAhead). The load takes a list only when it asks for
// exactly the directory read.
class SessionReadAhead {
  public:
    virtual ~SessionReadAhead() = default;
    virtual FavoritesSnapshot favorites() = 0;
    virtual std::optional<NameList> presets(const std::string& directory) = 0;
    virtual std::optional<NameList> mods(const std::string& gameDirectory) = 0;
    // A mod scan left for later may wait for the window to come up:
    // startMods lets it go on (mods() starts it too), and whenModsRead calls
    // `done` once mods() can answer without waiting, at once when it can
    // already. `done` may run on a thread of the read-ahead's own, under its
    // lock: it only passes word on (posts an event) and never calls back
    // into the read-ahead. An empty one forgets what was given before.
    virtual void startMods() {}
    virtual void whenModsRead(std::function<void()> done) {
        if (done) done();
    }
};

// When the load's own mod scan lists the game directory: at once, or when
// finishLoadScan is called (once the window shows, or when the list itself
// is wanted first). Either way it fills the list only and leaves the mod box
// as it is; its message, if any, comes with the load.
enum class ModListing { Now, Later };

// One run of the launcher: the launch options and settings it holds, the
// load sequence that reads them, what is kept and what is written, the game
// start and the close sequence. Works in the system's bytes; a text the ui
// could not convert is set as nothing, and every operation that would name a
// file or start the game with it fails as it fails for a bad value.
class Session {
  public:
    // `programDir` gives the first executable path; `settingsDir` is where
    // exepath.set, other.set, runner.set, favorites.lst and the default
    // preset directory live: the program directory for a portable launcher,
    // or a per-user folder, made when a file is first written there.
    Session(std::string programDir, std::string settingsDir, SessionView& view);
    // The same with no view yet: nothing is shown or told, and every
    // question is answered No, until setView gives one.
    Session(std::string programDir, std::string settingsDir);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A read-only program folder of the player's own whose settings files
    // are read until the settings folder has its own (see directoryToRead).
    void setReadFallback(std::string folder) { readFallback_ = std::move(folder); }
    const std::string& readFallback() const { return readFallback_; }
    // Used by the load only.
    void setReadAhead(SessionReadAhead* readAhead) { readAhead_ = readAhead; }
    // The view the session reaches the player through from here on; null
    // for none.
    void setView(SessionView* view) { view_ = view ? view : &noView_; }

    const std::string& programDir() const { return programDir_; }
    const std::string& settingsDir() const { return settingsDir_; }

    // ---- the values, as the controls hold them ----
    // Nothing for a text the code page cannot spell.
    void setText(SessionText field, std::optional<std::string> text);
    std::optional<std::string> text(SessionText field) const;
    void setCheck(SessionCheck field, CheckState value);
    CheckState check(SessionCheck field) const;
    void setCloseAfterStart(bool close) { closeAfterStart_ = close; }
    bool closeAfterStart() const { return closeAfterStart_; }
    // The preset directory the list shows, without a closing separator.
    const std::string& presetDirectory() const { return presetDirectory_; }
    // The folder the readme `readmeName` is looked for in.
    std::string readmeDirectory(const std::string& readmeName) const;

    // The option set; nothing when a text of it has no bytes.
    std::optional<LaunchOptions> launchOptions() const;

    // ---- the load sequence ----
    // Runs once, to its end, before the window is first shown: favourites,
    // exepath.set, other.set (with the preset list), runner.set, then a quiet
    // mod scan. Each file is taken as read before its message is shown, so
    // that a close sequence run from inside a message writes what was read.
    void load(ModListing listing = ModListing::Now);
    // The listing a load left for later; false when there was none.
    bool finishLoadScan();
    bool loadScanPending() const { return loadScan_.has_value(); }
    // Lets the listing the load left for later be read, and calls `ready`
    // once finishLoadScan will not wait for it (perhaps on another thread,
    // perhaps at once); an empty `ready` forgets an earlier one.
    void whenLoadScanReady(std::function<void()> ready);
    // What a script does instead: the settings read as load reads them, but
    // no favourites, no mod scan and nothing written.
    void loadSettings();

    // ---- presets ----
    // Applies a preset file, value by value: one that fails part-way keeps
    // what came before. False when it ended with a message.
    bool applyPreset(const std::string& path);
    // The same for the listed preset `name`; false without a message for a
    // name without bytes.
    bool applyListedPreset(const std::optional<std::string>& name);
    // The preset a command line names: a path when it holds a separator,
    // else a listed file, named as listed or without ".lpr".
    bool loadNamedPreset(const std::string& name);
    // The preset file's text for the values as they are now; nothing when
    // a text has no bytes or holds a double quote, which the file cannot.
    std::optional<std::string> presetText() const;
    // Saves the values as they are now as the preset `name` of the preset
    // directory, and lists it again; false, after its message, when they
    // could not be saved, also for a name or a value that has no bytes.
    bool savePreset(const std::optional<std::string>& name);
    // Shows the preset list of `directory`; false when it cannot be listed.
    bool openPresetDirectory(const std::string& directory);
    // The same for a folder the player typed, taken from the working
    // directory when relative; false also for one without bytes.
    bool openTypedPresetDirectory(const std::optional<std::string>& typed);
    // The default preset directory, the settings folder.
    void showDefaultPresets();
    // Lists the preset directory again as it is now; an empty list when it
    // cannot be listed.
    void refreshPresets();
    // Deletes the listed preset `name`, when given, and lists the folder
    // again: a file that could not be deleted is still listed.
    void deletePreset(const std::optional<std::string>& name);
    // Makes the shortcut that starts `launcher` with the listed preset
    // `name` and gives its path; nothing when none was made (no place for
    // shortcuts, a launcher that is gone, a name or path without bytes).
    std::optional<std::string> createPresetShortcut(const std::optional<std::string>& name,
                                                    const std::optional<std::string>& launcher);

    // ---- game start ----
    // The line "Show command line" shows; nothing when a text has no bytes.
    std::optional<std::string> previewLine() const;
    // Writes exepath.set and starts the game; false after its message.
    bool startGame();

    // ---- favourites and mods ----
    void saveFavorite();
    void clearFavoriteList();
    // Lists the mods of the game directory, first giving it its closing
    // separator (and writing other.set); a quiet scan has no result message.
    // A folder the code page cannot spell is one the scan cannot open: it
    // finds nothing there, and says so with the folder as typed.
    void scanMods(bool quiet);

    // ---- the way out ----
    // exepath.set, other.set and runner.set as every way out writes them:
    // only files the load has read, never one kept. Never throws.
    void saveOnTheWayOut();
    // Saves, then asks whether to quit.
    bool askToQuit();
    // The close sequence: saves and ends the session, once. False when it
    // had already run. From here on the load goes no further.
    bool close();
    bool ended() const { return ended_; }

  private:
    enum class Start { Window, Script };
    struct Text {
        std::string bytes;
        bool spelled = true;
    };
    Text& field(SessionText f);
    const Text& field(SessionText f) const;
    CheckState& checkField(SessionCheck f);

    bool readSettings(Start start);
    // The scan up to its listing: false when it ended there (no folder).
    bool prepareScan();
    // The mod box and its list emptied, as every scan starts.
    void clearMods();
    void scanUnspelledFolder(bool quiet);
    // The mods of `gameDirectory`, from `readAhead` when it read that folder.
    void listMods(const std::string& gameDirectory, bool quiet, SessionReadAhead* readAhead);
    void readExePathSetting();
    void readOtherSettingsSetting();
    void readRunnerSetting();
    void fillFavorites();
    void saveExePathFile(); // throws FileError
    void saveOtherSettingsFile();
    void saveRunnerFile();
    void cannotRead(const std::string& file, const std::string& reason);
    void tell(SessionMessage message, std::vector<std::string> args = {});
    bool fits(std::string_view text) const;
    // Sets a text the session itself brings, when it fits its box.
    bool setWhole(SessionText f, std::string text);
    void showPresetsAt(const std::string& directory, NameList names);
    bool listsPreset(std::string_view name) const;
    NameList fittingFavorites(NameList entries) const;
    SessionReadAhead* listsReadAhead() const;
    std::string settingsDirForWriting() const;
    std::string readDirFor(const char* name) const;

    std::string programDir_;
    std::string settingsDir_;
    bool perUser_;
    // Until a view is given.
    class NoView final : public SessionView {
      public:
        void tell(const SessionNote&) override {}
        bool ask(SessionQuestion) override { return false; }
        std::size_t shownLength(std::string_view text) const override { return text.size(); }
    };
    NoView noView_;
    SessionView* view_;
    std::string readFallback_;
    SessionReadAhead* readAhead_ = nullptr;
    // A message of the load has been open: the lists are read afresh.
    bool listsReadAheadStale_ = false;
    bool ended_ = false;
    // The listing the load left for later: the folder as the load found it,
    // and what the load read ahead, kept for that listing alone.
    struct LoadScan {
        std::string gameDirectory;
        SessionReadAhead* readAhead;
    };
    std::optional<LoadScan> loadScan_;
    // Ends the listing left for later: what it read ahead calls nothing more.
    LoadScan takeLoadScan();

    Text exePath_{kDefaultExeName};
    Text gameDirectory_;
    Text mod_;
    Text additional_;
    Text maxFps_{kDefaultMaxFps};
    Text server_;
    // The command the game is started through; empty for none.
    Text runner_;
    LaunchOptions checks_; // the check boxes only
    bool closeAfterStart_ = false;
    std::string presetDirectory_;
    // What the preset list shows: the names as listed there.
    NameList presets_;

    // The digest of the favorites.lst bytes the server list shows.
    std::uint64_t favoritesDigest_ = 0;
    bool favoritesAppendable_ = false;
    // Settings files that were there but could not be read at start, left as
    // they are for the whole session; while loading, also those not read yet.
    bool keepExePathFile_ = false;
    bool keepOtherSettingsFile_ = false;
    bool keepRunnerFile_ = false;
    bool keepFavoritesFile_ = false;
    // A runner.set was there at start: it is written on the way out even when
    // the runner was cleared. Without one, no runner writes none.
    bool runnerFileFound_ = false;
};

// Whether a preset name given on a command line is a path rather than a
// name of the list: it holds a separator.
bool isPresetPath(std::string_view name);

} // namespace morvane
