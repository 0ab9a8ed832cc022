# The launcher's Windows folder: the program and its console companion (from
# src/), the readme and licence, the Qt and compiler runtime DLLs and the two
# plugins it needs (platforms/qwindows.dll, styles/qwindowsvistastyle.dll),
# nothing else. The DLLs and plugins are also copied beside the programs at
# build time, so that they and the tests start from the build folder (under
# wine too); the tests also get Qt's test library and the offscreen platform,
# which the zip leaves out.

# Set by the windows presets: the programs share the C++ runtime of Qt's DLLs.
option(MORVANE_SHARED_RUNTIME "Link the C++ runtime as DLLs (a build against Qt's DLLs)" OFF)

# Qt's imported targets, its plugins among them, are seen only in the folder
# that found them.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
set(morvane_windows_dlls $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>)
if(MINGW AND MORVANE_SHARED_RUNTIME)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
      message(FATAL_ERROR "The compiler's runtime ${dll} is not where ${CMAKE_CXX_COMPILER} says")
    endif()
    get_filename_component(found "${found}" REALPATH)
    list(APPEND morvane_windows_dlls "${found}")
  endforeach()
elseif(MSVC)
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_COMPONENT portable)
  include(InstallRequiredSystemLibraries)
endif()
set(morvane_platform $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>)
set(morvane_style $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>)

set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
set(copies
  COMMAND ${CMAKE_COMMAND} -E make_directory ${bin}/platforms ${bin}/styles
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${morvane_windows_dlls} ${bin}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${morvane_platform} ${bin}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${morvane_style} ${bin}/styles)
if(MORVANE_BUILD_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  list(APPEND copies
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::Test> ${bin}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin> ${bin}/platforms)
endif()
add_custom_target(morvane_windows_runtime ${copies} VERBATIM)
add_dependencies(morvane-launcher morvane_windows_runtime)

install(FILES ${morvane_windows_dlls} DESTINATION . COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES ${morvane_platform} DESTINATION platforms COMPONENT portable EXCLUDE_FROM_ALL)
install(FILES ${morvane_style} DESTINATION styles COMPONENT portable EXCLUDE_FROM_ALL)
# The zip without the debugging symbols (libstdc++ alone carries 20 MB).
if(CMAKE_STRIP)
  install(CODE "
    file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\"
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.com\")
    foreach(binary IN LISTS binaries)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${binary}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()"
    COMPONENT portable EXCLUDE_FROM_ALL)
endif()
