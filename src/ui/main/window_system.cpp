#include "main/window_system.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

namespace {

// A value as it goes into the one line: control characters would break it.
std::string shown(std::string_view value) {
    std::string out = "\"";
    for (const char c : value)
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return out + "\"";
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The value of Qt's option `name` (the last one counts, as for Qt), or empty.
std::string option(int argc, char** argv, std::string_view name) {
    std::string value;
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name) value = argv[++i];
    return value;
}

// What Qt was asked to reach, in the words of the variables and options
// that asked for it.
std::string failureLine(int argc, char** argv) {
    std::string platform = option(argc, argv, "-platform");
    const char* platformSource = "-platform";
    if (platform.empty()) {
        platform = environment("QT_QPA_PLATFORM");
        platformSource = "QT_QPA_PLATFORM";
    }
    std::string display = option(argc, argv, "-display");
    const char* displaySource = "-display";
    if (display.empty()) {
        display = environment("DISPLAY");
        displaySource = "DISPLAY";
    }
    const std::string wayland = environment("WAYLAND_DISPLAY");

    // A list of platforms to try in turn, each NAME or NAME:OPTIONS.
    bool x11 = platform.empty(), onWayland = platform.empty(), other = false;
    for (std::string_view rest = platform; !rest.empty();) {
        const auto end = rest.find(';');
        std::string_view name = rest.substr(0, end);
        name = name.substr(0, name.find(':'));
        if (name == "xcb")
            x11 = true;
        else if (name.starts_with("wayland"))
            onWayland = true;
        else if (!name.empty())
            other = true;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    if (other && !x11 && !onWayland)
        return "Cannot open the window: the Qt platform " + shown(platform) + " (" +
               platformSource + ") did not start.";

    std::vector<std::string> tried;
    if (onWayland && !wayland.empty())
        tried.push_back("the Wayland display " + shown(wayland) + " (WAYLAND_DISPLAY)");
    if (x11 && !display.empty())
        tried.push_back("the display " + shown(display) + " (" + displaySource + ")");
    if (tried.empty()) {
        const char* unset = x11 && onWayland ? "DISPLAY and WAYLAND_DISPLAY are empty"
                            : x11            ? "DISPLAY is empty"
                                             : "WAYLAND_DISPLAY is empty";
        return std::string("Cannot open the window: no display is set (") + unset + ").";
    }
    // Whatever failed there (no server, no rights, a library missing), it
    // failed on that display.
    std::string line = "Cannot open the window on " + tried[0];
    if (tried.size() > 1) line += " nor on " + tried[1];
    return line + ".";
}

struct HeldMessage {
    QtMsgType type;
    std::optional<std::string> file, function, category;
    int line;
    QString text;
};

std::optional<std::string> copied(const char* text) {
    if (!text) return std::nullopt;
    return std::string(text);
}

const char* pointer(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

// The watch's state while the application object is made: Qt's message
// handler is a plain function. Never freed, so that a message from another
// thread at the moment the watch ends still finds it.
struct Watch {
    std::mutex mutex;
    std::string failure;
    std::vector<HeldMessage> held;
    QtMessageHandler previous = nullptr;
};

Watch& watch() {
    static Watch state;
    return state;
}

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Watch& w = watch();
    const std::lock_guard lock(w.mutex);
    if (type == QtFatalMsg) {
        // Nothing is written yet, so nothing needs to end in order.
        std::fprintf(stderr, "%s\n", w.failure.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    w.held.push_back({type, copied(context.file), copied(context.function),
                      copied(context.category), context.line, text});
}

} // namespace

WindowSystemWatch::WindowSystemWatch(int argc, char** argv) {
    Watch& w = watch();
    const std::lock_guard lock(w.mutex);
    w.failure = failureLine(argc, argv);
    w.held.clear();
    w.previous = qInstallMessageHandler(&hold);
}

WindowSystemWatch::~WindowSystemWatch() {
    connected();
}

void WindowSystemWatch::connected() {
    if (!watching_) return;
    watching_ = false;
    Watch& w = watch();
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(w.mutex);
        qInstallMessageHandler(w.previous);
        held.swap(w.held);
    }
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(pointer(m.file), m.line, pointer(m.function),
                                         pointer(m.category));
        w.previous(m.type, context, m.text);
    }
}

} // namespace morvane
