#include "main/qt_paths.h"

#include "forms/text_conversion.h"
#include "storage/settings_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdlib>
#include <optional>

#ifndef _WIN32
// The resource's functions live outside every namespace.
static void dropBuiltInQtConf() {
    Q_CLEANUP_RESOURCE(qt_conf);
}
#endif

namespace morvane {

void keepQtToOwnFolders(const std::string& programDir) {
#ifdef _WIN32
    (void)programDir;
#else
    if (programFolder(programDir).own) {
        // Qt's usual search, a qt.conf beside the program included.
        dropBuiltInQtConf();
        return;
    }
    // The built-in qt.conf now stands for any beside the program: Qt's
    // paths stay those it was built with.
    //
    // Qt adds the program's folder to the plugin paths as the application
    // is made, and keeps only the removals of paths it had listed before.
    // Listed once through QT_PLUGIN_PATH, and taken out again, the folder
    // stays out; the environment the game inherits is left as it was.
    const char* old = std::getenv("QT_PLUGIN_PATH");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("QT_PLUGIN_PATH", programDir.c_str(), 1);
    QStringList paths = QCoreApplication::libraryPaths();
    if (saved)
        ::setenv("QT_PLUGIN_PATH", saved->c_str(), 1);
    else
        ::unsetenv("QT_PLUGIN_PATH");
    paths.removeAll(QDir(fromLocal(programDir)).canonicalPath());
    QCoreApplication::setLibraryPaths(paths);
#endif
}

} // namespace morvane
