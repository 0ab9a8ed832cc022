#pragma once

#include "launch/launch_options.h"
#include "storage/name_list.h"

#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace morvane {

class AboutWindow;
class FileError;
class FileList;
class GameDirectoryWindow;
class Prompts;
class ReadmeViewer;
class StartupReadAhead;

// The launcher's main window. Its controls hold the launch options and the
// settings; the handlers below carry the names of the controls they serve.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    using UrlOpener = std::function<bool(const QString& url)>;

    // `programDir` is the directory of the running executable: it gives the
    // first executable path, the executable dialog's first folder and the
    // readme's place. `settingsDir` is where exepath.set, other.set,
    // favorites.lst and the default preset folder live: the program
    // directory for a portable launcher, which is what the first form means,
    // or a per-user folder, which is made when a file is first written there.
    MainWindow(QString programDir, Prompts& prompts, QWidget* parent = nullptr);
    MainWindow(QString programDir, QString settingsDir, Prompts& prompts,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens the web site; the default hands it to the desktop's handler.
    void setUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }
    // The launcher a preset's shortcut starts; the default is the running program.
    void setLauncherPath(const QString& path) { launcherPath_ = path; }
    // What ends the program after the close sequence; the default leaves the event loop.
    void setProgramEnd(std::function<void()> end) { endProgram_ = std::move(end); }
    // A read-only program folder of the player's own whose settings files
    // are read until the settings folder has its own (see directoryToRead).
    void setReadFallback(const QString& folder) { readFallback_ = folder; }
    // What the load sequence may take instead of reading it itself; used by
    // load only.
    void setReadAhead(StartupReadAhead* readAhead) { readAhead_ = readAhead; }

    // The option set as the controls hold it; throws NotLocalText for text
    // the system's code page cannot spell.
    LaunchOptions launchOptions() const;

    // The load sequence: runs once, to its end, before the window is first shown.
    void load();

    // What a script does instead of load: the settings read as the load
    // sequence reads them, but no mod scan and nothing written.
    void loadSettings();
    // The preset a command line names, applied as "Load" applies the
    // selected one: a file of the list, as listed or without ".lpr", or a
    // path. False when it ended with a message.
    bool loadNamedPreset(const QString& name);
    // What "Run game!" does up to the start, without closing afterwards.
    // False when it ended with its message.
    bool startGame();
    // The line "Show command line" shows; nothing when a box holds text the
    // system's code page cannot spell.
    std::optional<QString> previewLine() const;

  public slots:
    // Both settings files, as every way out writes them; never throws. Also
    // what the desktop's session asks for before it ends.
    void saveOnTheWayOut();

  private slots:
    // Command line and game start.
    void runGame();
    void showCommandLine();
    void hideCommandLine();
    void followMaxFpsBox();
    void toggleCloseAfterStart();
    // Quitting.
    void askToQuit();
    void quit();
    // Favourite servers.
    void saveFavorite();
    void clearFavoriteList();
    // Mods, game directory and executable.
    void scanMods();
    void chooseExecutable();
    void chooseGameDirectory();
    // Presets.
    void savePreset();
    void loadSelectedPreset();
    void choosePresetDirectory();
    void resetPresetDirectory();
    // Off Windows: the command that starts the game, such as wine.
    void chooseRunner();
    void refreshPresets();
    void deletePreset();
    void createPresetShortcut();
    // Information windows.
    void showAbout();
    void visitWebsite();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    enum class Start { Window, Script };
    // Reads the settings files; false when the load goes no further: a
    // first start, or the window closed while one of its messages was open.
    bool readSettings(Start start);
    bool applyPreset(const std::string& path);
    void runCloseSequence();
    QString commandLine() const;
    void saveOtherSettingsFile();
    void fillFavorites();
    // The mod scan; a quiet one, at start, shows no result message.
    void scan(bool quiet);
    bool openWebsite();
    void buildControls();
    void buildMenus();
    void saveExePathFile();    // throws FileError
    void readExePathSetting(); // throws FileError
    void readOtherSettingsSetting();
    void readRunnerSetting();
    void saveRunnerFile();
    bool fitsFavoriteBox(const QString& entry) const;
    NameList fittingFavorites(NameList entries) const;
    void cannotRead(const std::string& file, const FileError& error);
    // What the load may still take from the read-ahead for the preset and mod lists.
    StartupReadAhead* listsReadAhead() const;
    void message(const QString& text);
    void showPathStarts();
    void showDefaultPresets();
    // The settings folder for reading, and for writing any file in it: that
    // one is made first when it is a per-user folder not there yet. Never throws.
    std::string settingsDir() const;
    std::string settingsDirForWriting() const;
    // The folder the settings file `name` is read from.
    std::string readDirFor(const char* name) const;

    QString programDir_;
    QString settingsDir_;
    QString readFallback_;
    bool perUser_ = false;
    QString launcherPath_;
    Prompts& prompts_;
    UrlOpener openUrl_;
    std::function<void()> endProgram_;
    bool unloaded_ = false;
    StartupReadAhead* readAhead_ = nullptr;
    // A message of the load has been open: the lists are read afresh.
    bool listsReadAheadStale_ = false;
    // The digest of the favorites.lst bytes the server list shows.
    std::uint64_t favoritesDigest_ = 0;
    bool favoritesAppendable_ = false;
    // Settings files that were there but could not be read at start, left
    // as they are for the whole session; while loading, also those not read yet.
    bool keepExePathFile_ = false;
    bool keepOtherSettingsFile_ = false;
    bool keepRunnerFile_ = false;
    bool keepFavoritesFile_ = false;
    // The command the game is started through, as typed; empty for none.
    QString runner_;
    // A runner.set was there at start: it is written on the way out even
    // when the runner was cleared. Without one, no runner writes none.
    bool runnerFileFound_ = false;

    QGroupBox* Frame1_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QGroupBox* Frame3_ = nullptr;
    QGroupBox* Frame4_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QLineEdit* Text3_ = nullptr;
    QLineEdit* Text5_ = nullptr;
    QPlainTextEdit* Text4_ = nullptr;
    QComboBox* Combo1_ = nullptr;
    QComboBox* Combo2_ = nullptr;
    QCheckBox* Check1_ = nullptr;
    QCheckBox* Check2_ = nullptr;
    QCheckBox* Check3_ = nullptr;
    QCheckBox* Check4_ = nullptr;
    QCheckBox* Check5_ = nullptr;
    FileList* File1_ = nullptr;
    QAction* closeif_ = nullptr;

    // Where the focus was when the command-line preview opened.
    QPointer<QWidget> focusBeforePreview_;
    QPointer<AboutWindow> Form2_;
    QPointer<GameDirectoryWindow> Form5_;
};

} // namespace morvane
