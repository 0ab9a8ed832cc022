#include "forms/window_style.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace morvane {

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize size =
        window->frameSize().isValid() && window->isVisible() ? window->frameSize() : window->size();
    QPoint at = area.center() - QPoint(size.width() / 2, size.height() / 2);
    // A window larger than the screen (the readme at 200 %) keeps its title
    // bar on it, to be moved by.
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
    window->move(at);
}

QString orangeButtonStyle() {
    return QStringLiteral("QPushButton { background: #ff8000; color: black;"
                          " border: 1px solid #804000; padding: 0; }"
                          "QPushButton:focus { border: 1px dotted black; }"
                          "QPushButton:pressed { background: #e07000; }");
}

} // namespace morvane
