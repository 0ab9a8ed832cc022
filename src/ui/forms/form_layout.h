#pragma once

// The rows a window is built from: one table per window, in its own
// *_layout.cpp.

namespace morvane {

enum class ControlKind {
    Frame,         // QGroupBox with a caption
    Label,         // QLabel
    TextBox,       // QLineEdit
    Button,        // QPushButton
    BoldButton,    // QPushButton with a bold caption
    Combo,         // editable QComboBox
    Check,         // QCheckBox
    FileList,      // the preset list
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
    const char* parent;     // frame name, or nullptr for the window itself
    const char* buddyOf;    // for a label: the box it names
    const char* accessible; // accessible name for a control without a caption of its own
    const char* icon;       // picture buttons: resource path
};

struct WindowLayout {
    const char* context; // translation context
    int clientWidth, clientHeight;
    const ControlSpec* controls;
    int count;
};

inline constexpr int twips(int t) {
    return t / 15;
}

} // namespace morvane
