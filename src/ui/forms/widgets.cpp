/*
 * Carries text between Qt strings and the 8-bit strings of the core, and supplies the list view,
 * combo box, check box, font and keyboard helpers the windows are built from. FileList keeps a
 * directory and a string list model; paths and names pass through toLocal on the way to the core
 * and through fromLocal on the way back. The keyboard helpers share one event filter class, whose
 * objects belong to the window or widget they serve. They reach the child widgets that exist at
 * the call, so build the window first.
 */
#include "forms/widgets.h"

#include "presets/preset_list.h"
#include "storage/paths.h"

#include <QAbstractButton>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <algorithm>

namespace morvane {

#ifdef _WIN32

std::string toLocal(const QString& s) {
    return s.toLocal8Bit().toStdString();
}
QString fromLocal(const std::string& s) {
    return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

#else

// The text is UTF-8 here. A byte that is not part of valid UTF-8 becomes the
// lone surrogate U+DC00 + byte and turns back into that byte, so a file name
// from another system still names its file and a setting read is written back
// as it was. A byte-order mark stays, too.
namespace {
constexpr char16_t kEscapeBase = 0xDC00;

// Only U+DC80 to U+DCFF stand for bytes: a byte below 0x80 is valid UTF-8 by itself and is never
// escaped.
bool isEscapedByte(char16_t u) {
    return u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at p[0..n), or 0.
std::size_t utf8Sequence(const unsigned char* p, std::size_t n, char32_t& cp) {
    const unsigned c = p[0];
    // 0xC0 and 0xC1 could start only overlong two-byte forms, and 0xF5 and above only values past
    // U+10FFFF, so none of them starts a sequence.
    const std::size_t len = c < 0x80                 ? 1
                            : c >= 0xC2 && c <= 0xDF ? 2
                            : c >= 0xE0 && c <= 0xEF ? 3
                            : c >= 0xF0 && c <= 0xF4 ? 4
                                                     : 0;
    if (len == 0 || len > n) return 0;
    // The mask keeps the payload bits of the lead byte: for three bytes 0x7F >> 3 is 0x0F, so 0xE2
    // gives 2.
    cp = len == 1 ? c : c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    // The bytes E0 80 80 would decode to 0 and come back as one byte. Refusing such forms, and
    // encoded surrogates, leaves them to be escaped byte by byte, which keeps the round trip
    // exact.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// U+20AC, for example, takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}
} // namespace

QString fromLocal(const std::string& s) {
    const QString fast = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    // Qt drops a leading byte-order mark and replaces invalid bytes; text
    // without either is the same both ways.
    if (s.compare(0, 3, "\xEF\xBB\xBF") != 0 && !fast.contains(QChar::ReplacementCharacter))
        return fast;
    QString out;
    // Enough for the whole result: no sequence gives more UTF-16 units than it has bytes (four
    // bytes give two units).
    out.reserve(static_cast<qsizetype>(s.size()));
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8Sequence(p + i, s.size() - i, cp);
        if (len == 0) {
            // A lone 0xE9 becomes U+DCE9. Only this one byte is passed over, as the next may start
            // a valid sequence.
            out.append(QChar(static_cast<char16_t>(kEscapeBase + p[i])));
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(cp)) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(static_cast<char16_t>(cp)));
        }
        i += len;
    }
    return out;
}

std::string toLocal(const QString& s) {
    std::string out;
    out.reserve(static_cast<std::size_t>(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        // Pairs are tested before escapes, because the low half of a real pair can look like one:
        // U+10080 is D800 DC80. Skipping the low half keeps it from being written again as byte
        // 0x80.
        if (QChar::isHighSurrogate(u) && i + 1 < s.size() &&
            QChar::isLowSurrogate(s[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, s[i + 1].unicode()));
            ++i;
        } else if (isEscapedByte(u)) {
            out.push_back(static_cast<char>(u - kEscapeBase));
        } else {
            // Any other lone surrogate has no bytes of its own.
            appendUtf8(out, QChar::isSurrogate(u) ? char32_t{0xFFFD} : char32_t{u});
        }
    }
    return out;
}

#endif

QString withSeparators(QString path, QChar separator) {
    // On POSIX a backslash is part of a name and stays.
    if (separator != QLatin1Char('/')) path.replace(QLatin1Char('/'), separator);
    return path;
}

QString nativePath(const QString& path) {
    return withSeparators(path, QChar::fromLatin1(kSeparator));
}

QString joinPath(const QString& dir, const QString& name) {
    // The std::string arguments select the core's overload, so this does not call itself.
    return fromLocal(joinPath(toLocal(dir), toLocal(name)));
}

QStringList fromLocal(const std::vector<std::string>& list) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(list.size()));
    for (const auto& s : list)
        out.push_back(fromLocal(s));
    return out;
}

CheckState checkValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return CheckState::Ticked;
    case Qt::PartiallyChecked:
        return CheckState::Greyed;
    default:
        return CheckState::Unticked;
    }
}

