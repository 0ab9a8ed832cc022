#pragma once

// The Windows process start with the system call as a seam, so that a test
// sees exactly what CreateProcess is handed. Apart from process_start.h, as
// it needs the system's header.
#ifdef _WIN32

#include <string>
#include <windows.h>

namespace morvane {

using CreateProcessFunction = decltype(&CreateProcessA);

// startDetached, calling `create` where it calls CreateProcessA.
void startDetachedThrough(const std::string& commandLine, CreateProcessFunction create);

} // namespace morvane

#endif
