#pragma once

namespace morvane {

// Loads the system's font configuration, as Qt would the first time the
// window measures a caption. On Linux that is fontconfig's start, its
// configuration files and caches: about a fifth of a bare Qt window's
// start-up, all of it on the window's thread unless done ahead. Done on
// another thread first, Qt finds it done. Never while the window's thread
// may use a font: two threads in fontconfig's start at once race on its
// state, so that thread waits for this first (StartupReadAhead::waitForQtsPart).
// True when it was loaded here; false where Qt's fonts are not fontconfig's
// (Windows), or where no fontconfig is loaded in the process.
bool loadFontConfiguration();

} // namespace morvane
