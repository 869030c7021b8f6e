# SPDX-License-Identifier: MIT
# kit_add_program(NAME
#   STAGES sources...        the program's stages, built as the library NAME_core
#   LIBS targets...          what the stages link (kit::tool always)
#   [INCLUDES dirs...]       further include folders of the stages (generated headers)
#   [UNIT_TESTS sources...]  tests of the stages, linked with NAME_core: NAME_unit_test
#   [CLI_TESTS sources...]   tests that run the built program: NAME_cli_test
#   [TEST_LIBS targets...])  what both test binaries link besides
# Defines the program from its folder's main.cpp, installs it with its man page NAME.1 (the
# suite's version filled in), and registers its tests.
function(kit_add_program name)
  cmake_parse_arguments(ARG "" "" "STAGES;LIBS;INCLUDES;UNIT_TESTS;CLI_TESTS;TEST_LIBS" ${ARGN})
  add_library(${name}_core STATIC ${ARG_STAGES})
  add_library(${name}::core ALIAS ${name}_core)
  target_include_directories(${name}_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_INCLUDES})
  target_link_libraries(${name}_core PUBLIC ${ARG_LIBS} kit::tool)
  kit_warnings(${name}_core)

  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}::core)
  kit_program_runtime(${name})
  kit_warnings(${name})

  # A program that loads a shared library of the suite is linked a second time for its
  # installed place, with the RPATH that finds the library there, so that no copy is
  # rewritten on install; the build tree's copy carries only $ORIGIN/../lib.
  set(installed ${name})
  foreach(lib IN LISTS ARG_LIBS)
    if(TARGET ${lib})
      get_target_property(type ${lib} TYPE)
      if(type STREQUAL "SHARED_LIBRARY")
        set(installed ${name}_installed)
      endif()
    endif()
  endforeach()
  if(NOT installed STREQUAL name)
    add_executable(${installed} main.cpp)
    target_link_libraries(${installed} PRIVATE ${name}::core)
    kit_program_runtime(${installed})
    kit_warnings(${installed})
    kit_install_rpath(rpath)
    set_target_properties(${installed} PROPERTIES
      OUTPUT_NAME ${name}
      RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/for-install/bin
      INSTALL_RPATH "${rpath}"
      BUILD_WITH_INSTALL_RPATH ON)
  endif()
  install(TARGETS ${installed} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  kit_add_man_page(${name}.1 1)

  if(KIT_BUILD_TESTS)
    # What the program loads at start, both copies: the C library (and the dynamic loader),
    # KITLIB where the program links it, and never a C++ runtime.
    if(KIT_STATIC_CXX_RUNTIME)
      set(also "")
      set(copies ${name})
      if(NOT installed STREQUAL name)
        set(also "-DALSO=^libkitlib\\.so\\.1$")
        list(APPEND copies ${installed})
      endif()
      foreach(copy IN LISTS copies)
        add_test(NAME ${copy}_needs_only_libc
          COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${copy}> ${also}
                  -P ${PROJECT_SOURCE_DIR}/cmake/check_needed.cmake)
      endforeach()
    endif()
    if(ARG_UNIT_TESTS)
      kit_add_test(${name}_unit_test SOURCES ${ARG_UNIT_TESTS} LIBS ${name}::core ${ARG_TEST_LIBS})
    endif()
    if(ARG_CLI_TESTS)
      kit_add_test(${name}_cli_test SOURCES ${ARG_CLI_TESTS} LIBS ${ARG_TEST_LIBS}
        PROGRAMS ${name})
    endif()
  endif()
endfunction()

# kit_add_man_page(PAGE SECTION): fills the suite's version into the page's head line
# (@PROJECT_VERSION@) and installs it in that section. Nothing else of the page is touched, so
# that its examples may show any text between two @ signs.
function(kit_add_man_page page section)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${page})
  set(configured ${PROJECT_BINARY_DIR}/man/man${section}/${page})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REPLACE "@PROJECT_VERSION@" "${PROJECT_VERSION}" text "${text}")
  set(before "")
  if(EXISTS ${configured})
    file(READ ${configured} before)
  endif()
  if(NOT before STREQUAL text)  # written only when it changed, as configure_file does
    file(WRITE ${configured} "${text}")
  endif()
  install(FILES ${configured} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()

# kit_install_rpath(VAR): the RPATH by which an installed program finds the suite's library:
# <libdir> relative to <bindir> ($ORIGIN/../lib), or <libdir> itself where it is absolute.
function(kit_install_rpath var)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(${var} "${CMAKE_INSTALL_LIBDIR}" PARENT_SCOPE)
    return()
  endif()
  file(RELATIVE_PATH up /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${CMAKE_INSTALL_LIBDIR})
  set(${var} "$ORIGIN/${up}" PARENT_SCOPE)
endfunction()

# kit_program_runtime(TARGET): how a program is linked against the runtime libraries. It names
# only the shared libraries it uses (--as-needed), and, unless KIT_STATIC_CXX_RUNTIME is off,
# carries the C++ standard library and the compiler's support library inside itself, so that
# a start maps, relocates and binds the C library alone (and KITLIB where it is linked): a run
# on a small file is nearly all start-up, and loading the shared C++ runtime took about a
# third of it. Only what the program uses of the runtime is linked in. Calls of the C library
# (malloc for operator new included) still go through the program's PLT, so a preloaded
# library sees them as before.
function(kit_program_runtime target)
  target_link_options(${target} PRIVATE -Wl,--as-needed)
  if(KIT_STATIC_CXX_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
