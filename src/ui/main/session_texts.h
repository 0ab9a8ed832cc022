#pragma once

#include "forms/prompts.h"
#include "session/session.h"

#include <QString>

namespace morvane {

// The session's messages and questions in the player's words, translated in
// the main window's context, the same for the window and the command line.
// `typed` is the text of the box note.typed names, when it names one.
QString sessionText(const SessionNote& note, const QString& typed = {});
MessageIcon sessionIcon(SessionMessage message);
QString sessionQuestionText(SessionQuestion question);
// The same with its arguments as text, for a name or folder that has no bytes.
QString sessionText(SessionMessage message, const QString& first, const QString& second);

} // namespace morvane
