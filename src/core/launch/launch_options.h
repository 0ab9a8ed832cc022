#pragma once

#include <string>

namespace morvane {

// A check box of the main window. Greyed arises only from a preset. The
// numbers are those the preset files hold.
enum class CheckState { Unticked = 0, Ticked = 1, Greyed = 2 };

inline int checkNumber(CheckState state) {
    return static_cast<int>(state);
}

// The values of a fresh start that the main window's boxes show first.
inline constexpr const char* kDefaultExeName = "morvane.exe";
inline constexpr const char* kDefaultMaxFps = "60";

// The option set of the main window; defaults are those of a fresh start.
// A preset holds the nine from `mod` to `server`.
struct LaunchOptions {
    std::string exePath = kDefaultExeName;
    std::string gameDirectory;
    std::string mod;
    CheckState enableConsole = CheckState::Unticked;
    CheckState fullscreen = CheckState::Ticked;
    CheckState enableCheats = CheckState::Ticked;
    std::string additional;
    CheckState skipIntro = CheckState::Ticked;
    CheckState setMaxFps = CheckState::Unticked;
    std::string maxFps = kDefaultMaxFps;
    std::string server;
};

} // namespace morvane
