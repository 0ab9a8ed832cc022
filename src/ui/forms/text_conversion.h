#pragma once

#include "storage/text_file.h"
#include "system/name_list.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// Text crosses between Qt and core here only: core holds the system's 8-bit
// text. Any bytes come back unchanged from fromLocal and toLocal, also names
// and settings that are not valid in the system's encoding.
//
// Typed text may hold a character the system's code page has no bytes for
// (a Polish name in code page 1252). A look-alike in its place would name
// another file or folder, so such text has no bytes at all: localText gives
// nothing, and toLocal throws NotLocalText, a FileError, so that an
// operation that cannot write or read a file fails in its own way.
std::optional<std::string> localText(const QString& s);
std::string toLocal(const QString& s);
// Text only shown, never a name: the system's bytes with "?" for each
// character the code page lacks. No look-alike ("lad" for "\u0142ad" would
// name another preset) and no byte that is none of the text's.
std::string shownText(const QString& s);
QString fromLocal(std::string_view s);
QStringList fromLocal(const NameList& list);
// The characters the system's bytes `text` take in a box.
std::size_t shownLength(std::string_view text);

class NotLocalText : public FileError {
  public:
    NotLocalText();
};

// Qt hands out paths with "/" (dialogs, QDir, QStorageInfo); the launcher
// shows and stores the platform's own separator. Every such path goes
// through nativePath; withSeparators is the same with the separator given,
// so that it can be checked with Windows paths anywhere.
QString withSeparators(QString path, QChar separator);
QString nativePath(const QString& path);
// The core's path join, for paths the window holds.
QString joinPath(const QString& dir, const QString& name);

} // namespace morvane
