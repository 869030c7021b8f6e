# SPDX-License-Identifier: MIT
# Fails unless every library that LIBRARY names as needed (readelf -d) is the C library, the
# dynamic loader that LIBRARY itself requests as its interpreter (a program may bind a symbol
# or two of the loader's own), or matches the regular expression ALSO where one is given.
execute_process(COMMAND readelf -d -l -W ${LIBRARY}
  OUTPUT_VARIABLE table RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" entries "${table}")
set(needed "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^.*\\[([^]]*)\\]$" "\\1" name "${entry}")
  list(APPEND needed ${name})
endforeach()
set(loader "")
if(table MATCHES "Requesting program interpreter: ([^]\n]*)\\]")
  get_filename_component(loader "${CMAKE_MATCH_1}" NAME)
endif()
if(NOT needed MATCHES "libc\\.so")
  message(FATAL_ERROR "${LIBRARY} names no C library; readelf -d said:\n${table}")
endif()
foreach(name IN LISTS needed)
  if(DEFINED ALSO AND name MATCHES "${ALSO}")
    continue()
  endif()
  if(name STREQUAL loader AND NOT loader STREQUAL "")
    continue()
  endif()
  if(NOT name MATCHES "^libc\\.so(\\.[0-9]+)*$")
    message(FATAL_ERROR "${LIBRARY} needs ${name} at run time; it may need only libc, its loader "
                        "and what ALSO allows (all it needs: ${needed})")
  endif()
endforeach()
