/*
 * Lets the user pick a folder through a drive box and a directory list, and hands the choice out
 * through the directoryChosen signal. The two controls are kept in step both ways: picking a drive
 * opens it in the list, and the list's path decides which drive is selected at the start and after
 * a drive fails to open. Saving and going back both only hide the window, so its state lasts until
 * the next showing.
 */
#include "install/game_directory_window.h"

#include "forms/form_builder.h"
#include "forms/keys.h"
#include "forms/prompts.h"
#include "forms/text_conversion.h"
#include "forms/window_style.h"
#include "info/project_info.h"
#include "install/game_directory_window_layout.h"
#include "system/directory_listing.h"
#include "system/paths.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStorageInfo>
#include <algorithm>

namespace morvane {

namespace {

const QChar kSep = QChar::fromLatin1(kSeparator);

} // namespace

GameDirectoryWindow::GameDirectoryWindow(Prompts& prompts, QWidget* parent)
    : QWidget(parent, kFixedWindow), prompts_(prompts) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(tr("Set game directory"));
    const WindowLayout& layout = gameDirectoryWindowLayout();
    setFixedSize(twips(layout.clientWidth), twips(layout.clientHeight));
    const Form form = buildForm(this, layout);
    driveBox_ = form.get<QComboBox>("Drive1");
    directoryList_ = form.get<DirectoryList>("Dir1");
    // Tab order follows the table.
    for (int i = 0; i + 1 < layout.count; ++i)
        QWidget::setTabOrder(form.get(layout.controls[i].name),
                             form.get(layout.controls[i + 1].name));

    // Must be filled before selectDrive below, since driveOf searches these entries. They take the
    // platform's separator because driveOf compares with kSep.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid()) driveBox_->addItem(nativePath(volume.rootPath()));
    const QString here = nativePath(QDir::currentPath());
    if (!directoryList_->open(here)) directoryList_->open(QString(kSep));
    selectDrive(driveOf(directoryList_->path()));

    auto* saveButton = form.get<QAbstractButton>("Command1");
    auto* backButton = form.get<QAbstractButton>("Command2");
    connect(driveBox_, &QComboBox::currentIndexChanged, this, &GameDirectoryWindow::openDrive);
    connect(saveButton, &QAbstractButton::clicked, this, &GameDirectoryWindow::save);
    connect(backButton, &QAbstractButton::clicked, this, &GameDirectoryWindow::back);
    // Usable without a mouse: Return opens the highlighted folder as a
    // double-click does, Escape goes back.
    runOnReturn(directoryList_,
                [this] { directoryList_->openEntry(directoryList_->currentItem()); });
    pressButtonsOnReturn(this);
    closeOnEscape(this, backButton);
}

QString GameDirectoryWindow::driveOf(const QString& path) const {
    // The longest volume root that holds the path.
    QString best;
    for (int i = 0; i < driveBox_->count(); ++i) {
        const QString root = driveBox_->itemText(i);
        // The closing separator keeps "/home" from holding "/homework". For "/home/ann", both "/"
        // and "/home" match and the longer "/home" wins; with no match the result is empty.
        const QString prefix = root.endsWith(kSep) ? root : root + kSep;
        const bool holds = path == root || path.startsWith(prefix);
        if (holds && root.size() > best.size()) best = root;
    }
    return best;
}

void GameDirectoryWindow::selectDrive(const QString& drive) {
    // Without the block, the index change would run openDrive, which would move the list from its
    // current folder to the drive's root.
    const QSignalBlocker block(driveBox_);
    driveBox_->setCurrentIndex(driveBox_->findText(drive));
}

void GameDirectoryWindow::showCentred() {
    show();
    if (!shownOnce_) {
        shownOnce_ = true;
        // Comes after show(), because centreOnScreen counts the window frame only when the window
        // is visible. Later showings keep the place the user moved it to.
        centreOnScreen(this);
        driveBox_->setFocus();
    }
    raise();
    activateWindow();
}

void GameDirectoryWindow::openDrive() {
    const QString drive = driveBox_->currentText();
    if (directoryList_->open(drive)) return;
    // The drive cannot be read: go back to the drive the directory list still shows.
    selectDrive(driveOf(directoryList_->path()));
    prompts_.message(this, tr("Drive %1 cannot be read.").arg(drive), programTitle(),
                     MessageIcon::Exclamation);
}

void GameDirectoryWindow::save() {
    QString path = directoryList_->path();
    // Receivers get a path that ends in one separator: "/games" becomes "/games/", while a root
    // "/" stays as it is.
    if (!path.endsWith(kSep)) path += kSep;
    emit directoryChosen(path);
    hide();
}

void GameDirectoryWindow::back() {
    hide();
}

} // namespace morvane
