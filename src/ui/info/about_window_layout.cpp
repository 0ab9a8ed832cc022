#include "info/about_window_layout.h"

#include <iterator>

namespace morvane {

namespace {

using K = ControlKind;
constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft;

// The About window, positions in twips. Later rows are drawn over earlier
// ones: the banner lies behind everything.
// clang-format off
const ControlSpec kForm2[] = {
    // name, kind, caption, left, top, width, height, parent, buddy of, accessible name, icon, icon width, icon height, points, bold, alignment
    {"Image1", K::Picture, nullptr, 0, 0, 8820, 3615, nullptr, nullptr, nullptr, ":/images/banner.png"},
    {"Image2", K::Picture, nullptr, 8760, 2640, 825, 450, nullptr, nullptr, nullptr, ":/images/badge.png"},
    {"Label7", K::Label, nullptr, 5880, 3120, 3615, 255, nullptr, nullptr, nullptr, nullptr, 24, 24, 8.25, true, kRight},
    {"Label4", K::Label, QT_TRANSLATE_NOOP("morvane::AboutWindow", "Version: unknown"), 6600, 3360, 2895, 255, nullptr, nullptr, nullptr, nullptr, 24, 24, 8.25, true, kRight},
    {"Label1", K::Label, QT_TRANSLATE_NOOP("morvane::AboutWindow", "Welcome to Morvane - Launcher!"), 45, 3840, 9615, 255, nullptr, nullptr, nullptr, nullptr, 24, 24, 9.75, true, kCentre},
    {"Label2", K::Label, nullptr, 0, 4080, 9615, 255, nullptr, nullptr, nullptr, nullptr, 24, 24, 9.75, true, kCentre},
    {"Label3", K::Label, QT_TRANSLATE_NOOP("morvane::AboutWindow", "And the website of this project is: "), 240, 4320, 4335, 255, nullptr, nullptr, nullptr, nullptr, 24, 24, 9.75, true, kRight},
    {"Label6", K::Link, nullptr, 4560, 4320, 4455, 255, nullptr, nullptr, nullptr, nullptr, 24, 24, 9.75, false, kLeft},
    {"Command2", K::Button, QT_TRANSLATE_NOOP("morvane::AboutWindow", "View readme.txt"), 120, 4800, 9495, 255, nullptr, nullptr, nullptr, nullptr, 24, 24, 9.75, true},
    {"Command1", K::Button, QT_TRANSLATE_NOOP("morvane::AboutWindow", "Close"), 120, 5160, 9495, 255, nullptr, nullptr, nullptr, nullptr, 24, 24, 9.75, true},
};
// clang-format on

const WindowLayout kLayout{"morvane::AboutWindow", 9705, 5610, kForm2,
                           static_cast<int>(std::size(kForm2))};

} // namespace

const WindowLayout& aboutWindowLayout() {
    return kLayout;
}

} // namespace morvane
