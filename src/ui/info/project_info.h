#pragma once

#include "version.h"

#include <QtGlobal>

namespace morvane {

// Marked for translation; shown through programTitle().
inline constexpr const char* kProgramTitle = QT_TRANSLATE_NOOP("Morvane", "Morvane Launcher");

// Shown in the About window; the link and "Open website" open the address.
inline constexpr const char* kProjectWebsite = "https://morvane-launcher.example.org/";
inline constexpr const char* kAuthorEmail = "launcher@morvane-launcher.example.org";
inline constexpr const char* kCreditLine =
    QT_TRANSLATE_NOOP("morvane::AboutWindow", "Made by the Morvane Launcher team");

inline constexpr const char* kReadmeFile = "readme.txt";

} // namespace morvane
