#include "app/main_window.h"
#include "app/prompts.h"
#include "app/widgets.h"
#include "info/web_link.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    morvane::applyLauncherFont();
    // A translation, when one lies beside the program:
    // translations/morvane-launcher_<language>.qm.
    QTranslator translator;
    if (translator.load(QLocale(), QStringLiteral("morvane-launcher"), QStringLiteral("_"),
                        QCoreApplication::applicationDirPath() + QStringLiteral("/translations")))
        QCoreApplication::installTranslator(&translator);
    // The main window decides when the program ends: closing it ends
    // everything, also while other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);

    morvane::QtPrompts prompts;
    morvane::MainWindow window(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                               prompts);
    window.setUrlOpener(&morvane::openWithDesktop);
    // Centred first, so a message of the load sequence shows over its place.
    morvane::centreOnScreen(&window);
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