void setCheckValue(QCheckBox* box, CheckState value) {
    // Qt turns the three-state mode on by itself for a partial check; the early return keeps it
    // on.
    if (value == CheckState::Greyed) {
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    box->setCheckState(value == CheckState::Ticked ? Qt::Checked : Qt::Unchecked);
    // Only a preset can grey a box; once it holds 0 or 1 again a click just ticks.
    box->setTristate(false);
}

void fitCaption(QWidget* widget, const QString& caption, int width) {
    QFont font = widget->font();
    const int needed = QFontMetrics(font).horizontalAdvance(caption);
    if (needed <= width || needed == 0) return;
    // Sans-serif faces here are wider than the ones the layout was drawn
    // with; a slightly condensed face reads better than a clipped caption.
    font.setStretch(std::max(75, width * 100 / needed));
    widget->setFont(font);
}

QToolButton* makePictureButton(QWidget* parent, const QString& iconPath, const QString& caption,
                               const QSize& iconSize) {
    auto* button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(QIcon(iconPath));
    button->setIconSize(iconSize);
    button->setText(caption);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setAutoRaise(false);
    return button;
}

FileList::FileList(QWidget* parent) : QListView(parent), names_(new QStringListModel(this)) {
    setModel(names_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A string list model is editable by default; an edit would change the name shown but not the
    // file.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of the same font: laid out once, not one by one.
    setUniformItemSizes(true);
}

// Lists first and stores afterwards, so a failure leaves both the directory and the names as they
// were.
bool FileList::setDirectory(const QString& directory) {
    const std::string dir = toLocal(directory);
    const auto names = listPresets(dir);
    if (!names) return false;
    setDirectory(directory, fromLocal(*names));
    return true;
}

// Nothing is sorted or checked here; the names are shown in the order given. Replacing them resets
// the model, which also drops the selection.
void FileList::setDirectory(const QString& directory, const QStringList& names) {
    directory_ = fromLocal(withoutClosingSeparator(toLocal(directory)));
    names_->setStringList(names);
}

QString FileList::selectedName() const {
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : rows.constFirst().data().toString();
}

// Unlike setDirectory, a failed listing empties the list. The directory is kept, so a later
// refresh can fill it again.
void FileList::refresh() {
    const auto names = listPresets(toLocal(directory_));
    names_->setStringList(names ? fromLocal(*names) : QStringList());
}

int FileList::count() const {
    return names_->rowCount();
}

QString FileList::name(int row) const {
    return names_->index(row).data().toString();
}

// Compares with case and searches from the top, in time that grows with the list.
int FileList::row(const QString& name) const {
    return static_cast<int>(names_->stringList().indexOf(name));
}

int FileList::currentRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void FileList::setCurrentRow(int row) {
    if (row < 0) {
        clearSelection();
        setCurrentIndex(QModelIndex());
        return;
    }
    // Moves the current row and the selection together, so that currentRow and selectedName agree.
    selectionModel()->setCurrentIndex(names_->index(row), QItemSelectionModel::ClearAndSelect);
}

QRect FileList::rowRect(int row) const {
    return visualRect(names_->index(row));
}

// The box is the model's parent and deletes it. setEntries recognises this model by its type.
void usePlainEntries(QComboBox* box) {
    box->setModel(new QStringListModel(box));
}

void setEntries(QComboBox* box, const QStringList& entries) {
    if (auto* plain = qobject_cast<QStringListModel*>(box->model()))
        plain->setStringList(entries);
    else {
        box->clear();
        box->addItems(entries);
    }
}

} // namespace morvane

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace morvane {

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame's size is known only once the window is shown; before that the size without title
    // bar and borders has to do.
    const QSize size =
        window->frameSize().isValid() && window->isVisible() ? window->frameSize() : window->size();
    // On a free area of 1920 by 1040 at the origin the centre is (959, 519), so a window of 640 by
    // 480 goes to (639, 279).
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void CoveringFrame::paintEvent(QPaintEvent* event) {
    {
        // This painter must end before the base class opens its own on the same widget, hence the
        // inner block.
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
    }
    QGroupBox::paintEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Letting go outside the label is no click, so a press can be called off by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace morvane

#include <QApplication>

namespace morvane {

void applyLauncherFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
}

QString frameStyle() {
    // The caption is placed from the outer edge of the 6-pixel top margin, not from inside the
    // border, which lets it lie across the border line.
    return QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
        " margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 6px; padding: 0 2px; }");
}

namespace {

// Runs an action on a key pressed without modifiers (the keypad's Enter
// counts as Return).
class KeyFilter : public QObject {
  public:
    KeyFilter(QObject* parent, Qt::Key key, std::function<void(QObject*)> action)
        : QObject(parent), key_(key), action_(std::move(action)) {}

  protected:
    // Returning true swallows the key, so neither the watched widget nor its parents act on it as
    // well.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* press = static_cast<const QKeyEvent*>(event);
        const int key = press->key() == Qt::Key_Enter ? Qt::Key_Return : press->key();
        // The keypad's Enter carries KeypadModifier, which must not count. Ctrl+Return or
        // Shift+Return goes on to the widget.
        if (key != key_ || (press->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        action_(watched);
        return true;
    }

  private:
    int key_;
    std::function<void(QObject*)> action_;
};

} // namespace

void pressButtonsOnReturn(QWidget* window) {
    auto* filter = new KeyFilter(window, Qt::Key_Return, [](QObject* watched) {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && button->isEnabled()) button->click();
    });
    // One filter serves all the buttons; a button added after this call is not covered.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        button->installEventFilter(filter);
}

void runOnReturn(QWidget* widget, std::function<void()> action) {
    // Qt asks the newest filter first, so after a second call on the same widget only the later
    // action runs.
    widget->installEventFilter(new KeyFilter(widget, Qt::Key_Return,
                                             [action = std::move(action)](QObject*) { action(); }));
}

void closeOnEscape(QWidget* window, std::function<void()> action) {
    // A filter on every widget of the window rather than a shortcut: it works
    // wherever the focus is, also before the window manager has activated it.
    auto* filter =
        new KeyFilter(window, Qt::Key_Escape, [action = std::move(action)](QObject*) { action(); });
    // The window needs the filter itself for keys that arrive when no child has the focus.
    window->installEventFilter(filter);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

} // namespace morvane
