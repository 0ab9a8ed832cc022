/*
 * Pins the exact text buildCommandLine makes from a LaunchOptions. Whole strings are compared, so
 * the order of the pieces and the number of blanks between them count as much as the words. Two
 * tests check full worked examples, and a table then changes a bare option set row by row to reach
 * the edge cases.
 */
#include "launch/command_line.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(CommandLine, FreshStartOptionsGiveTheFirstWorkedExample) {
    LaunchOptions o;
    // Nothing but the path is set, so the fullscreen, cheats and skip intro pieces expected below
    // come from the defaults of LaunchOptions; a changed default fails here.
    o.exePath = "C:\\Games\\Morvane\\morvane.exe";
    EXPECT_EQ(buildCommandLine(o), "C:\\Games\\Morvane\\morvane.exe +seta r_fullscreen 1 "
                                   "+vid_restart +seta net_allowCheats 1 +seta g_skipIntro 1");
}

LaunchOptions example2() {
    LaunchOptions o;
    o.exePath = "C:\\Games\\Morvane\\morvane.exe";
    o.mod = "mymod";
    o.enableConsole = CheckState::Ticked;
    // Unticked still writes a piece, "+seta r_fullscreen 0 +vid_restart"; Greyed is the state that
    // leaves it out.
    o.fullscreen = CheckState::Unticked;
    o.enableCheats = CheckState::Ticked;
    o.additional = "+exec custom.cfg";
    o.skipIntro = CheckState::Ticked;
    o.setMaxFps = CheckState::Ticked;
    o.maxFps = "120";
    o.server = "myserver";
    return o;
}

TEST(CommandLine, AllOptionsGiveTheSecondWorkedExample) {
    EXPECT_EQ(buildCommandLine(example2()),
              "C:\\Games\\Morvane\\morvane.exe +set fs_game mymod +seta com_allowConsole 1 "
              "+seta r_fullscreen 0 +vid_restart +seta net_allowCheats 1 +exec custom.cfg "
              "+seta g_skipIntro 1 +seta com_unlock_timingMethod 1 +seta com_unlock_maxFPS 120 "
              "+seta com_unlockFPS 1 +connect myserver");
}

struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*change)(LaunchOptions&);
    const char* expected;
};

// Each case starts from a bare option set (no optional piece) so that the
// piece under test stands alone.
LaunchOptions bare() {
    LaunchOptions o;
    o.exePath = "game";
    o.fullscreen = CheckState::Greyed;
    // Cheats and skip intro are on by default, so they have to be turned off here.
    o.enableCheats = CheckState::Unticked;
    o.skipIntro = CheckState::Unticked;
    return o;
}

const Case kCases[] = {
    {"nothing optional", [](LaunchOptions&) {}, "game"},
    {"base is no mod", [](LaunchOptions& o) { o.mod = "base"; }, "game"},
    {"Base is a mod", [](LaunchOptions& o) { o.mod = "Base"; }, "game +set fs_game Base"},
    {"BASE is a mod", [](LaunchOptions& o) { o.mod = "BASE"; }, "game +set fs_game BASE"},
    {"mod with blanks passes unquoted", [](LaunchOptions& o) { o.mod = "my mod"; },
     "game +set fs_game my mod"},
    {"one blank is no server", [](LaunchOptions& o) { o.server = " "; }, "game"},
    {"two blanks are a server", [](LaunchOptions& o) { o.server = "  "; }, "game +connect   "},
    {"additional with a leading blank", [](LaunchOptions& o) { o.additional = " +x"; }, "game  +x"},
    {"empty executable path",
     [](LaunchOptions& o) {
         // The blank before a piece stays even with no path in front of it, so the expected line
         // begins with one.
         o.exePath.clear();
         o.enableConsole = CheckState::Ticked;
     },
     " +seta com_allowConsole 1"},
    {"greyed fullscreen adds nothing", [](LaunchOptions& o) { o.fullscreen = CheckState::Greyed; },
     "game"},
    {"greyed console adds nothing", [](LaunchOptions& o) { o.enableConsole = CheckState::Greyed; },
     "game"},
    {"fps text unused while the cap is off",
     [](LaunchOptions& o) {
         o.maxFps = "999";
         o.setMaxFps = CheckState::Unticked;
     },
     "game"},
    {"fps text used as it stands, even empty",
     [](LaunchOptions& o) {
         // The empty value leaves two blanks in a row after com_unlock_maxFPS: the one before the
         // value and the one before the next piece.
         o.maxFps.clear();
         o.setMaxFps = CheckState::Ticked;
     },
     "game +seta com_unlock_timingMethod 1 +seta com_unlock_maxFPS  +seta com_unlockFPS 1"},
    {"additional sits between cheats and skip intro",
     [](LaunchOptions& o) {
         // bare() turned both neighbours off; without them the position of "X" would not show.
         o.enableCheats = CheckState::Ticked;
         o.skipIntro = CheckState::Ticked;
         o.additional = "X";
     },
     "game +seta net_allowCheats 1 X +seta g_skipIntro 1"},
};

TEST(CommandLine, EdgeCases) {
    for (const Case& c : kCases) {
        // Built anew for each row, so no change carries over to the next.
        LaunchOptions o = bare();
        c.change(o);
        EXPECT_EQ(buildCommandLine(o), c.expected) << c.what;
    }
}

} // namespace
} // namespace morvane
