#pragma once

#include "version.h"

namespace morvane {

inline constexpr const char* kProgramTitle = "Morvane Launcher";

// Shown in the About window; the link and "Open website" open the address.
inline constexpr const char* kProjectWebsite = "https://morvane-launcher.example.org/";
inline constexpr const char* kAuthorEmail = "launcher@morvane-launcher.example.org";
inline constexpr const char* kCreditLine = "Made by the Morvane Launcher team";

inline constexpr const char* kReadmeFile = "readme.txt";

} // namespace morvane
