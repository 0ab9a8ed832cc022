#include "forms/fonts.h"
#include "forms/prompts.h"
#include "forms/window_style.h"
#include "info/web_link.h"
#include "main/command_line_mode.h"
#include "main/font_configuration.h"
#include "main/main_window.h"
#include "main/qt_paths.h"
#include "main/translation.h"
#include "main/window_system.h"
#include "session/startup_read_ahead.h"
#include "storage/settings_location.h"
#include "system/program_dir.h"
#ifndef _WIN32
#include "main/end_signals.h"
#endif

#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

int main(int argc, char* argv[]) {
    // The launcher's own options are for scripts and shortcuts: no window,
    // no read-ahead.
    if (morvane::wantsCommandLine(argc, argv)) {
        try {
            return morvane::runCommandLine(argc, argv);
        } catch (const std::bad_alloc&) {
            // A script gets a line and a failure, not a core dump.
            std::fprintf(stderr, "%s\n", std::strerror(ENOMEM));
            return 1;
        }
    }

    // The folder as the system names it, in its bytes, which the session
    // takes as they are: a name that is not valid text still names it.
    const std::optional<std::string> programDir = morvane::programDirectory();
    // Before any thread and before Qt looks for its plugins.
    if (programDir) morvane::keepQtToOwnFolders(*programDir);
    // Decided once: beside the program when the launcher may write there,
    // else in the per-user folder, which is made only when a file is written.
    const morvane::SettingsLocation settings =
        programDir ? morvane::settingsLocation(*programDir) : morvane::SettingsLocation{};
    // The reading of the load sequence starts now, beside Qt's start-up.
    // A reader also loads the font configuration, which Qt would load on the
    // window's thread when the window first measures a caption.
    std::optional<morvane::StartupReadAhead> readAhead;
    try {
        if (programDir)
            readAhead.emplace(settings.directory, settings.readFallback,
                              [] { morvane::loadFontConfiguration(); });
    } catch (const std::bad_alloc&) {
        // No memory for it: the load sequence reads everything itself.
        readAhead.reset();
    }
    morvane::WindowSystemWatch windowSystem(argc, argv);
    QApplication app(argc, argv);
    windowSystem.connected();
    morvane::applyLauncherFont();

    morvane::Translation translation(programDir);

    morvane::QtPrompts prompts;
    if (!programDir) {
        // Without it there is no place for the settings: write nothing anywhere else.
        prompts.message(
            nullptr,
            QCoreApplication::translate("Morvane", "Cannot find the folder of the program."),
            morvane::programTitle(), morvane::MessageIcon::Stop);
        return 1;
    }

    // The main window decides when the program ends: closing it ends
    // everything, also while other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);

    // Building the window is the first font use: not while a reader still
    // loads the font configuration.
    if (readAhead) readAhead->waitForQtsPart();
    morvane::Session session(*programDir, settings.directory);
    session.setReadFallback(settings.readFallback);
    if (readAhead) session.setReadAhead(&*readAhead);
    morvane::MainWindow window(session, prompts);
    window.setUrlOpener(&morvane::openWithDesktop);
    // The close sequence may run before the event loop does, when the session
    // ends while a message of the load sequence is open.
    bool ended = false;
    window.setProgramEnd([&ended] {
        ended = true;
        QCoreApplication::exit(0);
    });
#ifndef _WIN32
    // Caught before the load sequence, so that no signal from here on kills
    // the launcher with its settings unsaved.
    morvane::EndSignals endSignals;
    QObject::connect(&endSignals, &morvane::EndSignals::endRequested, &window,
                     [&window] { window.close(); });
#endif
#ifndef QT_NO_SESSIONMANAGER
    // The desktop's session manager asks before it logs out; the desktop
    // session may then end without another word to the launcher.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     &morvane::MainWindow::saveOnTheWayOut);
#endif

    // Centred first, so a message of the load sequence shows over its place.
    // The mod list is filled once the window is up.
    morvane::centreOnScreen(&window);
    window.load(morvane::ModListing::Later);
    if (ended) return 0;
    window.show();
    return QApplication::exec();
}
