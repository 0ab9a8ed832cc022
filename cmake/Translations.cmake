# Which translations are finished: a language's .ts
# (morvane-launcher_<language>.ts) in which no text waits for its
# translation. The template without a language, which lupdate keeps
# complete, is never one; nor is a .ts without a single translated text.
#   morvane_finished_translations(<out-var> <ts file>...)
function(morvane_finished_translations out)
  set(finished "")
  foreach(ts IN LISTS ARGN)
    get_filename_component(name "${ts}" NAME)
    if(NOT name MATCHES "^morvane-launcher_[A-Za-z]+(_[A-Za-z0-9]+)*\\.ts$")
      continue()
    endif()
    file(READ "${ts}" text)
    string(REGEX MATCH "<translation[^>]*type=\"unfinished\"" waiting "${text}")
    string(REGEX MATCH "<message[ >]" any "${text}")
    if(waiting STREQUAL "" AND NOT any STREQUAL "")
      list(APPEND finished "${ts}")
    endif()
  endforeach()
  set(${out} "${finished}" PARENT_SCOPE)
endfunction()
