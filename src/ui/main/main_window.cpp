#include "main/main_window.h"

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
#include "main/main_window_layout.h"
#include "main/session_texts.h"
#include "system/paths.h"
#include "system/program_dir.h"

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
#include <QTimer>
#include <utility>

namespace morvane {

namespace {
QString sep() {
    return QString(QChar::fromLatin1(kSeparator));
}

// Marks the session's own change while the controls show it.
class Showing {
  public:
    explicit Showing(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Showing() { flag_ = was_; }
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

  private:
    bool& flag_;
    bool was_;
};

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

MainWindow::MainWindow(Session& session, Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), launcherPath_(programPath()), prompts_(prompts),
      openUrl_([](const QString&) { return false; }),
      endProgram_([] { QCoreApplication::exit(0); }), session_(session) {
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(kFixedWindow);
    setWindowTitle(programTitle());
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.png")));
    buildControls();
    buildMenus();
    followControls();
    session_.setView(this);
    const auto& layout = mainWindowLayout();
    setFixedSize(twips(layout.clientWidth),
                 twips(layout.clientHeight) + menuBar()->sizeHint().height());
}

void MainWindow::setLauncherPath(const QString& path) {
    launcherPath_ = localText(path);
}

MainWindow::~MainWindow() {
    // A read-ahead that outlives the window calls nothing of it, nor does
    // the session.
    session_.whenLoadScanReady(nullptr);
    session_.setView(nullptr);
}

void MainWindow::buildControls() {
    const WindowLayout& layout = mainWindowLayout();
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    const Form form = buildForm(client, layout);
    const auto get = [&](const char* name) { return form.get(name); };
    runOptionsFrame_ = form.get<QGroupBox>("Frame1");
    presetsFrame_ = form.get<QGroupBox>("Frame2");
    commandLineFrame_ = form.get<QGroupBox>("Frame3");
    settingsFrame_ = form.get<QGroupBox>("Frame4");
    pathBox_ = form.get<QLineEdit>("Text1");
    additionalBox_ = form.get<QLineEdit>("Text2");
    maxFpsBox_ = form.get<QLineEdit>("Text3");
    gameDirectoryBox_ = form.get<QLineEdit>("Text5");
    commandLineView_ = form.get<QPlainTextEdit>("Text4");
    modBox_ = form.get<EntryBox>("Combo1");
    serverBox_ = form.get<EntryBox>("Combo2");
    consoleCheck_ = form.get<QCheckBox>("Check1");
    fullscreenCheck_ = form.get<QCheckBox>("Check2");
    cheatsCheck_ = form.get<QCheckBox>("Check3");
    skipIntroCheck_ = form.get<QCheckBox>("Check4");
    maxFpsCheck_ = form.get<QCheckBox>("Check5");
    presetList_ = form.get<FileList>("File1");

    // Initial states of the window layout; the values are the session's.
    maxFpsBox_->setEnabled(false);
    commandLineFrame_->hide();
    commandLineView_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    get("Command13")->setToolTip(tr("Find installed mods"));

    // "Run game!" first in the tab order, then the window from left to right.
    const char* order[] = {"Command1",  "Command7", "Command15", "Command10", "Command11", "File1",
                           "Command4",  "Command5", "Command2",  "Command6",  "Command3",  "Text1",
                           "Command12", "Text5",    "Command14", "Combo1",    "Command13", "Check1",
                           "Check2",    "Check3",   "Check4",    "Check5",    "Text3",     "Combo2",
                           "Command9",  "Text2",    "Text4",     "Command8"};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(get(order[i]), get(order[i + 1]));

    const auto click = [&](const char* name, void (MainWindow::*handler)()) {
        connect(qobject_cast<QAbstractButton*>(get(name)), &QAbstractButton::clicked, this,
                handler);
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
    // The list the load left for later comes first when the player wants it early.
    modBox_->whenListWanted([this] { session_.finishLoadScan(); });
    // Typed text is taken as it stands: no inline completion, and no match
    // that changes its case when the box loses the focus (Qt's default
    // completer does both). An entry comes only from the list itself.
    for (QComboBox* combo : {modBox_, serverBox_}) {
        usePlainEntries(combo);
        combo->setCompleter(nullptr);
        // The box has a fixed place: measuring every entry for a size hint
        // would only cost time with many favourites or mods.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    // Greyed comes only from a preset: once clicked, a box only ticks and unticks.
    for (QCheckBox* box :
         {consoleCheck_, fullscreenCheck_, cheatsCheck_, skipIntroCheck_, maxFpsCheck_})
        connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
    pressButtonsOnReturn(this);
    runOnReturn(presetList_, [this] { loadSelectedPreset(); });
    // The max-FPS box follows every change of value, also one made by code.
    connect(maxFpsCheck_, &QCheckBox::stateChanged, this, &MainWindow::followMaxFpsBox);
    connect(presetList_, &QAbstractItemView::doubleClicked, this, &MainWindow::loadSelectedPreset);
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("File"));
    file->setObjectName(QStringLiteral("file"));
    QMenu* options = menuBar()->addMenu(tr("Options"));
    options->setObjectName(QStringLiteral("options"));

    const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                             void (MainWindow::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    item(file, "run", tr("Run game!"), &MainWindow::runGame);
    item(file, "quit", tr("Quit"), &MainWindow::quit);
    item(file, "shortcut", tr("Create shortcut for selected preset"),
         &MainWindow::createPresetShortcut);
    // Checkable: a trigger flips its own check mark.
    closeAfterStartAction_ = options->addAction(tr("Close launcher after game started"));
    closeAfterStartAction_->setObjectName(QStringLiteral("closeif"));
    closeAfterStartAction_->setCheckable(true);
    item(options, "clearfav", tr("Clear favorite server list"), &MainWindow::clearFavoriteList);
    item(options, "showc", tr("Show command line"), &MainWindow::showCommandLine);
    item(options, "changedir", tr("Change preset directory"), &MainWindow::choosePresetDirectory);
    item(options, "ResetPRDir", tr("Reset default preset directory"),
         &MainWindow::resetPresetDirectory);
#ifndef _WIN32
    // Windows starts its own programs; elsewhere one may need wine.
    item(options, "runner", tr("Start game through..."), &MainWindow::chooseRunner);
#endif
}

void MainWindow::followControls() {
    // The boxes show the session's values, and write every change back.
    for (const SessionText field :
         {SessionText::ExePath, SessionText::GameDirectory, SessionText::Mod,
          SessionText::Additional, SessionText::MaxFps, SessionText::Server}) {
        QLineEdit* box = boxOf(field);
        // The boxes' limit is the session's.
        box->setMaxLength(static_cast<int>(kTextBoxLength));
        showText(field, session_.text(field).value_or(std::string()));
        connect(box, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (!showing_) session_.setText(field, localText(text));
        });
    }
    const std::pair<QCheckBox*, SessionCheck> checks[] = {
        {consoleCheck_, SessionCheck::EnableConsole},
        {fullscreenCheck_, SessionCheck::Fullscreen},
        {cheatsCheck_, SessionCheck::EnableCheats},
        {skipIntroCheck_, SessionCheck::SkipIntro},
        {maxFpsCheck_, SessionCheck::SetMaxFps}};
    for (const auto& [box, field] : checks) {
        showCheck(field, session_.check(field));
        connect(box, &QCheckBox::stateChanged, this, [this, box = box, field = field] {
            if (!showing_) session_.setCheck(field, checkValue(box));
        });
    }
    showCloseAfterStart(session_.closeAfterStart());
    connect(closeAfterStartAction_, &QAction::toggled, this, [this](bool checked) {
        if (!showing_) session_.setCloseAfterStart(checked);
    });
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) {
        findChild<QWidget*>(QStringLiteral("Command1"))->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // Only now: the scan's processors went to the window's start until it is
    // on the screen.
    if (!std::exchange(painted_, true) && session_.loadScanPending())
        QTimer::singleShot(0, this, &MainWindow::readModListMeanwhile);
}

void MainWindow::readModListMeanwhile() {
    session_.whenLoadScanReady([this] {
        QMetaObject::invokeMethod(this, &MainWindow::fillModList, Qt::QueuedConnection);
    });
}

void MainWindow::message(const QString& text) {
    prompts_.message(this, text, programTitle(), MessageIcon::None);
}

// ---- what the session shows ----

void MainWindow::tell(const SessionNote& note) {
    const QLineEdit* typedBox = note.typed ? boxOf(*note.typed) : nullptr;
    prompts_.message(this, sessionText(note, typedBox ? typedBox->text() : QString()),
                     programTitle(), sessionIcon(note.message));
}

bool MainWindow::ask(SessionQuestion question) {
    return prompts_.question(this, sessionQuestionText(question), programTitle());
}

std::size_t MainWindow::shownLength(std::string_view text) const {
    return morvane::shownLength(text);
}

QLineEdit* MainWindow::boxOf(SessionText field) const {
    switch (field) {
    case SessionText::ExePath:
        return pathBox_;
    case SessionText::GameDirectory:
        return gameDirectoryBox_;
    case SessionText::Mod:
        return modBox_->lineEdit();
    case SessionText::Additional:
        return additionalBox_;
    case SessionText::MaxFps:
        return maxFpsBox_;
    case SessionText::Server:
        return serverBox_->lineEdit();
    case SessionText::Runner:
        // No box: the input box of "Start game through..." reads the session.
        break;
    }
    return nullptr;
}

void MainWindow::showText(SessionText field, const std::string& text) {
    const Showing showing(showing_);
    if (QLineEdit* box = boxOf(field)) box->setText(fromLocal(text));
}

SessionView::Typed MainWindow::typed(SessionText field) const {
    const QLineEdit* box = boxOf(field);
    if (!box) return {};
    return {static_cast<std::size_t>(box->text().size()), box->text().endsWith(sep())};
}

void MainWindow::addSeparatorAsTyped(SessionText field) {
    const Showing showing(showing_);
    if (QLineEdit* box = boxOf(field)) box->setText(box->text() + sep());
}

void MainWindow::showCheck(SessionCheck field, CheckState value) {
    const Showing showing(showing_);
    QCheckBox* const boxes[] = {consoleCheck_, fullscreenCheck_, cheatsCheck_, skipIntroCheck_,
                                maxFpsCheck_};
    setCheckValue(boxes[static_cast<int>(field)], value);
}

void MainWindow::showCloseAfterStart(bool close) {
    const Showing showing(showing_);
    closeAfterStartAction_->setChecked(close);
}

void MainWindow::showPresets(const std::string&, const NameList& names) {
    // The folder is the session's alone: Load, Delete and Save all read it there.
    presetList_->setNames(names);
}

void MainWindow::showFavorites(NameList entries) {
    const Showing showing(showing_);
    setEntries(serverBox_, std::move(entries));
    serverBox_->setCurrentIndex(-1);
    serverBox_->clearEditText();
}

void MainWindow::addFavorite(std::optional<std::string_view> entry) {
    const Showing showing(showing_);
    if (entry) appendEntry(serverBox_, *entry);
    serverBox_->setCurrentIndex(-1);
    serverBox_->clearEditText();
}

void MainWindow::showMods(NameList mods) {
    const Showing showing(showing_);
    setEntries(modBox_, std::move(mods));
}

// ---- launch options and the command line ----

void MainWindow::followMaxFpsBox() {
    const CheckState value = checkValue(maxFpsCheck_);
    if (value == CheckState::Ticked) maxFpsBox_->setEnabled(true);
    if (value == CheckState::Unticked) maxFpsBox_->setEnabled(false);
}

void MainWindow::runGame() {
    if (session_.startGame() && session_.closeAfterStart()) quit();
}

bool MainWindow::startGame() {
    return session_.startGame();
}

std::optional<QString> MainWindow::previewLine() {
    const std::optional<std::string> line = session_.previewLine();
    if (!line) return std::nullopt;
    return fromLocal(*line);
}

void MainWindow::chooseRunner() {
    const QString answer =
        prompts_.input(this, tr("Command that starts the game, such as wine (empty: none):"),
                       tr("Start game through"),
                       fromLocal(session_.text(SessionText::Runner).value_or(std::string())));
    // Cancel keeps the runner; OK on an empty field clears it.
    if (answer.isNull()) return;
    session_.setText(SessionText::Runner, localText(answer));
}

void MainWindow::showCommandLine() {
    const std::optional<QString> shown = previewLine();
    if (!shown) {
        tell({SessionMessage::BadStart, {}});
        return;
    }
    const QString& line = *shown;
    if (commandLineFrame_->isHidden()) focusBeforePreview_ = focusWidget();
    if (const auto wrap = previewWrap(line); wrap != commandLineView_->wordWrapMode()) {
        // Emptied first, so the old line is not laid out again in the new mode.
        commandLineView_->clear();
        commandLineView_->setWordWrapMode(wrap);
    }
    commandLineView_->setPlainText(line);
    commandLineFrame_->move(twips(120), twips(120));
    commandLineFrame_->show();
    commandLineFrame_->raise();
    // The preview has the focus, and the frames it covers leave the window
    // while it is open: Tab never reaches a control the player cannot see,
    // nor do Return and Space act on one.
    commandLineView_->setFocus(Qt::OtherFocusReason);
    for (QWidget* frame : {settingsFrame_, runOptionsFrame_, presetsFrame_})
        frame->hide();
}

void MainWindow::hideCommandLine() {
    for (QWidget* frame : {runOptionsFrame_, presetsFrame_, settingsFrame_})
        frame->show();
    if (commandLineFrame_->isAncestorOf(focusWidget())) {
        // Back where the player was when the preview opened, else on the
        // button that opens it.
        QWidget* back = focusBeforePreview_;
        if (!back || !back->isVisibleTo(this) || !back->isEnabled() ||
            !(back->focusPolicy() & Qt::TabFocus))
            back = findChild<QWidget*>(QStringLiteral("Command7"));
        back->setFocus(Qt::OtherFocusReason);
    }
    commandLineFrame_->hide();
}

// ---- startup and shutdown ----

void MainWindow::showPathStarts() {
    // A long path reads best from its start, as typed.
    pathBox_->setCursorPosition(0);
    gameDirectoryBox_->setCursorPosition(0);
}

void MainWindow::load(ModListing listing) {
    setWindowTitle(programTitle() + QLatin1Char(' ') + QString::fromLatin1(kVersion));
    session_.load(listing);
    showPathStarts();
}

void MainWindow::fillModList() {
    session_.finishLoadScan();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (session_.close()) {
        // The other windows go with the main window, without their own close handlers.
        for (QObject* child : children())
            if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow()) w->hide();
        endProgram_();
    }
    event->accept();
}

void MainWindow::saveOnTheWayOut() {
    session_.saveOnTheWayOut();
}

void MainWindow::askToQuit() {
    if (session_.askToQuit()) close();
}

void MainWindow::quit() {
    session_.saveOnTheWayOut();
    close();
}

// ---- favourite servers ----

void MainWindow::saveFavorite() {
    session_.saveFavorite();
}

void MainWindow::clearFavoriteList() {
    session_.clearFavoriteList();
}

// ---- mods, game directory and executable ----

void MainWindow::scanMods() {
    session_.scanMods(false);
}

void MainWindow::chooseExecutable() {
    QString filters = tr("Morvane Executable file (*.exe)");
#ifndef _WIN32
    // The game's file may have no .exe ending here.
    filters += QStringLiteral(";;") + tr("All files (*)");
#endif
    const auto chosen = prompts_.openFile(this, filters, QString::fromLatin1(kDefaultExeName),
                                          fromLocal(session_.programDir()) + sep());
    if (chosen) {
        pathBox_->setText(nativePath(*chosen));
        showPathStarts();
    }
}

void MainWindow::chooseGameDirectory() {
    if (!gameDirectoryWindow_) {
        gameDirectoryWindow_ = new GameDirectoryWindow(prompts_, this);
        connect(gameDirectoryWindow_, &GameDirectoryWindow::directoryChosen, this,
                [this](const QString& dir) {
                    gameDirectoryBox_->setText(dir);
                    gameDirectoryBox_->setCursorPosition(0);
                });
    }
    if (!gameDirectoryWindow_->isVisible()) gameDirectoryWindow_->showCentred();
}

// ---- presets ----

void MainWindow::savePreset() {
    const QString prompt = tr("Type the name of the new preset!\r\n"
                              "Note: Don't use the following characters: \\ / : * ? \" < > |");
    // The pre-filled name is a value, the same in every language.
    const QString name =
        prompts_.input(this, prompt, tr("Preset name"), QStringLiteral("My Morvane Preset"));
    // Cancelled or no name: nothing is saved, and the list is read again all the same.
    if (name.isEmpty())
        session_.refreshPresets();
    else
        session_.savePreset(localText(name));
}

void MainWindow::loadSelectedPreset() {
    session_.applyListedPreset(localText(presetList_->selectedName()));
}

void MainWindow::choosePresetDirectory() {
    const QString answer = prompts_.input(this, tr("Set preset directory!"), tr("Set directory"),
                                          fromLocal(session_.presetDirectory()));
    if (!answer.isEmpty() && !session_.openTypedPresetDirectory(localText(answer)))
        message(tr("Invalid directory!"));
}

void MainWindow::resetPresetDirectory() {
    session_.showDefaultPresets();
}

void MainWindow::refreshPresets() {
    session_.refreshPresets();
}

void MainWindow::deletePreset() {
    const QString name = presetList_->selectedName();
    if (name.isEmpty()) message(tr("No file selected!"));
    const bool confirmed =
        !name.isEmpty() &&
        prompts_.question(
            this,
            tr("Delete file? (%1)").arg(joinPath(fromLocal(session_.presetDirectory()), name)),
            programTitle());
    // The list is read again either way.
    session_.deletePreset(confirmed ? localText(name) : std::nullopt);
}

void MainWindow::createPresetShortcut() {
    const QString name = presetList_->selectedName();
    if (name.isEmpty()) {
        message(tr("No file selected!"));
        return;
    }
    if (const auto path = session_.createPresetShortcut(localText(name), launcherPath_))
        message(tr("Shortcut created: %1").arg(fromLocal(*path)));
    else
        prompts_.message(this, tr("Error while creating shortcut!"), programTitle(),
                         MessageIcon::Exclamation);
}

// ---- information windows ----

void MainWindow::showAbout() {
    if (!aboutWindow_) {
        aboutWindow_ = new AboutWindow(
            prompts_, QString::fromLatin1(kVersion), [this] { return openWebsite(); }, this);
        connect(aboutWindow_, &AboutWindow::readmeRequested, this, [this] {
            ReadmeViewer::open(this, prompts_, fromLocal(session_.readmeDirectory(kReadmeFile)));
        });
        connect(aboutWindow_, &AboutWindow::left, this, [this] { show(); });
    }
    aboutWindow_->showCentred();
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
