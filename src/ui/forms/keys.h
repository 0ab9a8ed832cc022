#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

namespace morvane {

// Return and Enter press the focused button, as Space does, on every push
// and picture button of `window` (buttons on Windows work so); on a check
// box they do nothing.
void pressButtonsOnReturn(QWidget* window);
// Return and Enter on `widget` run `action`, as a double-click on a list does.
void runOnReturn(QWidget* widget, std::function<void()> action);
// Escape in `window` presses `button`, its own Close or Back.
void closeOnEscape(QWidget* window, QAbstractButton* button);
} // namespace morvane
