#include "main/font_configuration.h"

#ifdef __linux__
#include <dlfcn.h>
#endif

namespace morvane {

bool loadFontConfiguration() {
#ifdef __linux__
    // The library Qt's Gui was linked with, only when it is loaded already:
    // this never brings in one Qt would not use.
    void* fontconfig = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!fontconfig) return false;
    // int FcInit(void): true once the configuration and fonts are loaded.
    using Init = int (*)();
    const auto init = reinterpret_cast<Init>(dlsym(fontconfig, "FcInit"));
    const bool loaded = init && init() != 0;
    dlclose(fontconfig); // only the reference taken here
    return loaded;
#else
    return false;
#endif
}

} // namespace morvane
