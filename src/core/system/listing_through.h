#pragma once

// forEachEntry with the system call that reads the next entry as a seam, so
// that a test can make a reading fail part-way. Apart from
// directory_listing.h, as it needs the system's header.
#include "system/directory_listing.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstddef>
#endif

namespace morvane {

#ifdef _WIN32
using FindNextFunction = decltype(&FindNextFileW);
// forEachEntry, calling `findNext` where it calls FindNextFileW.
bool forEachEntryThrough(const std::string& directory, FindNextFunction findNext,
                         const EntryVisit& visit);
#else
// Reads the next records of the directory open as `fd` into `buffer`, as
// getdents64 does: the bytes read, 0 at the end, -1 with errno on failure.
using ReadEntriesFunction = long (*)(int fd, void* buffer, std::size_t size);
// forEachEntry, calling `readEntries` where it calls getdents64.
bool forEachEntryThrough(const std::string& directory, ReadEntriesFunction readEntries,
                         const EntryVisit& visit);
#endif

} // namespace morvane
