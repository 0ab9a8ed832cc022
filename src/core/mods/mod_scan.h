#pragma once

#include "system/name_list.h"

#include <string>

namespace morvane {

// The mods of a game directory: its sub-directories, in name order, that hold a
// file ending exactly in ".pk4" (case-sensitive, not hidden) directly inside.
// A directory that does not exist or cannot be listed whole has none, nor
// one whose names find no memory to be held in.
NameList findMods(const std::string& gameDirectory);

// The same on at most `threads` threads, the calling one among them.
NameList findMods(const std::string& gameDirectory, unsigned threads);

// The most threads a scan uses: to the window at 20,000 folders (the
// start-up bench), two took 1.45 times as long as four and eight 0.94 times;
// past that the threads mostly wait on each other in the kernel.
inline constexpr unsigned kModScanThreads = 8;

// How many threads findMods uses: the spare processors (see threads.h), at
// least the calling thread and at most kModScanThreads.
unsigned modScanThreads();

} // namespace morvane
