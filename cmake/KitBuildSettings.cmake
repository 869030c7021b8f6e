# SPDX-License-Identifier: MIT
# Build settings of the programs that mix a variant variable into their results (digestor,
# quotidia). The settings are cache variables, so that a site builds with its own values and
# the cache shows which values a build used; configuring refuses a value the program cannot use.

# kit_setting(SETTING DEFAULT DOC): the cache variable SETTING, DEFAULT unless the site chose
# another value. A setting whose value differs from its default is listed in the global
# property KIT_CHANGED_SETTINGS, so that checks of results made with the defaults (the
# documents' examples) know to leave those results alone.
function(kit_setting setting default doc)
  set(${setting} "${default}" CACHE STRING "${doc}")
  if(NOT "$CACHE{${setting}}" STREQUAL "${default}")
    set_property(GLOBAL APPEND PROPERTY KIT_CHANGED_SETTINGS ${setting})
  endif()
endfunction()

# kit_setting_number(SETTING MIN MAX): the cache variable SETTING holds a decimal number or a
# 0x hex number from MIN to MAX. Sets SETTING_VALUE in the caller to it as a C hex literal.
function(kit_setting_number setting min max)
  set(text "${${setting}}")
  if(text MATCHES "^0[xX]0*([0-9a-fA-F]*)$")
    string(LENGTH "${CMAKE_MATCH_1}" digits)
    set(fits_width 8)
  elseif(text MATCHES "^0*([0-9]*)$" AND NOT text STREQUAL "")
    string(LENGTH "${CMAKE_MATCH_1}" digits)
    set(fits_width 10)
  else()
    message(FATAL_ERROR "${setting} must be a decimal number or a 0x hex number, not \"${text}\"")
  endif()
  if(digits GREATER fits_width)
    message(FATAL_ERROR "${setting} must lie from ${min} to ${max}, not ${text}")
  endif()
  math(EXPR value "${text}")
  math(EXPR low "${min}")
  math(EXPR high "${max}")
  if(value LESS low OR value GREATER high)
    message(FATAL_ERROR "${setting} must lie from ${min} to ${max}, not ${text}")
  endif()
  math(EXPR hex "${value}" OUTPUT_FORMAT HEXADECIMAL)
  set(${setting}_VALUE "${hex}" PARENT_SCOPE)
endfunction()

# kit_variant_name_header(PREFIX NAMESPACE OUTPUT): checks PREFIX_VARIANT_NAME (an environment
# variable's name) and PREFIX_VARIANT_KEY (1..255, equal to no byte of the name, so that no
# scrambled byte is zero), then writes OUTPUT, a header that holds the name scrambled, in the
# C++ namespace NAMESPACE.
function(kit_variant_name_header prefix namespace output)
  set(name "${${prefix}_VARIANT_NAME}")
  if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "${prefix}_VARIANT_NAME must be an environment variable's name "
                        "(letters, digits and underscores, not first a digit), not \"${name}\"")
  endif()
  kit_setting_number(${prefix}_VARIANT_KEY 1 255)
  set(key "${${prefix}_VARIANT_KEY_VALUE}")
  string(HEX "${name}" name_hex)
  string(LENGTH "${name_hex}" hex_length)
  math(EXPR last "${hex_length} - 2")
  foreach(at RANGE 0 ${last} 2)
    string(SUBSTRING "${name_hex}" ${at} 2 byte)
    math(EXPR byte "0x${byte}")
    if(byte EQUAL key)
      message(FATAL_ERROR "${prefix}_VARIANT_KEY (${${prefix}_VARIANT_KEY}) equals a character of "
                          "${prefix}_VARIANT_NAME; choose another key")
    endif()
  endforeach()
  set(KIT_NAMESPACE "${namespace}")
  set(KIT_VARIANT_NAME "${name}")
  set(KIT_VARIANT_KEY "${key}")
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/KitVariantName.hpp.in ${output} @ONLY)
endfunction()

# kit_add_setting_refusal_test(NAME SETTING VALUE PATTERN): a test that configures the project
# afresh with SETTING=VALUE and passes when configuring refuses it with a message that
# matches PATTERN.
function(kit_add_setting_refusal_test name setting value pattern)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/refusals/${name})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${dir} -G ${CMAKE_GENERATOR}
            -DKIT_BUILD_TESTS=OFF -D${setting}=${value})
  set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${pattern}")
endfunction()

# kit_variant_name(PROGRAM PREFIX HEADER): the variant variable of PROGRAM (a target, also the
# C++ namespace of its header), named by PREFIX_VARIANT_NAME and scrambled with
# PREFIX_VARIANT_KEY. Writes HEADER (kit_variant_name_header) and, with the tests, registers
# PROGRAM_hides_variant_name (`strings` does not find the name in the built program) and the
# refusals of a name that is none, of keys outside 1..255, and of a key equal to a character
# of the name.
function(kit_variant_name program prefix header)
  kit_variant_name_header(${prefix} ${program} ${header})
  if(NOT KIT_BUILD_TESTS)
    return()
  endif()
  set(name "${${prefix}_VARIANT_NAME}")
  add_test(NAME ${program}_hides_variant_name
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DTEXTS=${name}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/KitCheckStrings.cmake)
  kit_add_setting_refusal_test(${program}_refuses_bad_name ${prefix}_VARIANT_NAME "A-B"
    "${prefix}_VARIANT_NAME must be an environment variable's name")
  kit_add_setting_refusal_test(${program}_refuses_key_zero ${prefix}_VARIANT_KEY 0
    "${prefix}_VARIANT_KEY must lie from 1 to 255")
  kit_add_setting_refusal_test(${program}_refuses_key_256 ${prefix}_VARIANT_KEY 256
    "${prefix}_VARIANT_KEY must lie from 1 to 255")
  string(SUBSTRING "${name}" 0 1 first)
  string(HEX "${first}" first_hex)
  string(TOUPPER "${first_hex}" first_hex)
  kit_add_setting_refusal_test(${program}_refuses_key_in_name ${prefix}_VARIANT_KEY 0x${first_hex}
    "${prefix}_VARIANT_KEY .0x${first_hex}. equals a character of")
endfunction()
