#pragma once

#include <QLabel>

namespace morvane {

// A label that reports a click, for links.
class ClickableLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
} // namespace morvane
