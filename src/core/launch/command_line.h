#pragma once

#include "launch/launch_options.h"

#include <string>

namespace morvane {

// The game's command line for these options: the executable path followed by
// console commands in a fixed order. Nothing is quoted or escaped.
std::string buildCommandLine(const LaunchOptions& options);

} // namespace morvane
