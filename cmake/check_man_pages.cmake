# Renders every man page of the project with groff and fails on any warning.
file(GLOB_RECURSE pages ${SOURCE_DIR}/*.1 ${SOURCE_DIR}/*.3)
list(FILTER pages EXCLUDE REGEX "/build[^/]*/")
foreach(page IN LISTS pages)
  execute_process(COMMAND groff -t -man -ww -z ${page}
    RESULT_VARIABLE failed ERROR_VARIABLE warnings OUTPUT_QUIET)
  if(failed OR NOT warnings STREQUAL "")
    message(SEND_ERROR "${page}:\n${warnings}")
  endif()
  message(STATUS "checked ${page}")
endforeach()
