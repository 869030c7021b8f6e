# SPDX-License-Identifier: MIT
# cmake -DPROGRAM=<file> -DTEXTS=<a;b;...> -P KitCheckStrings.cmake
# Fails when `strings` finds any of TEXTS in PROGRAM: a name kept scrambled must not show.
find_program(STRINGS_COMMAND strings REQUIRED)
execute_process(COMMAND ${STRINGS_COMMAND} -a -n 3 ${PROGRAM}
  OUTPUT_VARIABLE found RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "strings failed on ${PROGRAM}")
endif()
foreach(text IN LISTS TEXTS)
  string(FIND "${found}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} shows \"${text}\" in plain text")
  endif()
endforeach()
