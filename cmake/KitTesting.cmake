# SPDX-License-Identifier: MIT
# kit_add_test(NAME SOURCES... [LIBS libs...] [PROGRAMS targets...] [LABELS labels...])
# Builds a test binary into build/tests and registers it with CTest. C++ sources make a
# GoogleTest binary whose cases are registered one by one. Sources that are all C make a plain
# program (its own main, exit code 0 on success), registered as the one test NAME.
# Every target named in PROGRAMS is built first, and its path reaches the test as the
# macro <TARGET>_PATH (e.g. TEXWEAVE_PATH), so tests run the real program.
function(kit_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROGRAMS;LABELS" ${ARGN})
  set(plain_c ON)
  foreach(source IN LISTS ARG_SOURCES)
    if(NOT source MATCHES "\\.c$")
      set(plain_c OFF)
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  kit_warnings(${name})
  if(plain_c)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} kit_test_support GTest::gtest_main)
  endif()
  # The memcheck wrapper runs the binary under valgrind when the memcheck preset asks.
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/test_support/memcheck.sh)
  foreach(program IN LISTS ARG_PROGRAMS)
    string(TOUPPER ${program} upper)
    target_compile_definitions(${name} PRIVATE ${upper}_PATH="$<TARGET_FILE:${program}>")
    add_dependencies(${name} ${program})
  endforeach()
  if(plain_c)
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  else()
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
      DISCOVERY_TIMEOUT 30
      PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
