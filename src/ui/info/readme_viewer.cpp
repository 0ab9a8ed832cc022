#include "info/readme_viewer.h"

#include "forms/form_builder.h"
#include "forms/keys.h"
#include "forms/prompts.h"
#include "forms/text_conversion.h"
#include "forms/window_style.h"
#include "info/project_info.h"
#include "info/readme_viewer_layout.h"
#include "storage/paths.h"
#include "storage/text_file.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

namespace morvane {

ReadmeViewer::ReadmeViewer(Prompts& prompts, QString programDir, QWidget* parent)
    : QMainWindow(parent, kFixedWindow), prompts_(prompts), programDir_(std::move(programDir)) {
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("readme"));

    auto* client = new QWidget(this);
    setCentralWidget(client);
    const Form form = buildForm(client, readmeViewerLayout());
    rtb_ = form.get<QPlainTextEdit>("rtb");
    rtb_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    rtb_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Plain text files line up in columns only in a fixed-pitch face.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(font().pointSizeF() + 0.75);
    rtb_->setFont(fixed);
    rtb_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rtb_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* close = form.get<QPushButton>("Command1");
    close->setStyleSheet(QStringLiteral("QPushButton { background: #ff8000; color: black; "
                                        "border: 1px solid #804000; }"
                                        "QPushButton:pressed { background: #e07000; }"));
    // "Close", File > Close and Escape all close the viewer.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    pressButtonsOnReturn(this);
    closeOnEscape(this, [this] { QWidget::close(); });

    QMenu* file = menuBar()->addMenu(tr("File"));
    file->setObjectName(QStringLiteral("file"));
    QAction* closeItem = file->addAction(tr("Close"));
    closeItem->setObjectName(QStringLiteral("close"));
    connect(closeItem, &QAction::triggered, this, &QWidget::close);
    QMenu* edit = menuBar()->addMenu(tr("Edit"));
    edit->setObjectName(QStringLiteral("edit"));
    QAction* copy = edit->addAction(tr("Copy to clipboard"));
    copy->setObjectName(QStringLiteral("clipboard"));
    connect(copy, &QAction::triggered, this, [this] { copyAll(); });
    QAction* findItem = edit->addAction(tr("Find"));
    findItem->setObjectName(QStringLiteral("find"));
    findItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(findItem, &QAction::triggered, this, &ReadmeViewer::findText);

    setFixedSize(twips(readmeViewerLayout().clientWidth),
                 twips(readmeViewerLayout().clientHeight) + menuBar()->sizeHint().height());
    setTabOrder(rtb_, close);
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
    viewer->rtb_->setFocus();
    return viewer;
}

bool ReadmeViewer::load() {
    const QString path = joinPath(programDir_, QString::fromLatin1(kReadmeFile));
    setWindowTitle(path);
    std::string bytes;
    try {
        // A readme past the cap is shown up to it.
        bytes = loadFileHead(toLocal(path), kReadmeCap);
    } catch (const FileError&) {
        prompts_.message(this, tr("Error! %1 not found").arg(path), tr("Error!"),
                         MessageIcon::Stop);
        close();
        return false;
    }
    // CR LF to one line end, in one pass over the bytes: QString::replace
    // takes seconds on a text of many lines.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            bytes[kept++] = bytes[i];
    bytes.resize(kept);
    rtb_->setPlainText(fromLocal(bytes));
    rtb_->moveCursor(QTextCursor::Start);
    return true;
}

void ReadmeViewer::copyAll() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = rtb_->toPlainText();
    clipboard->clear();
    clipboard->setText(text);
    if (clipboard->text() != text)
        prompts_.message(this, tr("Error!"), tr("Error!"), MessageIcon::Exclamation);
}

void ReadmeViewer::findText() {
    const QString wanted = prompts_.input(this, tr("Find what:"), tr("Find"), QString());
    // An empty search (also a cancelled one) finds nothing and changes nothing.
    if (wanted.isEmpty()) return;
    QTextCursor cursor = rtb_->textCursor();
    const QString all = rtb_->toPlainText();
    int from = 0;
    int length = static_cast<int>(all.size());
    if (cursor.hasSelection()) {
        from = cursor.selectionStart();
        length = cursor.selectionEnd() - from;
    }
    const auto at = QStringView(all).mid(from, length).indexOf(wanted, 0, Qt::CaseInsensitive);
    if (at < 0) return;
    cursor.setPosition(from + static_cast<int>(at));
    cursor.setPosition(from + static_cast<int>(at + wanted.size()), QTextCursor::KeepAnchor);
    rtb_->setTextCursor(cursor);
}

} // namespace morvane
