#pragma once

#include <QGroupBox>

namespace morvane {

// A frame that hides whatever lies below it, caption band included.
class CoveringFrame : public QGroupBox {
    Q_OBJECT
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace morvane
