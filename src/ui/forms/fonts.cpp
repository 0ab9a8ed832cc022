#include "forms/fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>

namespace morvane {

namespace {

// Narrower than this reads worse than a smaller face.
constexpr int kNarrowest = 75;
constexpr double kSmallestPoints = 6.0;

} // namespace

void fitCaption(QWidget* widget, const QString& caption, int width) {
    QFont font = widget->font();
    const auto fits = [&] { return QFontMetrics(font).horizontalAdvance(caption) <= width; };
    const int needed = QFontMetrics(font).horizontalAdvance(caption);
    if (needed <= width || needed == 0) return;
    // Without the face the layout was drawn for, fontconfig picks a wider
    // sans-serif one; a slightly condensed face reads better than a clipped
    // caption. Each glyph's advance is rounded to a pixel, so the estimate
    // may miss by a little: narrower, then smaller, until it fits.
    int stretch = std::clamp(width * 100 / needed, kNarrowest, 99);
    font.setStretch(stretch);
    while (!fits() && stretch > kNarrowest)
        font.setStretch(--stretch);
    while (!fits() && font.pointSizeF() - 0.25 >= kSmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    widget->setFont(font);
}

int captionRoom(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    QStyle* style = button->style();
    if (qobject_cast<const QCheckBox*>(button))
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, button).width();
    if (auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    }
    // A tool button draws its caption inside its frame, elided when too long.
    return button->width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
}

void applyLauncherFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
}

} // namespace morvane
