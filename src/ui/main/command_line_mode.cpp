#include "main/command_line_mode.h"

#include "forms/text_conversion.h"
#include "main/console_output.h"
#include "main/qt_paths.h"
#include "main/session_texts.h"
#include "main/translation.h"
#include "storage/settings_location.h"
#include "system/program_dir.h"
#include "version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <optional>
#include <string_view>
#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace morvane {

namespace {

void write(std::FILE* stream, const QString& text) {
    writeConsoleText(stream, text);
}

void tellError(const QString& text) {
    write(stderr, text + QLatin1Char('\n'));
}

// The session's messages, told on standard error: a script has no one to
// answer a box. Every question is answered No.
class StreamView final : public SessionView {
  public:
    void tell(const SessionNote& note) override { tellError(sessionText(note)); }
    bool ask(SessionQuestion) override { return false; }
    std::size_t shownLength(std::string_view text) const override {
        return morvane::shownLength(text);
    }
};

QString translated(const char* text) {
    return QCoreApplication::translate("CommandLine", text);
}

int usageError(const QString& text) {
    write(stderr, text + QLatin1Char('\n') +
                      translated(QT_TRANSLATE_NOOP("CommandLine", "Try --help.")) +
                      QLatin1Char('\n'));
    return 2;
}

#ifdef _WIN32
// A program of the window subsystem has no console of its own: its output
// reaches the console it was started from, unless it was redirected.
void useParentConsole() {
    const bool redirected = GetStdHandle(STD_OUTPUT_HANDLE) || GetStdHandle(STD_ERROR_HANDLE);
    if (redirected || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::FILE* ignored = nullptr;
    freopen_s(&ignored, "CONOUT$", "w", stdout);
    freopen_s(&ignored, "CONOUT$", "w", stderr);
}
#endif

// The arguments as the system's bytes: any name of a preset reaches its
// file. Windows makes argv from the wide command line with look-alikes for
// what the code page lacks ("\u0141\u00f3d\u017a" as "Lodz", another preset),
// so there the arguments come from the wide line, and such a name is
// refused by the load.
QStringList systemArguments(int argc, char** argv) {
#ifdef _WIN32
    if (auto wide = commandLineArguments(GetCommandLineW()); wide.size() == argc) return wide;
#endif
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(fromLocal(std::string(argv[i])));
    return arguments;
}

} // namespace

bool loadNamedPreset(Session& session, const QString& name,
                     const std::function<void(const QString&)>& message) {
    if (const std::optional<std::string> local = localText(name))
        return session.loadNamedPreset(*local);
    // No file has that name: a path fails as one that cannot be read, a
    // name as one the list does not hold.
    // The separators are ASCII: every other character stands in as '?'.
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(name.size()));
    for (const QChar c : name)
        ascii += c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?';
    message(isPresetPath(ascii) ? sessionText({SessionMessage::PresetNotLoaded, {}})
                                : sessionText(SessionMessage::NoPreset, name,
                                              fromLocal(session.presetDirectory())));
    return false;
}

#ifdef _WIN32
QStringList commandLineArguments(const wchar_t* line) {
    QStringList out;
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(line, &count);
    if (!split) return out;
    for (int i = 0; i < count; ++i)
        out.push_back(QString::fromWCharArray(split[i]));
    LocalFree(split);
    return out;
}
#endif

bool wantsCommandLine(int argc, char** argv) {
    // Qt's options for every widget program, with a value and without.
    static constexpr std::string_view withValue[] = {
        "-session",       "-style",    "-stylesheet",      "-platform",    "-platformpluginpath",
        "-platformtheme", "-plugin",   "-qwindowgeometry", "-qwindowicon", "-qwindowtitle",
        "-display",       "-geometry", "-title",           "-name",        "-visual",
        "-ncols",         "-cmap"};
    static constexpr std::string_view alone[] = {"-reverse", "-widgetcount", "-nograb", "-dograb",
                                                 "-sync"};
    const auto among = [](const auto& set, std::string_view arg) {
        for (const std::string_view option : set)
            if (arg == option) return true;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (among(withValue, arg) && i + 1 < argc) {
            ++i;
        } else if (!among(alone, arg) &&
                   !(arg.starts_with("-style=") || arg.starts_with("-session="))) {
            return true;
        }
    }
    return false;
}

int runCommandLine(int& argc, char** argv) {
#ifdef _WIN32
    useParentConsole();
#endif
    // Standard error carries the launcher's own messages, for scripts to
    // read; of Qt's only those that end or break the run.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) write(stderr, text + QLatin1Char('\n'));
    });
    const std::optional<std::string> programDir = programDirectory();
    if (programDir) keepQtToOwnFolders(*programDir);
    // No window: no display is needed, nor used when there is one. Qt gets
    // an argument list of its own, so that it takes nothing from the
    // player's (a preset may be named -reverse).
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    QCoreApplication::setApplicationName(QStringLiteral("morvane-launcher"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));

    const Translation translation(programDir);

    QCommandLineParser parser;
    parser.setApplicationDescription(translated(QT_TRANSLATE_NOOP(
        "CommandLine", "Starts Morvane with a preset, or shows the command line it would start, "
                       "without opening the launcher's window.")));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption preset(
        QStringLiteral("preset"),
        translated(QT_TRANSLATE_NOOP(
            "CommandLine",
            "Loads the preset NAME as \"Load\" does and starts the game as \"Run game!\" does. "
            "NAME is a file of the preset list, with or without its .lpr, or a path.")),
        translated(QT_TRANSLATE_NOOP("CommandLine", "NAME")));
    const QCommandLineOption print(
        QStringLiteral("print-command-line"),
        translated(QT_TRANSLATE_NOOP("CommandLine",
                                     "Prints the line \"Show command line\" shows and starts "
                                     "nothing.")));
    parser.addOption(preset);
    parser.addOption(print);

    QStringList arguments = systemArguments(argc, argv);
    if (!parser.parse(arguments)) return usageError(parser.errorText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        write(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        write(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(translated(QT_TRANSLATE_NOOP("CommandLine", "Unexpected argument: %1"))
                              .arg(parser.positionalArguments().constFirst()));
    if (parser.values(preset).size() > 1)
        return usageError(translated(QT_TRANSLATE_NOOP("CommandLine", "Give --preset once.")));
    if (!parser.isSet(preset) && !parser.isSet(print))
        return usageError(translated(
            QT_TRANSLATE_NOOP("CommandLine", "Give --preset NAME or --print-command-line.")));

    if (!programDir) {
        tellError(QCoreApplication::translate("Morvane", "Cannot find the folder of the program."));
        return 1;
    }
    // The same settings folder as a start with the window; nothing is made
    // there until a file is written.
    const SettingsLocation settings = settingsLocation(*programDir);
    StreamView view;
    Session session(*programDir, settings.directory, view);
    session.setReadFallback(settings.readFallback);
    session.loadSettings();
    if (parser.isSet(preset) && !loadNamedPreset(session, parser.value(preset), tellError))
        return 1;
    if (parser.isSet(print)) {
        const std::optional<std::string> line = session.previewLine();
        if (!line) {
            view.tell({SessionMessage::BadStart, {}});
            return 1;
        }
        // The line's own bytes, as the game would get them; a Windows
        // console shows their characters.
        writeConsoleBytes(stdout, *line + '\n');
        return 0;
    }
    return session.startGame() ? 0 : 1;
}

} // namespace morvane
