#pragma once

#include <QString>

namespace morvane {

// Hands a web address to the desktop's default handler. False when no
// handler could be started.
bool openWithDesktop(const QString& url);

} // namespace morvane
