#pragma once

#include <QSize>
#include <QString>
#include <QToolButton>

namespace morvane {

// A large button with a small image above a bold caption.
QToolButton* makePictureButton(QWidget* parent, const QString& iconPath, const QString& caption,
                               const QSize& iconSize);

} // namespace morvane
