#include "main/main_window.h"

#include "favorites/favorites_file.h"
#include "forms/check_state.h"
#include "forms/entries.h"
#include "forms/file_list.h"
#include "forms/form_builder.h"
#include "forms/keys.h"
#include "forms/prompts.h"
#include "forms/text_conversion.h"
#include "forms/window_style.h"
#include "info/about_window.h"
#include "info/project_info.h"
#include "info/readme_viewer.h"
#include "install/game_directory_window.h"
#include "launch/command_line.h"
#include "launch/process_start.h"
#include "main/main_window_layout.h"
#include "main/startup_read_ahead.h"
#include "mods/mod_scan.h"
#include "presets/preset_file.h"
#include "presets/preset_shortcut.h"
#include "storage/paths.h"
#include "storage/program_dir.h"
#include "storage/settings_files.h"
#include "storage/settings_location.h"
#include "storage/text_file.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace morvane {

namespace {
QString sep() {
    return QString(QChar::fromLatin1(kSeparator));
}

// A value longer than its box is refused whole: a box never shows a value cut short.
bool setWhole(QLineEdit* box, const QString& text) {
    if (text.size() > box->maxLength()) return false;
    box->setText(text);
    return true;
}
bool setWhole(QComboBox* box, const QString& text) {
    if (text.size() > box->lineEdit()->maxLength()) return false;
    box->setEditText(text);
    return true;
}

// Wrapping at word boundaries looks ahead to the next blank from every line
// start, so its time grows with the square of the longest word. A word longer
// than this breaks anywhere in either mode, so such a line wraps anywhere.
constexpr qsizetype kLongestWordWrapped = 1024;

QTextOption::WrapMode previewWrap(const QString& line) {
    qsizetype word = 0;
    for (const QChar c : line) {
        word = c.isSpace() ? 0 : word + 1;
        if (word > kLongestWordWrapped) return QTextOption::WrapAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}
} // namespace

MainWindow::MainWindow(QString programDir, Prompts& prompts, QWidget* parent)
    : MainWindow(programDir, programDir, prompts, parent) {}

MainWindow::MainWindow(QString programDir, QString settingsDir, Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), programDir_(std::move(programDir)), settingsDir_(std::move(settingsDir)),
      perUser_(settingsDir_ != programDir_), prompts_(prompts),
      openUrl_([](const QString&) { return false; }),
      endProgram_([] { QCoreApplication::exit(0); }) {
    if (const auto path = programPath()) launcherPath_ = fromLocal(*path);
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(kFixedWindow);
    setWindowTitle(programTitle());
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.png")));
    buildControls();
    buildMenus();
    const auto& layout = mainWindowLayout();
    setFixedSize(twips(layout.clientWidth),
                 twips(layout.clientHeight) + menuBar()->sizeHint().height());
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    const WindowLayout& layout = mainWindowLayout();
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    const Form form = buildForm(client, layout);
    const auto get = [&](const char* name) { return form.get(name); };
    Frame1_ = form.get<QGroupBox>("Frame1");
    Frame2_ = form.get<QGroupBox>("Frame2");
    Frame3_ = form.get<QGroupBox>("Frame3");
    Frame4_ = form.get<QGroupBox>("Frame4");
    Text1_ = form.get<QLineEdit>("Text1");
    Text2_ = form.get<QLineEdit>("Text2");
    Text3_ = form.get<QLineEdit>("Text3");
    Text5_ = form.get<QLineEdit>("Text5");
    Text4_ = form.get<QPlainTextEdit>("Text4");
    Combo1_ = form.get<QComboBox>("Combo1");
    Combo2_ = form.get<QComboBox>("Combo2");
    Check1_ = form.get<QCheckBox>("Check1");
    Check2_ = form.get<QCheckBox>("Check2");
    Check3_ = form.get<QCheckBox>("Check3");
    Check4_ = form.get<QCheckBox>("Check4");
    Check5_ = form.get<QCheckBox>("Check5");
    File1_ = form.get<FileList>("File1");

    // Initial states of the window layout.
    Check2_->setCheckState(Qt::Checked);
    Check3_->setCheckState(Qt::Checked);
    Check4_->setCheckState(Qt::Checked);
    Text3_->setEnabled(false);
    Frame3_->hide();
    Text4_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    get("Command13")->setToolTip(QCoreApplication::translate("Form1", "Find installed mods"));

    // "Run game!" first in the tab order, then the window from left to right.
    const char* order[] = {"Command1",  "Command7", "Command15", "Command10", "Command11", "File1",
                           "Command4",  "Command5", "Command2",  "Command6",  "Command3",  "Text1",
                           "Command12", "Text5",    "Command14", "Combo1",    "Command13", "Check1",
                           "Check2",    "Check3",   "Check4",    "Check5",    "Text3",     "Combo2",
                           "Command9",  "Text2",    "Text4",     "Command8"};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(get(order[i]), get(order[i + 1]));

    const auto click = [&](const char* name, void (MainWindow::*handler)()) {
        auto* button = qobject_cast<QAbstractButton*>(get(name));
        connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    click("Command1", &MainWindow::runGame);
    click("Command2", &MainWindow::loadSelectedPreset);
    click("Command3", &MainWindow::savePreset);
    click("Command4", &MainWindow::choosePresetDirectory);
    click("Command5", &MainWindow::refreshPresets);
    click("Command6", &MainWindow::deletePreset);
    click("Command7", &MainWindow::showCommandLine);
    click("Command8", &MainWindow::hideCommandLine);
    click("Command9", &MainWindow::saveFavorite);
    click("Command10", &MainWindow::showAbout);
    click("Command11", &MainWindow::askToQuit);
    click("Command12", &MainWindow::chooseExecutable);
    click("Command13", &MainWindow::scanMods);
    click("Command14", &MainWindow::chooseGameDirectory);
    click("Command15", &MainWindow::visitWebsite);
    // Typed text is taken as it stands: no inline completion, and no match
    // that changes its case when the box loses the focus (Qt's default
    // completer does both). An entry comes only from the list itself.
    for (QComboBox* combo : {Combo1_, Combo2_}) {
        usePlainEntries(combo);
        combo->setCompleter(nullptr);
        // The box has a fixed place: measuring every entry for a size hint
        // would only cost time with many favourites or mods.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    // Greyed comes only from a preset: once clicked, a box only ticks and unticks.
    for (QCheckBox* box : {Check1_, Check2_, Check3_, Check4_, Check5_})
        connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
    pressButtonsOnReturn(this);
    runOnReturn(File1_, [this] { loadSelectedPreset(); });
    // The max-FPS box follows every change of value, also one made by code.
    connect(Check5_, &QCheckBox::stateChanged, this, [this] { followMaxFpsBox(); });
    connect(File1_, &QAbstractItemView::doubleClicked, this, &MainWindow::loadSelectedPreset);
}

void MainWindow::buildMenus() {
    const auto translated = [](const char* text) {
        return QCoreApplication::translate("Form1", text);
    };
    QMenu* file = menuBar()->addMenu(translated(QT_TRANSLATE_NOOP("Form1", "File")));
    file->setObjectName(QStringLiteral("file"));
    QMenu* options = menuBar()->addMenu(translated(QT_TRANSLATE_NOOP("Form1", "Options")));
    options->setObjectName(QStringLiteral("options"));

    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             void (MainWindow::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    item(file, "run", translated(QT_TRANSLATE_NOOP("Form1", "Run game!")), &MainWindow::runGame);
    item(file, "quit", translated(QT_TRANSLATE_NOOP("Form1", "Quit")), &MainWindow::quit);
    item(file, "shortcut",
         translated(QT_TRANSLATE_NOOP("Form1", "Create shortcut for selected preset")),
         &MainWindow::createPresetShortcut);
    // The check mark is flipped by toggleCloseAfterStart alone: Qt's own toggle is
    // undone before the handler runs.
    closeif_ = options->addAction(
        translated(QT_TRANSLATE_NOOP("Form1", "Close launcher after game started")));
    closeif_->setObjectName(QStringLiteral("closeif"));
    closeif_->setCheckable(true);
    connect(closeif_, &QAction::triggered, this, [this](bool checked) {
        closeif_->setChecked(!checked);
        toggleCloseAfterStart();
    });
    item(options, "clearfav", translated(QT_TRANSLATE_NOOP("Form1", "Clear favorite server list")),
         &MainWindow::clearFavoriteList);
    item(options, "showc", translated(QT_TRANSLATE_NOOP("Form1", "Show command line")),
         &MainWindow::showCommandLine);
    item(options, "changedir", translated(QT_TRANSLATE_NOOP("Form1", "Change preset directory")),
         &MainWindow::choosePresetDirectory);
    item(options, "ResetPRDir",
         translated(QT_TRANSLATE_NOOP("Form1", "Reset default preset directory")),
         &MainWindow::resetPresetDirectory);
#ifndef _WIN32
    // Windows starts its own programs; elsewhere one may need wine.
    item(options, "runner", translated(QT_TRANSLATE_NOOP("Form1", "Start game through...")),
         &MainWindow::chooseRunner);
#endif
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) {
        findChild<QWidget*>(QStringLiteral("Command1"))->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void MainWindow::message(const QString& text) {
    prompts_.message(this, text, programTitle(), MessageIcon::None);
}

// ---- launch options and the command line ----

LaunchOptions MainWindow::launchOptions() const {
    LaunchOptions o;
    o.exePath = toLocal(Text1_->text());
    o.gameDirectory = toLocal(Text5_->text());
    o.mod = toLocal(Combo1_->currentText());
    o.enableConsole = checkValue(Check1_);
    o.fullscreen = checkValue(Check2_);
    o.enableCheats = checkValue(Check3_);
    o.additional = toLocal(Text2_->text());
    o.skipIntro = checkValue(Check4_);
    o.setMaxFps = checkValue(Check5_);
    o.maxFps = toLocal(Text3_->text());
    o.server = toLocal(Combo2_->currentText());
    return o;
}

QString MainWindow::commandLine() const {
    return fromLocal(buildCommandLine(launchOptions()));
}

void MainWindow::followMaxFpsBox() {
    const CheckState value = checkValue(Check5_);
    if (value == CheckState::Ticked) Text3_->setEnabled(true);
    if (value == CheckState::Unticked) Text3_->setEnabled(false);
}

void MainWindow::toggleCloseAfterStart() {
    closeif_->setChecked(!closeif_->isChecked());
}

void MainWindow::runGame() {
    if (startGame() && closeif_->isChecked()) quit();
}

bool MainWindow::startGame() {
    std::string line;
    [[maybe_unused]] bool saved = false;
    try {
        // Text the code page cannot spell fails the start before anything is written.
        line = toLocal(commandLine());
        const std::string runner = toLocal(runner_);
        saveExePathFile();
        saved = true;
        startDetached(line, runner);
    } catch (const std::exception&) {
#ifndef _WIN32
        if (saved && !namesRunner(toLocal(runner_)) && namesWindowsProgram(line)) {
            message(tr("Error! Bad exe filename, or invalid values!\n"
                       "This is a Windows program: set Options > Start game through... "
                       "(for example to wine)."));
            return false;
        }
#endif
        message(tr("Error! Bad exe filename, or invalid values!"));
        return false;
    }
    return true;
}

std::optional<QString> MainWindow::previewLine() const {
    try {
        return fromLocal(lineThrough(toLocal(runner_), buildCommandLine(launchOptions())));
    } catch (const NotLocalText&) {
        // No line: "Run game!" would start nothing.
        return std::nullopt;
    }
}

void MainWindow::chooseRunner() {
    const QString answer =
        prompts_.input(this, tr("Command that starts the game, such as wine (empty: none):"),
                       tr("Start game through"), runner_);
    // Cancel keeps the runner; OK on an empty field clears it.
    if (!answer.isNull()) runner_ = answer;
}

void MainWindow::showCommandLine() {
    const std::optional<QString> shown = previewLine();
    if (!shown) {
        message(tr("Error! Bad exe filename, or invalid values!"));
        return;
    }
    const QString& line = *shown;
    if (Frame3_->isHidden()) focusBeforePreview_ = focusWidget();
    if (const auto wrap = previewWrap(line); wrap != Text4_->wordWrapMode()) {
        // Emptied first, so the old line is not laid out again in the new mode.
        Text4_->clear();
        Text4_->setWordWrapMode(wrap);
    }
    Text4_->setPlainText(line);
    Frame3_->move(twips(120), twips(120));
    Frame3_->show();
    Frame3_->raise();
    // The preview has the focus, and the frames it covers leave the window
    // while it is open: Tab never reaches a control the player cannot see,
    // nor do Return and Space act on one.
    Text4_->setFocus(Qt::OtherFocusReason);
    for (QWidget* frame : {Frame4_, Frame1_, Frame2_})
        frame->hide();
}

void MainWindow::hideCommandLine() {
    for (QWidget* frame : {Frame1_, Frame2_, Frame4_})
        frame->show();
    if (Frame3_->isAncestorOf(focusWidget())) {
        // Back where the player was when the preview opened, else on the
        // button that opens it.
        QWidget* back = focusBeforePreview_;
        if (!back || !back->isVisibleTo(this) || !back->isEnabled() ||
            !(back->focusPolicy() & Qt::TabFocus))
            back = findChild<QWidget*>(QStringLiteral("Command7"));
        back->setFocus(Qt::OtherFocusReason);
    }
    Frame3_->hide();
}

// ---- settings files, startup and shutdown ----

std::string MainWindow::settingsDir() const {
    return toLocal(settingsDir_);
}

std::string MainWindow::settingsDirForWriting() const {
    const std::string dir = settingsDir();
    if (perUser_) {
        try {
            makeDirectories(dir);
        } catch (const FileError&) {
            // The write that follows fails, and is handled as any failed write.
        }
    }
    return dir;
}

std::string MainWindow::readDirFor(const char* name) const {
    return directoryToRead(settingsDir(), toLocal(readFallback_), name);
}

void MainWindow::saveExePathFile() {
    // A file that could not be read at start is kept as it is.
    if (keepExePathFile_) return;
    saveExePath(settingsDirForWriting(), toLocal(Text1_->text()));
}

void MainWindow::saveOtherSettingsFile() {
    if (keepOtherSettingsFile_) return;
    try {
        // A game directory the code page cannot spell leaves the file as it was.
        OtherSettings s;
        s.closeAfterStart = closeif_->isChecked();
        s.gameDirectory = toLocal(Text5_->text());
        s.presetDirectory = toLocal(File1_->directory());
        saveOtherSettings(settingsDirForWriting(), s);
    } catch (const FileError&) {
        // A settings file that cannot be written is ignored without a message.
    }
}

void MainWindow::readExePathSetting() {
    const QString path = fromLocal(readExePath(readDirFor(kExePathFile)));
    // Cut to fit the box, the path would be saved back shortened.
    if (path.size() > Text1_->maxLength())
        throw FileError("exepath.set: too long", false, std::strerror(EFBIG));
    Text1_->setText(path);
}

void MainWindow::cannotRead(const std::string& file, const FileError& error) {
    // The folders may change while the box is open: what was read ahead when
    // the program started is no longer what the load would find.
    listsReadAheadStale_ = true;
    prompts_.message(this, tr("Cannot read %1: %2").arg(fromLocal(file), fromLocal(error.reason())),
                     programTitle(), MessageIcon::Exclamation);
}

StartupReadAhead* MainWindow::listsReadAhead() const {
    return listsReadAheadStale_ ? nullptr : readAhead_;
}

void MainWindow::readRunnerSetting() {
#ifndef _WIN32
    try {
        runner_ = fromLocal(readRunner(settingsDir()));
        runnerFileFound_ = true;
    } catch (const FileError& e) {
        // Read as if it held nothing, and never written over in this session.
        if (!e.missing()) {
            cannotRead(runnerFileOf(settingsDir()), e);
            return;
        }
    }
    keepRunnerFile_ = false;
#endif
}

void MainWindow::saveRunnerFile() {
#ifndef _WIN32
    if (keepRunnerFile_ || (runner_.isEmpty() && !runnerFileFound_)) return;
    try {
        saveRunner(settingsDirForWriting(), toLocal(runner_));
    } catch (const FileError&) {
        // As other.set: a settings file that cannot be written is ignored.
    }
#endif
}

void MainWindow::readOtherSettingsSetting() {
    OtherSettingsRead read;
    bool readable = true;
    try {
        read = readOtherSettings(readDirFor(kOtherSettingsFile));
    } catch (const FileError& e) {
        // Read as if it held nothing, and never written over in this session.
        cannotRead(otherSettingsFileOf(readDirFor(kOtherSettingsFile)), e);
        readable = false;
    }
    // A game directory too long for its box would come back shortened or
    // empty on the way out: the file counts as one that cannot be read.
    if (fromLocal(read.gameDirectory).size() > Text5_->maxLength()) {
        cannotRead(otherSettingsFileOf(readDirFor(kOtherSettingsFile)),
                   FileError("other.set: too long", false, std::strerror(EFBIG)));
        readable = false;
        read = {};
    }
    if (unloaded_) return;
    if (read.closeAfterStart) closeif_->setChecked(*read.closeAfterStart);
    setWhole(Text5_, fromLocal(read.gameDirectory));
    // The list starts at the default preset directory and moves on to the
    // stored one when it accepts it; it is listed once, at the place it ends up.
    const QString stored = fromLocal(read.presetDirectory);
    const QString home = settingsDir_ + sep();
    const QString first = stored.isEmpty() ? home : stored;
    StartupReadAhead* ahead = listsReadAhead();
    if (auto names = ahead ? ahead->presets(first) : std::nullopt)
        File1_->setDirectory(first, std::move(*names));
    else if (stored.isEmpty() || !File1_->setDirectory(stored))
        showDefaultPresets();
    if (readable) keepOtherSettingsFile_ = false;
}

void MainWindow::showDefaultPresets() {
    const QString home = settingsDir_ + sep();
    // A per-user folder that could not be made yet is still where presets go.
    if (!File1_->setDirectory(home) && perUser_) File1_->setDirectory(home, {});
}

void MainWindow::showPathStarts() {
    // A long path reads best from its start, as typed.
    Text1_->setCursorPosition(0);
    Text5_->setCursorPosition(0);
}

void MainWindow::load() {
    if (readSettings(Start::Window)) scan(true);
    showPathStarts();
    readAhead_ = nullptr;
}

void MainWindow::loadSettings() {
    readSettings(Start::Script);
}

bool MainWindow::readSettings(Start start) {
    const bool window = start == Start::Window;
    setWindowTitle(programTitle() + QLatin1Char(' ') + QString::fromLatin1(kVersion));
    Text1_->setText(joinPath(programDir_, QString::fromLatin1(kDefaultExeName)));
    // No way out writes a file the load has not read: the session may end
    // while one of its messages is open. A file that was there but could
    // not be read stays kept for the whole session.
    keepExePathFile_ = keepOtherSettingsFile_ = keepRunnerFile_ = true;
    // The server list plays no part in a script's start.
    if (window) fillFavorites();
    try {
        readExePathSetting();
        keepExePathFile_ = false;
    } catch (const FileError& e) {
        if (e.missing()) {
            // First start: a failed read left the default path in Text1; store
            // it and go no further. The preset list shows the default preset
            // directory, which the save has just made if it was not there.
            keepExePathFile_ = false;
            if (window) {
                try {
                    saveExePathFile();
                } catch (const FileError&) {
                    // A folder that cannot be written: the launcher still opens.
                }
            }
            showDefaultPresets();
            readRunnerSetting();
            if (unloaded_) return false;
            // Not read at a first start; the first way out writes it.
            keepOtherSettingsFile_ = false;
            if (window && !readAhead_) removeStaleTemporaries(settingsDir());
            return false;
        }
        // A file that is there but cannot be read is no first start: taking it
        // for one would write the default over the player's path.
        cannotRead(exePathFileOf(readDirFor(kExePathFile)), e);
        // The window closed while the box was open: the load ends with it.
        if (unloaded_) return false;
        Text1_->clear();
    }
    readOtherSettingsSetting();
    if (unloaded_) return false;
    readRunnerSetting();
    if (unloaded_) return false;
    // The read-ahead clears them on its threads; a script writes nothing before its start.
    if (window && !readAhead_) {
        removeStaleTemporaries(settingsDir());
        if (File1_->directory() != settingsDir_)
            removeStaleTemporaries(toLocal(File1_->directory()));
    }
    return true;
}

void MainWindow::runCloseSequence() {
    if (unloaded_) return;
    unloaded_ = true;
    saveOnTheWayOut();
    // The other windows go with the main window, without their own close handlers.
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow()) w->hide();
    endProgram_();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    runCloseSequence();
    event->accept();
}

void MainWindow::saveOnTheWayOut() {
    try {
        saveExePathFile();
    } catch (const FileError&) {
        // Quitting never stops for a file that cannot be written.
    }
    saveOtherSettingsFile();
    saveRunnerFile();
}

void MainWindow::askToQuit() {
    saveOnTheWayOut();
    if (prompts_.question(this, tr("Quit?"), programTitle())) close();
}

void MainWindow::quit() {
    saveOnTheWayOut();
    close();
}

// ---- favourite servers ----

void MainWindow::fillFavorites() {
    Combo2_->clear();
    Combo2_->clearEditText();
    try {
        StartupReadAhead::Favorites read;
        if (readAhead_) {
            read = readAhead_->favorites();
        } else {
            FavoritesSnapshot snapshot = readFavoritesSnapshot(readDirFor(kFavoritesFile));
            read = {std::move(snapshot.entries), snapshot.digest, snapshot.appendable,
                    std::move(snapshot.notOwn)};
        }
        if (!read.notOwn.empty()) {
            // Kept as it is, neither appended to nor deleted, for the whole session.
            cannotRead(favoritesFileOf(readDirFor(kFavoritesFile)),
                       FileError("favorites.lst: not own", false, read.notOwn));
            keepFavoritesFile_ = true;
        }
        favoritesDigest_ = read.digest;
        favoritesAppendable_ = read.appendable;
        // An entry too long for the box could only be picked cut short; the file keeps it.
        setEntries(Combo2_, fittingFavorites(std::move(read.entries)));
    } catch (const std::bad_alloc&) {
        // No room for the list: it stays empty, as for a file that cannot
        // be read, and the next save reads the file again.
        Combo2_->clear();
        favoritesAppendable_ = false;
    }
    Combo2_->setCurrentIndex(-1);
    Combo2_->clearEditText();
}

bool MainWindow::fitsFavoriteBox(const QString& entry) const {
    return entry.size() <= Combo2_->lineEdit()->maxLength();
}

NameList MainWindow::fittingFavorites(NameList entries) const {
    // An entry of no more bytes than the box holds characters fits: text
    // never takes more characters than bytes. Only longer ones are converted.
    const auto limit = static_cast<std::size_t>(Combo2_->lineEdit()->maxLength());
    const auto fits = [&](std::string_view entry) {
        return entry.size() <= limit || fitsFavoriteBox(fromLocal(entry));
    };
    if (std::all_of(entries.begin(), entries.end(), fits)) return entries;
    NameList fitting;
    fitting.reserve(entries.size(), entries.byteSize());
    for (const std::string_view entry : entries)
        if (fits(entry)) fitting.push_back(entry);
    return fitting;
}

void MainWindow::saveFavorite() {
    if (keepFavoritesFile_) return;
    const QString server = Combo2_->currentText();
    try {
        const std::string entry = toLocal(server);
        const std::string dir = settingsDirForWriting();
        // The list read from a read-only program folder is where the
        // settings folder's own list starts.
        if (const std::string from = readDirFor(kFavoritesFile); from != dir)
            saveFile(favoritesFileOf(dir), loadOwnFile(favoritesFileOf(from), kFavoritesCap));
        const FavoritesAppend written = appendFavorite(dir, entry);
        // The file held just what the list shows: the list takes the one new
        // entry, as reading the whole file again would give it.
        // A quote would end the entry early when the file is read; then the
        // list is read again from the file.
        if (favoritesAppendable_ && written.before == favoritesDigest_ &&
            !server.contains(QLatin1Char('"'))) {
            favoritesDigest_ = written.after;
            if (fitsFavoriteBox(server)) appendEntry(Combo2_, entry);
            Combo2_->setCurrentIndex(-1);
            Combo2_->clearEditText();
            return;
        }
    } catch (const FileError&) {
        // Nothing is reported; the list is filled again from the unchanged file.
    } catch (const std::bad_alloc&) {
        // The same when memory ran out on the way.
    }
    fillFavorites();
}

void MainWindow::clearFavoriteList() {
    try {
        if (keepFavoritesFile_) throw FileError("favorites.lst: kept", false);
        // With none of its own, the settings folder would show the read-only
        // program folder's list again: it gets an empty one instead.
        if (fallbackHas(toLocal(readFallback_), kFavoritesFile))
            saveFile(favoritesFileOf(settingsDirForWriting()), {});
        else
            clearFavorites(settingsDir());
    } catch (const FileError& e) {
        // No file to delete is the same as an empty list; a file that stays
        // would bring the servers back at the next start.
        if (!e.missing()) {
            prompts_.message(this, tr("Error while deleting favorite server list!"), programTitle(),
                             MessageIcon::Exclamation);
            return;
        }
    }
    Combo2_->clear();
    Combo2_->clearEditText();
    favoritesDigest_ = favoritesDigest({});
    favoritesAppendable_ = true;
    message(tr("Favorite server list deleted!"));
}

// ---- mods, game directory and executable ----

void MainWindow::scanMods() {
    scan(false);
}

void MainWindow::scan(bool quiet) {
    Combo1_->clear();
    Combo1_->clearEditText();
    // A full box takes no closing separator; the directory stays as it is.
    if (!Text5_->text().isEmpty() && !Text5_->text().endsWith(sep()) &&
        setWhole(Text5_, Text5_->text() + sep()))
        saveOtherSettingsFile();
    const QString game = Text5_->text();
    if (game.isEmpty()) {
        message(tr("Game path not set!"));
        return;
    }
    StartupReadAhead* readAhead = listsReadAhead();
    auto ahead = readAhead ? readAhead->mods(game) : std::nullopt;
    // A folder the code page cannot spell is one the scan cannot open.
    const std::optional<std::string> local = ahead ? std::nullopt : localText(game);
    NameList mods = ahead ? std::move(*ahead) : local ? findMods(*local) : NameList();
    const std::size_t found = mods.size();
    setEntries(Combo1_, std::move(mods));
    Combo1_->setCurrentIndex(-1);
    Combo1_->clearEditText();
    if (!quiet) message(tr("%1 folders found in %2 directory").arg(QString::number(found), game));
}

void MainWindow::chooseExecutable() {
    QString filters = tr("Morvane Executable file (*.exe)");
#ifndef _WIN32
    // The game's file may have no .exe ending here.
    filters += QStringLiteral(";;") + tr("All files (*)");
#endif
    const auto chosen =
        prompts_.openFile(this, filters, QStringLiteral("morvane.exe"), programDir_ + sep());
    if (chosen) {
        Text1_->setText(nativePath(*chosen));
        showPathStarts();
    }
}

void MainWindow::chooseGameDirectory() {
    if (!Form5_) {
        Form5_ = new GameDirectoryWindow(prompts_, this);
        connect(Form5_, &GameDirectoryWindow::directoryChosen, this, [this](const QString& dir) {
            Text5_->setText(dir);
            Text5_->setCursorPosition(0);
        });
    }
    if (!Form5_->isVisible()) Form5_->showCentred();
}

// ---- presets ----

void MainWindow::savePreset() {
    // The values as they are when Save is pressed; text the code page
    // cannot spell fails the save as any write that fails.
    std::optional<std::string> text;
    try {
        text = formatPreset(launchOptions());
    } catch (const NotLocalText&) {
        // No text: the name is still asked for, and the save then fails.
    }

    const QString prompt = tr("Type the name of the new preset!\r\n"
                              "Note: Don't use the following characters: \\ / : * ? \" < > |");
    // The pre-filled name is a value, the same in every language.
    const QString name =
        prompts_.input(this, prompt, tr("Preset name"), QStringLiteral("My Morvane Preset"));
    if (!name.isEmpty()) {
        const std::optional<std::string> local = localText(name);
        bool saved = text && local && isValidPresetName(*local);
        // The default preset directory may be a per-user folder not made yet.
        if (File1_->directory() == settingsDir_) settingsDirForWriting();
        try {
            if (saved) saveFile(presetPathFor(toLocal(File1_->directory()), *local), *text);
        } catch (const FileError&) {
            saved = false;
        }
        if (!saved) {
            message(tr("Error while saving preset!"));
            return;
        }
    }
    File1_->refresh();
}

void MainWindow::loadSelectedPreset() {
    // The list's names and its folder are the system's own bytes and convert.
    if (const auto path = localText(joinPath(File1_->directory(), File1_->selectedName())))
        applyPreset(*path);
}

bool MainWindow::loadNamedPreset(const QString& name) {
    // A name with a separator is a path; any other is a file of the list,
    // named as listed or without its ".lpr".
    bool isPath = name.contains(sep());
#ifdef _WIN32
    isPath = isPath || name.contains(QLatin1Char('/'));
#endif
    if (isPath) {
        const std::optional<std::string> path = localText(name);
        if (!path) {
            // No file has that name: the load fails as for one that cannot be read.
            message(tr("Error while loading preset!"));
            return false;
        }
        return applyPreset(*path);
    }
    for (const QString& listed :
         {name, name + QString::fromLatin1(kPresetExtension.data(), kPresetExtension.size())})
        if (!name.isEmpty() && File1_->row(listed) >= 0)
            return applyPreset(toLocal(joinPath(File1_->directory(), listed)));
    message(tr("No preset %1 in %2").arg(name, File1_->directory()));
    return false;
}

bool MainWindow::applyPreset(const std::string& path) {
    const auto apply = [this](PresetField field, const std::string& text, CheckState check) {
        switch (field) {
        case PresetField::Mod:
            return setWhole(Combo1_, fromLocal(text));
        case PresetField::EnableConsole:
            setCheckValue(Check1_, check);
            break;
        case PresetField::Fullscreen:
            setCheckValue(Check2_, check);
            break;
        case PresetField::Additional:
            return setWhole(Text2_, fromLocal(text));
        case PresetField::EnableCheats:
            setCheckValue(Check3_, check);
            break;
        case PresetField::SkipIntro:
            setCheckValue(Check4_, check);
            break;
        case PresetField::SetMaxFps:
            setCheckValue(Check5_, check);
            break;
        case PresetField::MaxFps:
            return setWhole(Text3_, fromLocal(text));
        case PresetField::Server:
            return setWhole(Combo2_, fromLocal(text));
        }
        return true;
    };
    // No selection names the directory itself, which cannot be read as a file.
    switch (loadPreset(path, kPresetFormatVersion, apply)) {
    case PresetLoad::Loaded:
        return true;
    case PresetLoad::BadHeader:
        message(tr("Invalid or corrupted preset file!"));
        break;
    case PresetLoad::BadVersion:
        message(tr("Invalid version!"));
        break;
    case PresetLoad::Failed:
        message(tr("Error while loading preset!"));
        break;
    }
    return false;
}

void MainWindow::choosePresetDirectory() {
    QString answer =
        prompts_.input(this, tr("Set preset directory!"), tr("Set directory"), File1_->directory());
    if (answer.isEmpty()) return;
    // Kept as typed, a relative answer (on Windows also "\folder" and
    // "C:folder") would name another folder at the next start, from another
    // working directory or drive.
    const std::optional<std::string> local = localText(answer);
    if (!local ||
        !File1_->setDirectory(fromLocal(fromWorkingDirectory(*local, workingDirectory()))))
        message(tr("Invalid directory!"));
}

void MainWindow::resetPresetDirectory() {
    showDefaultPresets();
}

void MainWindow::refreshPresets() {
    File1_->refresh();
}

void MainWindow::deletePreset() {
    const QString name = File1_->selectedName();
    if (name.isEmpty()) {
        message(tr("No file selected!"));
    } else {
        const QString path = joinPath(File1_->directory(), name);
        if (prompts_.question(this, tr("Delete file? (%1)").arg(path), programTitle())) {
            try {
                deleteFile(toLocal(path));
            } catch (const FileError&) {
                // The list is re-read below, so a file that stayed is still shown.
            }
        }
    }
    File1_->refresh();
}

void MainWindow::createPresetShortcut() {
    const QString name = File1_->selectedName();
    if (name.isEmpty()) {
        message(tr("No file selected!"));
        return;
    }
    try {
        const auto folder = presetShortcutFolder();
        if (!folder || launcherPath_.isEmpty()) throw FileError("no place for shortcuts", true);
        // A shortcut to a launcher that is gone (removed since it started)
        // would start nothing.
        if (checkProgramFile(toLocal(launcherPath_)) != ProgramCheck::Executable)
            throw FileError("the launcher is gone", true);
        const std::string path =
            morvane::createPresetShortcut(*folder, toLocal(launcherPath_), toLocal(name));
        message(tr("Shortcut created: %1").arg(fromLocal(path)));
    } catch (const FileError&) {
        prompts_.message(this, tr("Error while creating shortcut!"), programTitle(),
                         MessageIcon::Exclamation);
    }
}

// ---- information windows ----

void MainWindow::showAbout() {
    if (!Form2_) {
        Form2_ = new AboutWindow(
            prompts_, QString::fromLatin1(kVersion), [this] { return openWebsite(); }, this);
        connect(Form2_, &AboutWindow::readmeRequested, this, [this] {
            ReadmeViewer::open(
                this, prompts_,
                fromLocal(readmeDirectory(toLocal(programDir_), kReadmeFile, perUser_)));
        });
        connect(Form2_, &AboutWindow::left, this, [this] { show(); });
    }
    Form2_->showCentred();
}

bool MainWindow::openWebsite() {
    return openUrl_(QString::fromLatin1(kProjectWebsite));
}

void MainWindow::visitWebsite() {
    if (!openWebsite())
        prompts_.message(this, tr("Shell32.dll not found!"), tr("Error!"),
                         MessageIcon::Exclamation);
}

} // namespace morvane
