/*
 * Describes the main window as constant data: a table with a row for each control, and a layout
 * record that joins the table to its translation context, its size of 8055 by 6345 and its row
 * count. Rows refer to one another by name: a control names the frame that holds it, a label names
 * the control it speaks for. Left and top count from the holding frame, or from the window where
 * no parent is named, so Text1 at 1320 inside Frame4 at 3480 stands at 4800. No widget is created
 * here; callers read the table through mainWindowLayout().
 */
#include "main/main_window_layout.h"

#include "launch/launch_options.h"

#include <QtGlobal>
#include <iterator>

namespace morvane {

namespace {

using K = ControlKind;

// Frames come before the controls they hold.
// clang-format off
const ControlSpec kMainWindow[] = {
    // name, kind, caption, left, top, width, height, parent, buddy of, accessible name, icon
    {"Frame2", K::Frame, QT_TRANSLATE_NOOP("morvane::MainWindow", "Presets"), 120, 120, 3255, 5295, nullptr, nullptr, nullptr, nullptr},
    {"Frame4", K::Frame, QT_TRANSLATE_NOOP("morvane::MainWindow", "Necessary settings"), 3480, 120, 4575, 1215, nullptr, nullptr, nullptr, nullptr},
    {"Frame1", K::Frame, QT_TRANSLATE_NOOP("morvane::MainWindow", "Run options"), 3480, 1440, 4455, 3975, nullptr, nullptr, nullptr, nullptr},
    {"Frame3", K::CoveringFrame, QT_TRANSLATE_NOOP("morvane::MainWindow", "Command line"), 7440, 120, 7815, 5295, nullptr, nullptr, nullptr, nullptr},

    {"Label1", K::Label, QT_TRANSLATE_NOOP("morvane::MainWindow", "morvane.exe path:"), 120, 360, 1215, 255, "Frame4", "Text1", nullptr, nullptr},
    {"Text1", K::TextBox, kDefaultExeName, 1320, 360, 2535, 285, "Frame4", nullptr, nullptr, nullptr},
    {"Command12", K::Button, QT_TRANSLATE_NOOP("morvane::MainWindow", "..."), 3960, 360, 375, 255, "Frame4", nullptr, QT_TRANSLATE_NOOP("morvane::MainWindow", "Choose morvane.exe"), nullptr},
    {"Label6", K::Label, QT_TRANSLATE_NOOP("morvane::MainWindow", "Game directory:"), 120, 720, 1335, 255, "Frame4", "Text5", nullptr, nullptr},
    {"Text5", K::TextBox, "", 1320, 720, 2535, 285, "Frame4", nullptr, nullptr, nullptr},
    {"Command14", K::Button, QT_TRANSLATE_NOOP("morvane::MainWindow", "..."), 3960, 720, 375, 255, "Frame4", nullptr, QT_TRANSLATE_NOOP("morvane::MainWindow", "Choose the game directory"), nullptr},

    {"Label2", K::Label, QT_TRANSLATE_NOOP("morvane::MainWindow", "Load mod:"), 120, 240, 975, 255, "Frame1", "Combo1", nullptr, nullptr},
    {"Combo1", K::Combo, "", 1200, 240, 3015, 315, "Frame1", nullptr, nullptr, nullptr},
    {"Command13", K::Button, QT_TRANSLATE_NOOP("morvane::MainWindow", "Find installed mods in game directory"), 1200, 615, 3015, 285, "Frame1", nullptr, nullptr, nullptr},
    {"Check1", K::Check, QT_TRANSLATE_NOOP("morvane::MainWindow", "Enable console"), 120, 960, 3855, 255, "Frame1", nullptr, nullptr, nullptr},
    {"Check2", K::Check, QT_TRANSLATE_NOOP("morvane::MainWindow", "Fullscreen"), 120, 1320, 3855, 255, "Frame1", nullptr, nullptr, nullptr},
    {"Check3", K::Check, QT_TRANSLATE_NOOP("morvane::MainWindow", "Enable cheats"), 120, 1680, 3855, 255, "Frame1", nullptr, nullptr, nullptr},
    {"Check4", K::Check, QT_TRANSLATE_NOOP("morvane::MainWindow", "Skip intro"), 120, 2040, 3855, 255, "Frame1", nullptr, nullptr, nullptr},
    {"Check5", K::Check, QT_TRANSLATE_NOOP("morvane::MainWindow", "Set max FPS:"), 120, 2400, 2295, 255, "Frame1", nullptr, nullptr, nullptr},
    {"Text3", K::TextBox, kDefaultMaxFps, 2760, 2400, 375, 285, "Frame1", nullptr, QT_TRANSLATE_NOOP("morvane::MainWindow", "Maximum frames per second"), nullptr},
    {"Label3", K::Label, QT_TRANSLATE_NOOP("morvane::MainWindow", "fps"), 3120, 2400, 495, 255, "Frame1", "Text3", nullptr, nullptr},
    {"Label4", K::Label, QT_TRANSLATE_NOOP("morvane::MainWindow", "Connect to server (type IP or server name here)"), 120, 2760, 3855, 255, "Frame1", "Combo2", nullptr, nullptr},
    {"Combo2", K::Combo, "", 120, 3000, 2415, 315, "Frame1", nullptr, nullptr, nullptr},
    {"Command9", K::Button, QT_TRANSLATE_NOOP("morvane::MainWindow", "Save to favorites"), 2640, 3000, 1575, 300, "Frame1", nullptr, nullptr, nullptr},
    {"Label5", K::Label, QT_TRANSLATE_NOOP("morvane::MainWindow", "Additional:"), 120, 3480, 855, 255, "Frame1", "Text2", nullptr, nullptr},
    {"Text2", K::TextBox, "", 1200, 3480, 3015, 285, "Frame1", nullptr, nullptr, nullptr},

    {"File1", K::FileList, "", 120, 300, 3015, 3795, "Frame2", nullptr, QT_TRANSLATE_NOOP("morvane::MainWindow", "Presets"), nullptr},
    {"Command4", K::Button, QT_TRANSLATE_NOOP("morvane::MainWindow", "Set directory"), 120, 4320, 1455, 375, "Frame2", nullptr, nullptr, nullptr},
    {"Command5", K::Button, QT_TRANSLATE_NOOP("morvane::MainWindow", "Refresh"), 1680, 4320, 1455, 375, "Frame2", nullptr, nullptr, nullptr},
    {"Command2", K::Button, QT_TRANSLATE_NOOP("morvane::MainWindow", "Load"), 120, 4800, 855, 375, "Frame2", nullptr, nullptr, nullptr},
    {"Command6", K::Button, QT_TRANSLATE_NOOP("morvane::MainWindow", "Delete"), 1200, 4800, 855, 375, "Frame2", nullptr, nullptr, nullptr},
    {"Command3", K::Button, QT_TRANSLATE_NOOP("morvane::MainWindow", "Save"), 2280, 4800, 855, 375, "Frame2", nullptr, nullptr, nullptr},

    {"Command11", K::PictureButton, QT_TRANSLATE_NOOP("morvane::MainWindow", "Quit"), 120, 5520, 975, 735, nullptr, nullptr, nullptr, ":/icons/quit.png"},
    {"Command10", K::PictureButton, QT_TRANSLATE_NOOP("morvane::MainWindow", "About"), 1200, 5520, 975, 735, nullptr, nullptr, nullptr, ":/icons/about.png"},
    {"Command15", K::PictureButton, QT_TRANSLATE_NOOP("morvane::MainWindow", "Open website"), 2280, 5520, 1455, 735, nullptr, nullptr, nullptr, ":/icons/website.png"},
    {"Command7", K::PictureButton, QT_TRANSLATE_NOOP("morvane::MainWindow", "Show command line"), 3840, 5520, 1815, 735, nullptr, nullptr, nullptr, ":/icons/commandline.png"},
    {"Command1", K::PictureButton, QT_TRANSLATE_NOOP("morvane::MainWindow", "Run game!"), 5760, 5520, 2175, 735, nullptr, nullptr, nullptr, ":/icons/run.png"},

    {"Text4", K::ReadOnlyText, "", 120, 240, 7575, 4455, "Frame3", nullptr, QT_TRANSLATE_NOOP("morvane::MainWindow", "Command line"), nullptr},
    {"Command8", K::BoldButton, QT_TRANSLATE_NOOP("morvane::MainWindow", "Close"), 120, 4800, 7575, 375, "Frame3", nullptr, nullptr, nullptr},
};
// clang-format on

const WindowLayout kMainLayout{"morvane::MainWindow", 8055, 6345, kMainWindow,
                               static_cast<int>(std::size(kMainWindow))};

} // namespace

// The table and the record have static storage, so the reference and the row pointer inside it
// stay good until the program ends, and the caller frees nothing. A buddy cannot be found by
// looking only at earlier rows: Label1 stands before its Text1, but Label3 after its Text3. A null
// parent, buddy, accessible name or icon means the row has none, so test it before using it as a
// string. Captions are only marked for translation: the table holds the English literals, to be
// looked up under the context the record carries. An added row is counted through std::size.
const WindowLayout& mainWindowLayout() {
    // The numbers hang together, so moving one control may mean moving others. Frame4 ends at 3480
    // + 4575 = 8055, the window's full width; Frame1 ends at 3480 + 4455 = 7935, as does Command1
    // at 5760 + 2175. Frame2 and Frame1 share a lower edge at 5415 (120 + 5295 and 1440 + 3975),
    // 105 above the button row at 5520. Frame3 stands apart: from 7440 it would reach 15255, far
    // beyond the window's edge.
    return kMainLayout;
}

} // namespace morvane
