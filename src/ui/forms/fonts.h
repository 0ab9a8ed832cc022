#pragma once

class QString;
class QWidget;

namespace morvane {

// Narrows a caption's font just enough to fit `width` pixels, when it would not.
void fitCaption(QWidget* widget, const QString& caption, int width);

// The launcher's application font: 8.25-point sans-serif, with Arial-like
// metrics where such a font is installed, so every caption fits its box.
void applyLauncherFont();
} // namespace morvane
