#pragma once

#include "storage/name_list.h"

#include <string>

namespace morvane {

// The mods of a game directory: its sub-directories, in name order, that hold a
// file ending exactly in ".pk4" (case-sensitive, not hidden) directly inside.
// A directory that does not exist or cannot be listed whole has none, nor
// one whose names find no memory to be held in.
NameList findMods(const std::string& gameDirectory);

// The same on at most `threads` threads, the calling one among them.
NameList findMods(const std::string& gameDirectory, unsigned threads);

// The most threads a scan uses: past this the threads wait on each other in
// the kernel's table of open files more than they read.
inline constexpr unsigned kModScanThreads = 2;

// How many threads findMods uses: the spare processors (see threads.h), at
// least the calling thread and at most kModScanThreads.
unsigned modScanThreads();

} // namespace morvane
