/*
 * Supplies the small widget helpers the launcher's windows share: check boxes mapped to the
 * numbers 0, 1 and 2, captions squeezed to a width, picture buttons, placement on the screen, the
 * application font and a list of preset names. The list remembers the directory it last read
 * successfully, and refresh reads that one again, so setDirectory comes first. The free functions
 * keep no state of their own.
 */
#include "app/widgets.h"

#include "presets/preset_list.h"
#include "storage/paths.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>

namespace morvane {

int checkValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

// Any value but 1 and 2 unticks the box. Qt turns the third state on by itself when a box is set
// to PartiallyChecked, so the branch for 2 can return at once.
void setCheckValue(QCheckBox* box, int value) {
    if (value == 2) {
        box->setCheckState(Qt::PartiallyChecked);
        return;
    }
    box->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
    // Only a preset can grey a box; once it holds 0 or 1 again a click just ticks.
    box->setTristate(false);
}

void fitCaption(QWidget* widget, const QString& caption, int width) {
    QFont font = widget->font();
    const int needed = QFontMetrics(font).horizontalAdvance(caption);
    // An empty caption measures 0 and must leave here, before the division. A caption needing 120
    // pixels in a width of 100 gets a stretch of 100 * 100 / 120 = 83; the floor of 75 means a
    // much longer one can still be clipped.
    if (needed <= width || needed == 0)
        return;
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

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// The names are read before anything changes, so on failure the old directory and its rows stay.
bool FileList::setDirectory(const QString& directory) {
    const std::string dir = toLocal(directory);
    auto names = listPresets(dir);
    if (!names)
        return false;
    directory_ = fromLocal(withoutClosingSeparator(dir));
    clear();
    QStringList items;
    items.reserve(static_cast<qsizetype>(names->size()));
    for (const auto& n : *names)
        items.push_back(fromLocal(n));
    addItems(items);
    return true;
}

QString FileList::selectedName() const {
    const auto items = selectedItems();
    return items.isEmpty() ? QString() : items.constFirst()->text();
}

// Unlike setDirectory, a failed read empties the list; directory_ is kept, so a later call can try
// again.
void FileList::refresh() {
    auto names = listPresets(toLocal(directory_));
    clear();
    if (!names)
        return;
    QStringList items;
    for (const auto& n : *names)
        items.push_back(fromLocal(n));
    addItems(items);
}

} // namespace morvane

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace morvane {

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // A window not yet shown has no known frame, so its plain size stands in.
    const QSize size = window->frameSize().isValid() && window->isVisible() ? window->frameSize()
                                                                           : window->size();
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void CoveringFrame::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before the base class opens its own, since a widget
        // takes one active painter at a time.
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
    }
    QGroupBox::paintEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the label and released elsewhere is no click.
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
    return QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
                          " margin-top: 6px; }"
                          "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                          " left: 6px; padding: 0 2px; }");
}

} // namespace morvane
