# SPDX-License-Identifier: MIT
# Renders every man page of the project, as the build configured it, with groff and fails on
# any warning.
file(GLOB_RECURSE pages ${PAGES_DIR}/*.1 ${PAGES_DIR}/*.3)
if(NOT pages)
  message(FATAL_ERROR "no man pages under ${PAGES_DIR}")
endif()
foreach(page IN LISTS pages)
  execute_process(COMMAND groff -t -man -ww -z ${page}
    RESULT_VARIABLE failed ERROR_VARIABLE warnings OUTPUT_QUIET)
  if(failed OR NOT warnings STREQUAL "")
    message(SEND_ERROR "${page}:\n${warnings}")
  endif()
  message(STATUS "checked ${page}")
endforeach()
