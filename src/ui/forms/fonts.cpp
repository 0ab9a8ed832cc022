#include "forms/fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace morvane {

void fitCaption(QWidget* widget, const QString& caption, int width) {
    QFont font = widget->font();
    const int needed = QFontMetrics(font).horizontalAdvance(caption);
    if (needed <= width || needed == 0) return;
    // Sans-serif faces here are wider than the ones the layout was drawn
    // with; a slightly condensed face reads better than a clipped caption.
    font.setStretch(std::max(75, width * 100 / needed));
    widget->setFont(font);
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
