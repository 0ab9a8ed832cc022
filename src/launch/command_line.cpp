/*
 * Joins the options into one command line in a fixed order, without quoting or escaping any value.
 */
#include "launch/command_line.h"

namespace morvane {

std::string buildCommandLine(const LaunchOptions& o) {
    std::string line = o.exePath;
    if (o.mod != "base" && !o.mod.empty()) line += " +set fs_game " + o.mod;
    if (o.enableConsole == kTicked) line += " +seta com_allowConsole 1";
    // A greyed box matches neither this test nor the next, so the line then leaves r_fullscreen
    // out.
    if (o.fullscreen == kTicked) line += " +seta r_fullscreen 1 +vid_restart";
    if (o.fullscreen == kUnticked) line += " +seta r_fullscreen 0 +vid_restart";
    if (o.enableCheats == kTicked) line += " +seta net_allowCheats 1";
    if (!o.additional.empty()) line += " " + o.additional;
    if (o.skipIntro == kTicked) line += " +seta g_skipIntro 1";
    if (o.setMaxFps == kTicked)
        line += " +seta com_unlock_timingMethod 1 +seta com_unlock_maxFPS " + o.maxFps +
                " +seta com_unlockFPS 1";
    // A server of a single blank counts as none.
    if (!o.server.empty() && o.server != " ") line += " +connect " + o.server;
    return line;
}

} // namespace morvane
