#pragma once

#include "launch/launch_options.h"
#include "session/session.h"
#include "system/name_list.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace morvane {

class AboutWindow;
class EntryBox;
class FileList;
class GameDirectoryWindow;
class Prompts;

// The launcher's main window: its controls over the session, which holds the
// rules. Each change of a box is written into the session at once, and what
// the session changes itself (a load, a preset) comes back to the boxes.
class MainWindow : public QMainWindow, private SessionView {
    Q_OBJECT
  public:
    using UrlOpener = std::function<bool(const QString& url)>;

    // The window over `session`, which outlives it and which it is the view
    // of while it lives. The session's program folder is also the
    // executable dialog's first folder and the readme's place.
    MainWindow(Session& session, Prompts& prompts, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens the web site; the default hands it to the desktop's handler.
    void setUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }
    // The launcher a preset's shortcut starts; the default is the running program.
    void setLauncherPath(const QString& path);
    // What ends the program after the close sequence; the default leaves the event loop.
    void setProgramEnd(std::function<void()> end) { endProgram_ = std::move(end); }

    // The load sequence: runs once, to its end, before the window is first
    // shown. With ModListing::Later the mod list is filled once the window
    // shows, or when the mod box's list is wanted first; either way the
    // box's text stays as it is.
    void load(ModListing listing = ModListing::Now);

    // What "Run game!" does up to the start, without closing afterwards.
    // False when it ended with its message.
    bool startGame();
    // The line "Show command line" shows; nothing when a box holds text the
    // system's code page cannot spell.
    std::optional<QString> previewLine();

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
    void paintEvent(QPaintEvent* event) override;

  private:
    // How the session reaches the window.
    void tell(const SessionNote& note) override;
    bool ask(SessionQuestion question) override;
    std::size_t shownLength(std::string_view text) const override;
    void showText(SessionText field, const std::string& text) override;
    Typed typed(SessionText field) const override;
    void addSeparatorAsTyped(SessionText field) override;
    void showCheck(SessionCheck field, CheckState value) override;
    void showCloseAfterStart(bool close) override;
    void showPresets(const std::string& directory, const NameList& names) override;
    void showFavorites(NameList entries) override;
    void addFavorite(std::optional<std::string_view> entry) override;
    void showMods(NameList mods) override;

    // The box that holds a session text; null for one without a box.
    QLineEdit* boxOf(SessionText field) const;
    bool openWebsite();
    void buildControls();
    void buildMenus();
    // Shows the session's values in the controls, then writes every change
    // of the controls into the session.
    void followControls();
    void message(const QString& text);
    void showPathStarts();
    // Fills the mod list the load left for later.
    void fillModList();
    // The mod list the load left for later is read once the window is
    // painted, and filled when read; nothing waits for it meanwhile.
    void readModListMeanwhile();
    bool painted_ = false;

    // Nothing when the code page cannot spell it: no shortcut can start it.
    std::optional<std::string> launcherPath_;
    Prompts& prompts_;
    UrlOpener openUrl_;
    std::function<void()> endProgram_;
    Session& session_;
    // The session is showing its own change: the controls do not write it back.
    bool showing_ = false;

    QGroupBox* runOptionsFrame_ = nullptr;
    QGroupBox* presetsFrame_ = nullptr;
    QGroupBox* commandLineFrame_ = nullptr;
    QGroupBox* settingsFrame_ = nullptr;
    QLineEdit* pathBox_ = nullptr;
    QLineEdit* additionalBox_ = nullptr;
    QLineEdit* maxFpsBox_ = nullptr;
    QLineEdit* gameDirectoryBox_ = nullptr;
    QPlainTextEdit* commandLineView_ = nullptr;
    EntryBox* modBox_ = nullptr;
    EntryBox* serverBox_ = nullptr;
    QCheckBox* consoleCheck_ = nullptr;
    QCheckBox* fullscreenCheck_ = nullptr;
    QCheckBox* cheatsCheck_ = nullptr;
    QCheckBox* skipIntroCheck_ = nullptr;
    QCheckBox* maxFpsCheck_ = nullptr;
    FileList* presetList_ = nullptr;
    QAction* closeAfterStartAction_ = nullptr;

    // Where the focus was when the command-line preview opened.
    QPointer<QWidget> focusBeforePreview_;
    QPointer<AboutWindow> aboutWindow_;
    QPointer<GameDirectoryWindow> gameDirectoryWindow_;
};

} // namespace morvane
