#include "app/main_window.h"
#include "app/prompts.h"
#include "app/widgets.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    morvane::applyLauncherFont();
    // The main window decides when the program ends: closing it ends
    // everything, also while other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);

    morvane::QtPrompts prompts;
    morvane::MainWindow window(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                               prompts);
    window.setUrlOpener([](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); });
    window.Form_Load();
    window.show();
    morvane::centreOnScreen(&window);
    return QApplication::exec();
}
