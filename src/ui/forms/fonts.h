#pragma once

class QAbstractButton;
class QString;
class QWidget;

namespace morvane {

// Narrows a caption's font just enough to fit `width` pixels, when it would
// not: a condensed face down to 75 %, then a smaller one.
void fitCaption(QWidget* widget, const QString& caption, int width);

// The width a button's style leaves its caption, at the button's size.
int captionRoom(const QAbstractButton* button);

// The launcher's application font: 8.25-point sans-serif, with Arial-like
// metrics where such a font is installed, so every caption fits its box.
void applyLauncherFont();
} // namespace morvane
