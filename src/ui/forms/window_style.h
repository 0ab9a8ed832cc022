#pragma once

#include "info/project_info.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>

namespace morvane {

// The program's title as message boxes show it.
inline QString programTitle() {
    return QCoreApplication::translate("Morvane", kProgramTitle);
}

// A fixed-size window with a close box but neither a minimise nor a maximise box.
inline constexpr Qt::WindowFlags kFixedWindow =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Places a top-level window in the middle of its screen, its top left on it.
void centreOnScreen(QWidget* window);

// The orange face (red 255, green 128, blue 0) of the info windows' buttons.
QString orangeButtonStyle();
} // namespace morvane
