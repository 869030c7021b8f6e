# SPDX-License-Identifier: MIT
# Fails unless the dynamic symbol table of LIBRARY defines exactly the Kit routines.
execute_process(COMMAND nm -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE table RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${table}")
set(expected
  KitAddCommas KitFree KitHidePlainText KitMalloc KitParseGetNextToken
  KitParsePointPastWhiteSpace KitParseRemoveTrailingWhiteSpc KitReplaceString
  KitRevealHiddenText KitUpdateCrc16 KitUpdateCrc32)
set(found "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* ([^ ]+)$" "\\1" name "${line}")
  string(REGEX REPLACE "@.*$" "" name "${name}")
  if(name STREQUAL "KITLIB_1")
    continue()
  endif()
  list(APPEND found ${name})
endforeach()
list(SORT found)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exports differ:\n  found:    ${found}\n  expected: ${expected}")
endif()
