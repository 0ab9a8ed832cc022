#pragma once

// The Windows process start with the system call as a seam, so that a test
// sees exactly what CreateProcess is handed. Apart from process_start.h, as
// it needs the system's header.
#ifdef _WIN32

#include <optional>
#include <string>
#include <string_view>
#include <windows.h>

namespace morvane {

using CreateProcessFunction = decltype(&CreateProcessA);

// The file CreateProcess runs for a program name: the name itself when its
// last part has an extension, else the name with ".exe" added, so a file
// without an extension is never run. Nothing for a name the system would cut
// (a closing dot or blank).
std::optional<std::string> windowsProgramFile(std::string_view name);

// startDetached, calling `create` where it calls CreateProcessA.
void startDetachedThrough(const std::string& commandLine, CreateProcessFunction create,
                          const std::string& exePath = {});

} // namespace morvane

#endif
