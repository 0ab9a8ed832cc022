#include "install/game_directory_window.h"

#include "forms/form_layout.h"
#include "forms/prompts.h"
#include "forms/widgets.h"
#include "info/project_info.h"
#include "storage/directory_listing.h"
#include "storage/paths.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStorageInfo>
#include <algorithm>

namespace morvane {

namespace {

const QChar kSep = QChar::fromLatin1(kSeparator);

QString childPath(const QString& dir, const QString& name) {
    return dir.endsWith(kSep) ? dir + name : dir + kSep + name;
}

// The directories from the root down to `path`, each as a full path.
QStringList ancestry(const QString& path) {
    QStringList out;
    const QStringList parts = path.split(kSep, Qt::SkipEmptyParts);
#ifdef _WIN32
    QString current;
    for (const QString& part : parts) {
        current = current.isEmpty() ? part + kSep : childPath(current, part);
        out.push_back(current);
    }
#else
    QString current = QStringLiteral("/");
    out.push_back(current);
    for (const QString& part : parts) {
        current = childPath(current, part);
        out.push_back(current);
    }
#endif
    return out;
}

QString lastName(const QString& path) {
    const QString trimmed = path.endsWith(kSep) && path.size() > 1 ? path.chopped(1) : path;
    const auto at = trimmed.lastIndexOf(kSep);
    return at < 0 || at + 1 == trimmed.size() ? path : trimmed.mid(at + 1);
}

} // namespace

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { open(item->data(Qt::UserRole).toString()); });
}

bool DirectoryList::open(const QString& path) {
    auto entries = listDirectory(toLocal(path));
    if (!entries) return false;
    std::vector<std::string> names;
    for (auto& e : *entries)
        if (e.isDirectory && !e.hidden) names.push_back(std::move(e.name));
    sortByName(names);

    path_ = fromLocal(withoutClosingSeparator(toLocal(path)));
    clear();
    const QStringList above = ancestry(path_);
    const QIcon closed(QStringLiteral(":/icons/folder.png"));
    const QIcon opened(QStringLiteral(":/icons/folder-open.png"));
    int depth = 0;
    for (const QString& dir : above) {
        auto* item =
            new QListWidgetItem(opened, QString(depth * 2, QLatin1Char(' ')) + lastName(dir), this);
        item->setData(Qt::UserRole, dir);
        ++depth;
    }
    for (const auto& name : names) {
        const QString n = fromLocal(name);
        auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + n, this);
        item->setData(Qt::UserRole, childPath(path_, n));
    }
    setCurrentRow(static_cast<int>(above.size()) - 1);
    return true;
}

namespace {
using K = ControlKind;
// "Set game directory", positions in twips.
// clang-format off
const ControlSpec kForm5[] = {
    {"Drive1", K::Combo, "", 120, 120, 2175, 315, nullptr, nullptr, QT_TRANSLATE_NOOP("Form5", "Drive"), nullptr},
    {"Dir1", K::FileList, "", 120, 600, 5055, 1890, nullptr, nullptr, QT_TRANSLATE_NOOP("Form5", "Directories"), nullptr},
    {"Command1", K::PictureButton, QT_TRANSLATE_NOOP("Form5", "Save"), 3840, 3120, 1335, 735, nullptr, nullptr, nullptr, ":/icons/save.png"},
    {"Label1", K::Label, "C:\\", 3840, 120, 1335, 375, nullptr, nullptr, nullptr, nullptr},
    {"Command2", K::PictureButton, QT_TRANSLATE_NOOP("Form5", "Back"), 120, 3120, 1215, 735, nullptr, nullptr, nullptr, ":/icons/back.png"},
    {"Label2", K::Label, QT_TRANSLATE_NOOP("Form5", "Select your Morvane installation directory (an example: \"C:\\ Program files\\Halvard Software\\Morvane\\\")"), 120, 2640, 5055, 495, nullptr, nullptr, nullptr, nullptr},
};
// clang-format on
} // namespace

