#pragma once

#include <QString>
#include <cstdio>
#include <string>

namespace morvane {

// Text for a person to read on standard output or error. A Windows console
// takes it as its characters, so "Łódź" shows as itself whatever the code
// page; anything else (a file, a pipe, a terminal) gets the system's bytes,
// with "?" for each character the code page lacks (shownText).
// On Windows a pipe gets UTF-8 instead when kOutputVariable (in
// system/windows_console.h) says so: the console companion asks for it
// when it relays to a console of its own.
void writeConsoleText(std::FILE* stream, const QString& text);

// Bytes in the system's encoding (a command line as the game gets it): as
// they are to a file, a pipe or a terminal, and as their characters where
// writeConsoleText would write characters.
void writeConsoleBytes(std::FILE* stream, const std::string& bytes);

} // namespace morvane
