#pragma once

#include <string>

namespace morvane {

// A check box of the main window. Greyed arises only from a preset. The
// numbers are those the preset files hold.
enum class CheckState { Unticked = 0, Ticked = 1, Greyed = 2 };

inline int checkNumber(CheckState state) {
    return static_cast<int>(state);
}

// The option set of the main window; defaults are those of a fresh start.
// A preset holds the nine from `mod` to `server`.
struct LaunchOptions {
    std::string exePath = "morvane.exe";
    std::string gameDirectory;
    std::string mod;
    CheckState enableConsole = CheckState::Unticked;
    CheckState fullscreen = CheckState::Ticked;
    CheckState enableCheats = CheckState::Ticked;
    std::string additional;
    CheckState skipIntro = CheckState::Ticked;
    CheckState setMaxFps = CheckState::Unticked;
    std::string maxFps = "60";
    std::string server;
};

} // namespace morvane
