#include "info/readme_viewer_layout.h"

#include <iterator>

namespace morvane {

namespace {

using K = ControlKind;

// The readme viewer below its menu bar, positions in twips.
// clang-format off
const ControlSpec kForm3[] = {
    // name, kind, caption, left, top, width, height, parent, buddy of, accessible name
    {"rtb", K::ReadOnlyText, nullptr, 120, 135, 12015, 8175, nullptr, nullptr, QT_TRANSLATE_NOOP("morvane::ReadmeViewer", "Readme text")},
    {"Command1", K::BoldButton, QT_TRANSLATE_NOOP("morvane::ReadmeViewer", "Close"), 120, 8415, 12015, 375},
};
// clang-format on

const WindowLayout kLayout{"morvane::ReadmeViewer", 12255, 8925, kForm3,
                           static_cast<int>(std::size(kForm3))};

} // namespace

const WindowLayout& readmeViewerLayout() {
    return kLayout;
}

} // namespace morvane
