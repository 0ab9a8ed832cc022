#pragma once

namespace morvane {

// Watches the making of the application object. When Qt cannot reach the
// window system it aborts with advice to reinstall; this says instead, in
// one line on standard error, which display it tried or that none is set,
// and ends the program with status 1. Qt's other messages of that moment
// are held back and passed on once the connection stands. Qt picks the
// platform as always (QT_QPA_PLATFORM, -platform, Wayland, offscreen).
class WindowSystemWatch {
  public:
    WindowSystemWatch(int argc, char** argv);
    ~WindowSystemWatch(); // as connected(), if not yet
    WindowSystemWatch(const WindowSystemWatch&) = delete;
    WindowSystemWatch& operator=(const WindowSystemWatch&) = delete;

    // The application object stands: Qt's messages go where they went before.
    void connected();

  private:
    bool watching_ = true;
};

} // namespace morvane
