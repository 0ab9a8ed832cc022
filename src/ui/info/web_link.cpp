#include "info/web_link.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace morvane {

bool openWithDesktop(const QString& url) {
    const QUrl address(url);
    const QString scheme = address.scheme();
    if (!address.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return false;
    if (QDesktopServices::openUrl(address)) return true;
#if !defined(_WIN32) && !defined(__APPLE__)
    // Without a desktop session behind the platform plugin, the usual opener
    // may still be there to ask directly.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty())
        return QProcess::startDetached(opener, {address.toString(QUrl::FullyEncoded)});
#endif
    return false;
}

} // namespace morvane
