#pragma once

// forEachEntry with the system call that reads the next entry as a seam, so
// that a test can make a reading fail part-way. Apart from
// directory_listing.h, as it needs the system's header.
#include "storage/directory_listing.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#endif

namespace morvane {

#ifdef _WIN32
using FindNextFunction = decltype(&FindNextFileW);
// forEachEntry, calling `findNext` where it calls FindNextFileW.
bool forEachEntryThrough(const std::string& directory, FindNextFunction findNext,
                         const EntryVisit& visit);
#else
using ReadEntryFunction = dirent* (*)(DIR*);
// forEachEntry, calling `readEntry` where it calls readdir.
bool forEachEntryThrough(const std::string& directory, ReadEntryFunction readEntry,
                         const EntryVisit& visit);
#endif

} // namespace morvane
