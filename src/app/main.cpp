#include "app/main_window.h"
#include "app/prompts.h"
#include "app/widgets.h"
#include "info/web_link.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    morvane::applyLauncherFont();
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
