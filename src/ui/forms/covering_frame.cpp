/*
 * Fills the whole widget with the window colour, then lets QGroupBox paint over it.
 */
#include "forms/covering_frame.h"

#include <QPaintEvent>
#include <QPainter>

namespace morvane {

void CoveringFrame::paintEvent(QPaintEvent* event) {
    {
        // The block ends this painter before the base class paints on the same widget.
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
    }
    QGroupBox::paintEvent(event);
}

} // namespace morvane
