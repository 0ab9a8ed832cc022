#pragma once

#include <QtGlobal>
#include <qnamespace.h>

// The rows a window is built from: one table per window, in its own
// *_layout.cpp, and one builder (form_builder.h) that makes any of them.
namespace morvane {

enum class ControlKind {
    Frame,         // QGroupBox with a caption
    CoveringFrame, // the same, hiding whatever lies below it when shown
    Label,         // QLabel, its caption narrowed to fit when it would not
    WrappedLabel,  // QLabel that wraps its caption
    Link,          // a label that reports a click
    Picture,       // QLabel showing the image at `icon`, scaled to its place
    TextBox,       // QLineEdit holding one value
    Button,        // QPushButton
    BoldButton,    // QPushButton with a bold caption
    Combo,         // editable EntryBox holding one value
    DropDown,      // QComboBox to pick from
    Check,         // QCheckBox
    FileList,      // the preset list
    DirectoryList, // a directory and those above it
    ReadOnlyText,  // multi-line read-only text
    PictureButton, // image above a bold caption
};

// One row of a window's layout: positions are in twips (15 twips = 1 pixel),
// relative to the client area or to the parent frame.
struct ControlSpec {
    const char* name;
    ControlKind kind;
    const char* caption;
    int left, top, width, height;
    const char* parent = nullptr;     // frame name, or nullptr for the window itself
    const char* buddyOf = nullptr;    // for a label: the box it names
    const char* accessible = nullptr; // accessible name for a control without a caption of its own
    const char* icon = nullptr;       // picture buttons and pictures: resource path
    int iconWidth = 24, iconHeight = 24; // picture buttons: the image's size in pixels
    double points = 0;                   // font size; 0 keeps the window's
    bool bold = false;
    Qt::Alignment align = {};
};

struct WindowLayout {
    const char* context; // translation context: the window class's, the one its tr() uses
    int clientWidth, clientHeight;
    const ControlSpec* controls;
    int count;
};

inline constexpr int twips(int t) {
    return t / 15;
}

} // namespace morvane
