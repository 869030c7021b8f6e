# kit_add_test(NAME SOURCES... [LIBS libs...] [PROGRAMS targets...] [LABELS labels...])
# Builds a GoogleTest binary into build/tests and registers its cases with CTest.
# Every target named in PROGRAMS is built first, and its path reaches the test as the
# macro <TARGET>_PATH (e.g. TEXWEAVE_PATH), so tests run the real program.
function(kit_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROGRAMS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kit_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kit_test_support GTest::gtest_main)
  # The memcheck wrapper runs the binary under valgrind when the memcheck preset asks.
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests
    CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/test_support/memcheck.sh)
  foreach(program IN LISTS ARG_PROGRAMS)
    string(TOUPPER ${program} upper)
    target_compile_definitions(${name} PRIVATE ${upper}_PATH="$<TARGET_FILE:${program}>")
    add_dependencies(${name} ${program})
  endforeach()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    DISCOVERY_TIMEOUT 30
    PROPERTIES LABELS "${ARG_LABELS}")
endfunction()
