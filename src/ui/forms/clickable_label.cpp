/*
 * Emits clicked when the left button is released inside the label; dragging off it first cancels.
 */
#include "forms/clickable_label.h"

#include <QMouseEvent>

namespace morvane {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace morvane
