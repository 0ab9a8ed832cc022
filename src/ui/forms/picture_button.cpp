/*
 * Makes a framed tool button with its image above its caption.
 */
#include "forms/picture_button.h"

#include <QIcon>

namespace morvane {

QToolButton* makePictureButton(QWidget* parent, const QString& iconPath, const QString& caption,
                               const QSize& iconSize) {
    auto* button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(QIcon(iconPath));
    button->setIconSize(iconSize);
    button->setText(caption);
    // Bold goes on a copy of the button's current font, so its family and size stay.
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->setAutoRaise(false);
    return button;
}

} // namespace morvane
