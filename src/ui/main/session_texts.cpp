/*
 * Turns the session's message and question values into translated text, and picks the icon that
 * goes with a message. A message first becomes its English source text, which is then looked up in
 * the translators installed at the time of the call, and only then are names and paths put in.
 * Translations therefore have to keep the %1 and %2 places. Nothing is stored between calls.
 */
#include "main/session_texts.h"

#include "forms/text_conversion.h"

#include <QCoreApplication>

namespace morvane {

namespace {

// The context has to match the one in the QT_TRANSLATE_NOOP marks, or the lookup misses and the
// English text comes back.
QString translated(const char* text) {
    return QCoreApplication::translate("morvane::MainWindow", text);
}

// The macro only marks a literal for Qt's extraction tool and yields it unchanged, so each text
// has to stay a literal here.
const char* sourceText(SessionMessage message) {
    switch (message) {
    case SessionMessage::CannotRead:
        return QT_TRANSLATE_NOOP("morvane::MainWindow", "Cannot read %1: %2");
    case SessionMessage::GamePathNotSet:
        return QT_TRANSLATE_NOOP("morvane::MainWindow", "Game path not set!");
    case SessionMessage::ModsFound:
        return QT_TRANSLATE_NOOP("morvane::MainWindow", "%1 folders found in %2 directory");
    case SessionMessage::BadStart:
        return QT_TRANSLATE_NOOP("morvane::MainWindow",
                                 "Error! Bad exe filename, or invalid values!");
    case SessionMessage::BadStartOfWindowsProgram:
        return QT_TRANSLATE_NOOP("morvane::MainWindow",
                                 "Error! Bad exe filename, or invalid values!\n"
                                 "This is a Windows program: set Options > Start game through... "
                                 "(for example to wine).");
    case SessionMessage::InvalidPreset:
        return QT_TRANSLATE_NOOP("morvane::MainWindow", "Invalid or corrupted preset file!");
    case SessionMessage::InvalidPresetVersion:
        return QT_TRANSLATE_NOOP("morvane::MainWindow", "Invalid version!");
    case SessionMessage::PresetNotLoaded:
        return QT_TRANSLATE_NOOP("morvane::MainWindow", "Error while loading preset!");
    case SessionMessage::PresetNotSaved:
        return QT_TRANSLATE_NOOP("morvane::MainWindow", "Error while saving preset!");
    case SessionMessage::NoPreset:
        return QT_TRANSLATE_NOOP("morvane::MainWindow", "No preset %1 in %2");
    case SessionMessage::FavoritesNotDeleted:
        return QT_TRANSLATE_NOOP("morvane::MainWindow",
                                 "Error while deleting favorite server list!");
    case SessionMessage::FavoritesDeleted:
        return QT_TRANSLATE_NOOP("morvane::MainWindow", "Favorite server list deleted!");
    }
    return "";
}

} // namespace

QString sessionText(const SessionNote& note, const QString& typed) {
    const QString text = translated(sourceText(note.message));
    // The typed text stands just after the stored arguments: with one argument and note.typed set,
    // arg(0) is that argument and arg(1) the typed text. Past that, the place is filled with
    // nothing.
    const auto arg = [&](std::size_t i) {
        if (i < note.args.size()) return fromLocal(note.args[i]);
        return i == note.args.size() && note.typed ? typed : QString();
    };
    // A message with places has to be listed here, or its %1 is shown as it stands.
    switch (note.message) {
    case SessionMessage::CannotRead:
    case SessionMessage::ModsFound:
    case SessionMessage::NoPreset:
        // Both at once: a "%1" in a path is no place for the second.
        return text.arg(arg(0), arg(1));
    default:
        return text;
    }
}

MessageIcon sessionIcon(SessionMessage message) {
    switch (message) {
    case SessionMessage::CannotRead:
    case SessionMessage::FavoritesNotDeleted:
        return MessageIcon::Exclamation;
    default:
        return MessageIcon::None;
    }
}

QString sessionQuestionText(SessionQuestion question) {
    switch (question) {
    case SessionQuestion::Quit:
        break;
    }
    return translated(QT_TRANSLATE_NOOP("morvane::MainWindow", "Quit?"));
}

// Fills both places whatever the message, so it suits those with %1 and %2.
QString sessionText(SessionMessage message, const QString& first, const QString& second) {
    return translated(sourceText(message)).arg(first, second);
}

} // namespace morvane
