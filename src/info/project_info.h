#pragma once

namespace morvane {

inline constexpr const char* kProgramTitle = "Morvane Launcher";
inline constexpr const char* kVersion = "1.1";
inline constexpr const char* kPresetVersion = "1.0";

// Shown in the About window; the link and "Open website" open the address.
inline constexpr const char* kProjectWebsite = "https://morvane-launcher.example.org/";
inline constexpr const char* kAuthorEmail = "launcher@morvane-launcher.example.org";
inline constexpr const char* kCreditLine = "Made by the Morvane Launcher team";

inline constexpr const char* kReadmeFile = "readme.txt";

} // namespace morvane
