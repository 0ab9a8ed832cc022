#pragma once

#include <QString>
#include <cstdio>

namespace morvane {

// Text for a person to read on standard output or error. A Windows console
// takes it as its characters, so "Łódź" shows as itself whatever the code
// page; anything else (a file, a pipe, a terminal) gets the system's bytes,
// with look-alikes where the code page lacks a character: only shown, never
// a name.
void writeConsoleText(std::FILE* stream, const QString& text);

} // namespace morvane
