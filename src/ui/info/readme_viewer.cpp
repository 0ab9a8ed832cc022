#include "info/readme_viewer.h"

#include "forms/form_builder.h"
#include "forms/keys.h"
#include "forms/prompts.h"
#include "forms/text_conversion.h"
#include "forms/window_style.h"
#include "info/project_info.h"
#include "info/readme_viewer_layout.h"
#include "storage/text_file.h"
#include "system/paths.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <algorithm>
#include <new>

namespace morvane {

ReadmeViewer::ReadmeViewer(Prompts& prompts, QString programDir, QWidget* parent)
    : QMainWindow(parent, kFixedWindow), prompts_(prompts), programDir_(std::move(programDir)) {
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("readme"));

    auto* client = new QWidget(this);
    setCentralWidget(client);
    const Form form = buildForm(client, readmeViewerLayout());
    readmeText_ = form.get<QPlainTextEdit>("rtb");
    readmeText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    readmeText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Plain text files line up in columns only in a fixed-pitch face.
    // The system's fixed face may be missing (Windows names Courier New,
    // which a machine without it replaces with a proportional serif one):
    // other fixed faces come next.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setFamilies({fixed.family(), QStringLiteral("Liberation Mono"),
                       QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Courier New"),
                       QStringLiteral("Consolas")});
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    fixed.setPointSizeF(font().pointSizeF() + 0.75);
    readmeText_->setFont(fixed);
    readmeText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    readmeText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* close = form.get<QPushButton>("Command1");
    close->setStyleSheet(orangeButtonStyle());
    // "Close", File > Close and Escape all close the viewer.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    pressButtonsOnReturn(this);
    closeOnEscape(this, close);

    QMenu* file = menuBar()->addMenu(tr("File"));
    file->setObjectName(QStringLiteral("file"));
    QAction* closeItem = file->addAction(tr("Close"));
    closeItem->setObjectName(QStringLiteral("close"));
    connect(closeItem, &QAction::triggered, this, &QWidget::close);
    QMenu* edit = menuBar()->addMenu(tr("Edit"));
    edit->setObjectName(QStringLiteral("edit"));
    QAction* copy = edit->addAction(tr("Copy to clipboard"));
    copy->setObjectName(QStringLiteral("clipboard"));
    connect(copy, &QAction::triggered, this, &ReadmeViewer::copyAll);
    QAction* findItem = edit->addAction(tr("Find"));
    findItem->setObjectName(QStringLiteral("find"));
    findItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(findItem, &QAction::triggered, this, &ReadmeViewer::findText);

    setFixedSize(twips(readmeViewerLayout().clientWidth),
                 twips(readmeViewerLayout().clientHeight) + menuBar()->sizeHint().height());
    setTabOrder(readmeText_, close);
}

ReadmeViewer* ReadmeViewer::open(QWidget* parent, Prompts& prompts, const QString& programDir) {
    auto* viewer =
        parent->findChild<ReadmeViewer*>(QStringLiteral("Form3"), Qt::FindDirectChildrenOnly);
    const bool fresh = viewer == nullptr;
    if (fresh) viewer = new ReadmeViewer(prompts, programDir, parent);
    viewer->show();
    if (fresh) centreOnScreen(viewer);
    viewer->raise();
    viewer->activateWindow();
    if (!viewer->load()) return nullptr;
    viewer->readmeText_->setFocus();
    return viewer;
}

bool ReadmeViewer::load() {
    const QString path = joinPath(programDir_, QString::fromLatin1(kReadmeFile));
    setWindowTitle(path);
    const auto unreadable = [&] {
        prompts_.message(this, tr("Error! %1 not found").arg(path), tr("Error!"),
                         MessageIcon::Stop);
        close();
        return false;
    };
    std::string bytes;
    try {
        // A readme past the cap is shown up to it.
        bytes = loadFileHead(toLocal(path), kReadmeCap);
    } catch (const FileError&) {
        return unreadable();
    }
    try {
        text_ = fromLocal(bytes);
        bytes = std::string();
        crlf_.clear();
        const QChar* c = text_.constData();
        for (qsizetype i = 0; i + 1 < text_.size(); ++i)
            if (c[i] == u'\r' && c[i + 1] == u'\n') crlf_.push_back(i);
        // The box takes CR LF, a lone CR, LF and the paragraph separator each
        // as one line end, and every other character as it is.
        readmeText_->setPlainText(text_);
    } catch (const std::bad_alloc&) {
        // No room for the text: as a readme that cannot be read.
        text_.clear();
        crlf_.clear();
        readmeText_->clear();
        return unreadable();
    }
    readmeText_->moveCursor(QTextCursor::Start);
    return true;
}

qsizetype ReadmeViewer::shownStart(qsizetype index) const {
    // A match beginning at the LF of a CR LF begins at that line end.
    const auto before = std::lower_bound(crlf_.begin(), crlf_.end(), index) - crlf_.begin();
    return index - before;
}

qsizetype ReadmeViewer::shownEnd(qsizetype index) const {
    // A match ending on the CR of a CR LF takes that line end in.
    const auto before = std::lower_bound(crlf_.begin(), crlf_.end(), index - 1) - crlf_.begin();
    return index - before;
}

qsizetype ReadmeViewer::loadedIndex(qsizetype shown) const {
    // The j-th CR LF is shown at crlf_[j] - j; those before `shown` count twice.
    qsizetype low = 0;
    auto high = static_cast<qsizetype>(crlf_.size());
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        if (crlf_[static_cast<std::size_t>(mid)] - mid < shown)
            low = mid + 1;
        else
            high = mid;
    }
    return shown + low;
}

void ReadmeViewer::copyAll() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text_);
    if (clipboard->text() != text_)
        prompts_.message(this, tr("Error!"), tr("Error!"), MessageIcon::Exclamation);
}

void ReadmeViewer::findText() {
    const QString wanted = prompts_.input(this, tr("Find what:"), tr("Find"), QString());
    // An empty search (also a cancelled one) finds nothing and changes nothing.
    if (wanted.isEmpty()) return;
    QTextCursor cursor = readmeText_->textCursor();
    qsizetype from = 0;
    qsizetype to = text_.size();
    if (cursor.hasSelection()) {
        from = loadedIndex(cursor.selectionStart());
        to = loadedIndex(cursor.selectionEnd());
    }
    const auto at = QStringView(text_).mid(from, to - from).indexOf(wanted, 0, Qt::CaseInsensitive);
    if (at < 0) return;
    cursor.setPosition(static_cast<int>(shownStart(from + at)));
    cursor.setPosition(static_cast<int>(shownEnd(from + at + wanted.size())),
                       QTextCursor::KeepAnchor);
    readmeText_->setTextCursor(cursor);
}

} // namespace morvane