GameDirectoryWindow::GameDirectoryWindow(Prompts& prompts, QWidget* parent)
    : QWidget(parent, kFixedWindow), prompts_(prompts) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(tr("Set game directory"));
    setFixedSize(twips(5295), twips(3945));
    const auto translated = [](const char* text) {
        return QCoreApplication::translate("Form5", text);
    };
    QWidget* byOrder[std::size(kForm5)] = {};
    for (std::size_t i = 0; i < std::size(kForm5); ++i) {
        const ControlSpec& c = kForm5[i];
        QWidget* w = nullptr;
        switch (c.kind) {
        case K::Combo:
            w = Drive1_ = new QComboBox(this);
            break;
        case K::FileList:
            w = Dir1_ = new DirectoryList(this);
            break;
        case K::PictureButton:
            w = makePictureButton(this, QString::fromLatin1(c.icon), translated(c.caption),
                                  c.name == std::string_view("Command1") ? QSize(21, 23)
                                                                         : QSize(24, 24));
            break;
        default: {
            auto* label = new QLabel(translated(c.caption), this);
            // Paths and a translation's texts: never markup.
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            w = label;
        }
        }
        w->setObjectName(QString::fromLatin1(c.name));
        w->setGeometry(twips(c.left), twips(c.top), twips(c.width), twips(c.height));
        if (c.accessible) w->setAccessibleName(translated(c.accessible));
        byOrder[i] = w;
    }
    // Tab order follows the table.
    for (std::size_t i = 0; i + 1 < std::size(kForm5); ++i)
        QWidget::setTabOrder(byOrder[i], byOrder[i + 1]);
    findChild<QLabel*>(QStringLiteral("Label1"))->hide();

    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid()) Drive1_->addItem(nativePath(volume.rootPath()));
    const QString here = nativePath(QDir::currentPath());
    if (!Dir1_->open(here)) Dir1_->open(QString(kSep));
    selectDrive(driveOf(Dir1_->path()));

    connect(Drive1_, &QComboBox::currentIndexChanged, this, [this] { openDrive(); });
    connect(findChild<QAbstractButton*>(QStringLiteral("Command1")), &QAbstractButton::clicked,
            this, [this] { save(); });
    connect(findChild<QAbstractButton*>(QStringLiteral("Command2")), &QAbstractButton::clicked,
            this, [this] { back(); });
    // Usable without a mouse: Return opens the highlighted folder as a
    // double-click does, Escape goes back.
    runOnReturn(Dir1_, [this] {
        if (QListWidgetItem* item = Dir1_->currentItem())
            Dir1_->open(item->data(Qt::UserRole).toString());
    });
    pressButtonsOnReturn(this);
    closeOnEscape(this, [this] { back(); });
}

QString GameDirectoryWindow::driveOf(const QString& path) const {
    // The longest volume root that holds the path.
    QString best;
    for (int i = 0; i < Drive1_->count(); ++i) {
        const QString root = Drive1_->itemText(i);
        const QString prefix = root.endsWith(kSep) ? root : root + kSep;
        const bool holds = path == root || path.startsWith(prefix);
        if (holds && root.size() > best.size()) best = root;
    }
    return best;
}

void GameDirectoryWindow::selectDrive(const QString& drive) {
    const QSignalBlocker block(Drive1_);
    Drive1_->setCurrentIndex(Drive1_->findText(drive));
}

void GameDirectoryWindow::showCentred() {
    show();
    if (!shownOnce_) {
        shownOnce_ = true;
        centreOnScreen(this);
        Drive1_->setFocus();
    }
    raise();
    activateWindow();
}

void GameDirectoryWindow::openDrive() {
    const QString drive = Drive1_->currentText();
    if (Dir1_->open(drive)) return;
    // The drive cannot be read: go back to the drive the directory list still shows.
    selectDrive(driveOf(Dir1_->path()));
    prompts_.message(this, tr("Drive %1 cannot be read.").arg(drive), programTitle(),
                     MessageIcon::Exclamation);
}

void GameDirectoryWindow::save() {
    QString path = Dir1_->path();
    if (!path.endsWith(kSep)) path += kSep;
    emit directoryChosen(path);
    hide();
}

void GameDirectoryWindow::back() {
    hide();
}

} // namespace morvane
