#include "install/game_directory_window_layout.h"

#include <iterator>

namespace morvane {

namespace {

using K = ControlKind;

// "Set game directory", positions in twips; the tab order follows the rows.
// clang-format off
const ControlSpec kForm5[] = {
    // name, kind, caption, left, top, width, height, parent, buddy of, accessible name, icon, icon width, icon height
    {"Drive1", K::DropDown, nullptr, 120, 120, 2175, 315, nullptr, nullptr, QT_TRANSLATE_NOOP("morvane::GameDirectoryWindow", "Drive"), nullptr},
    {"Dir1", K::DirectoryList, nullptr, 120, 600, 5055, 1890, nullptr, nullptr, QT_TRANSLATE_NOOP("morvane::GameDirectoryWindow", "Directories"), nullptr},
    {"Command1", K::PictureButton, QT_TRANSLATE_NOOP("morvane::GameDirectoryWindow", "Save"), 3840, 3120, 1335, 735, nullptr, nullptr, nullptr, ":/icons/save.png", 21, 23},
    {"Command2", K::PictureButton, QT_TRANSLATE_NOOP("morvane::GameDirectoryWindow", "Back"), 120, 3120, 1215, 735, nullptr, nullptr, nullptr, ":/icons/back.png"},
    {"Label2", K::WrappedLabel, QT_TRANSLATE_NOOP("morvane::GameDirectoryWindow", "Select your Morvane installation directory (an example: \"C:\\ Program files\\Halvard Software\\Morvane\\\")"), 120, 2640, 5055, 495, nullptr, nullptr, nullptr, nullptr},
};
// clang-format on

const WindowLayout kLayout{"morvane::GameDirectoryWindow", 5295, 3945, kForm5,
                           static_cast<int>(std::size(kForm5))};

} // namespace

const WindowLayout& gameDirectoryWindowLayout() {
    return kLayout;
}

} // namespace morvane
