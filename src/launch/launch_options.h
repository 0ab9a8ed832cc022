#pragma once

#include <string>

namespace morvane {

// Check-box values as the main window holds them.
inline constexpr int kUnticked = 0;
inline constexpr int kTicked = 1;
inline constexpr int kGreyed = 2;

// The option set of the main window; defaults are those of a fresh start.
struct LaunchOptions {
    std::string exePath = "morvane.exe";
    std::string gameDirectory;
    std::string mod;
    int enableConsole = kUnticked;
    int fullscreen = kTicked;
    int enableCheats = kTicked;
    std::string additional;
    int skipIntro = kTicked;
    int setMaxFps = kUnticked;
    std::string maxFps = "60";
    std::string server;
};

} // namespace morvane
