# Which .ts files count as finished translations, on made-up files: only a
# language's file in which every text has its translation.
# Usage: cmake -DSOURCE_DIR=<source directory> -P finished_translations_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/Translations.cmake)

string(RANDOM LENGTH 12 tag)
if(DEFINED ENV{TMPDIR})
  set(work "$ENV{TMPDIR}/morvane-translations-${tag}")
else()
  set(work "/tmp/morvane-translations-${tag}")
endif()
file(MAKE_DIRECTORY "${work}")

set(head "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n<context>\n    <name>morvane::MainWindow</name>\n")
set(tail "</context>\n</TS>\n")
set(done "    <message>\n        <source>Run game!</source>\n        <translation>Spiel starten!</translation>\n    </message>\n")
set(waiting "    <message>\n        <source>Quit</source>\n        <translation type=\"unfinished\"></translation>\n    </message>\n")
set(gone "    <message>\n        <source>Old</source>\n        <translation type=\"vanished\">Alt</translation>\n    </message>\n    <message>\n        <source>Older</source>\n        <translation type=\"obsolete\">Älter</translation>\n    </message>\n")
set(plural_waiting "    <message numerus=\"yes\">\n        <source>%n mods</source>\n        <translation type=\"unfinished\">\n            <numerusform></numerusform>\n        </translation>\n    </message>\n")

# file name, body, finished?
set(cases
  "morvane-launcher_de.ts|${done}|yes"
  "morvane-launcher_pt_BR.ts|${done}${done}|yes"
  "morvane-launcher_fr.ts|${done}${waiting}|no"
  "morvane-launcher_nl.ts|${done}${gone}|yes"
  "morvane-launcher_pl.ts|${done}${plural_waiting}|no"
  "morvane-launcher_it.ts||no"
  "morvane-launcher.ts|${done}|no"
  "other_de.ts|${done}|no"
  "morvane-launcher_de.ts.orig|${done}|no")
set(all "")
set(expected "")
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 body)
  list(GET fields 2 finished)
  file(WRITE "${work}/${name}" "${head}${body}${tail}")
  list(APPEND all "${work}/${name}")
  if(finished)
    list(APPEND expected "${work}/${name}")
  endif()
endforeach()

morvane_finished_translations(got ${all})
file(REMOVE_RECURSE "${work}")
if(NOT got STREQUAL expected)
  string(REPLACE "${work}/" "" got "${got}")
  string(REPLACE "${work}/" "" expected "${expected}")
  message(FATAL_ERROR "finished translations: ${got}\nexpected: ${expected}")
endif()
list(LENGTH cases rows)
message(STATUS "finished translations: all ${rows} files judged as expected")
