/*
 * Turns the option set into one string in a single pass, starting from exePath and adding each
 * option's text, with its leading space, only when its test holds.
 */
#include "launch/command_line.h"

namespace morvane {

std::string buildCommandLine(const LaunchOptions& o) {
    std::string line = o.exePath;
    if (o.mod != "base" && !o.mod.empty()) line += " +set fs_game " + o.mod;
    if (o.enableConsole == CheckState::Ticked) line += " +seta com_allowConsole 1";
    // A greyed box passes neither this test nor the next, so the line then says nothing about
    // r_fullscreen.
    if (o.fullscreen == CheckState::Ticked) line += " +seta r_fullscreen 1 +vid_restart";
    if (o.fullscreen == CheckState::Unticked) line += " +seta r_fullscreen 0 +vid_restart";
    if (o.enableCheats == CheckState::Ticked) line += " +seta net_allowCheats 1";
    if (!o.additional.empty()) line += " " + o.additional;
    if (o.skipIntro == CheckState::Ticked) line += " +seta g_skipIntro 1";
    if (o.setMaxFps == CheckState::Ticked)
        line += " +seta com_unlock_timingMethod 1 +seta com_unlock_maxFPS " + o.maxFps +
                " +seta com_unlockFPS 1";
    if (!o.server.empty() && o.server != " ") line += " +connect " + o.server;
    return line;
}

} // namespace morvane
