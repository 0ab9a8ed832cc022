#pragma once

#include <QGroupBox>

namespace morvane {

// A frame with its caption set into its top edge, drawn by hand the same on
// every platform. (A style sheet would draw it too, but it makes every control
// inside the frame go through the style sheet's rules: a tenth of the start.)
class CaptionFrame : public QGroupBox {
    Q_OBJECT
  public:
    enum class Below { Shows, Hidden };
    // Hidden: the frame hides whatever lies below it, caption band included.
    CaptionFrame(const QString& caption, QWidget* parent, Below below = Below::Shows);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where the caption is drawn, in the frame's coordinates.
    QRect captionRect() const;

    Below below_;
};

} // namespace morvane
