# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix-threads
# variant, which has std::thread), run under wine. Boot a fresh WINEPREFIX once
# (wineboot -i) before a parallel ctest, or the first tests race its creation.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime, so the programs start under wine (or on a bare Windows)
# without the toolchain's DLLs on the path. A build against Qt's DLLs shares
# their C++ runtime instead (MORVANE_SHARED_RUNTIME): one copy of it in the
# process, its DLLs beside the program.
if(NOT MORVANE_SHARED_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(MORVANE_WINE NAMES wine wine64)
  if(MORVANE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${MORVANE_WINE})
  endif()
endif()
