# SPDX-License-Identifier: MIT
# cmake -DSOURCE=<dir> -DBINARY=<dir> -DGENERATOR=<name> -DDIGESTOR=<file> -DQUOTIDIA=<file>
#       -P other_settings.cmake
# Builds digestor and quotidia with build settings other than the defaults (a salt with
# quotes, a backslash, a semicolon and a blank; the widest start values; other variable names
# and keys), checks that they give other results than DIGESTOR and QUOTIDIA of the default
# settings, and runs their tests there: they compute their expectations from the settings.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR} -DCMAKE_BUILD_TYPE=Release
          "-DDIGESTOR_SALT=a\"b\\c;d e" -DDIGESTOR_CRC32_START=4294967295
          -DDIGESTOR_HIDE_KEY=0x7FFFFFFF -DDIGESTOR_VARIANT_NAME=SITE_HASH_MIX
          -DDIGESTOR_VARIANT_KEY=1 -DQUOTIDIA_VARIANT_NAME=Q_DAYMIX -DQUOTIDIA_VARIANT_KEY=255
          -DQUOTIDIA_CRC16_START=0
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "configuring with other settings failed")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j 4 --target digestor digestor_cli_test
          digestor_unit_test quotidia quotidia_cli_test quotidia_unit_test
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "building with other settings failed")
endif()
execute_process(
  COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY} -j 4 --output-on-failure
          -R "^(Digestor|Quotidia|ExpansionPlan|PinnedClock|digestor_hides|quotidia_hides)"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the tests failed with other settings")
endif()

# The same password and day give other results.
foreach(program digestor quotidia)
  if(program STREQUAL "digestor")
    set(arguments secret)
  else()
    set(arguments 4711 1 2 95)
  endif()
  string(TOUPPER ${program} upper)
  execute_process(COMMAND ${${upper}} ${arguments} OUTPUT_VARIABLE default_result ERROR_QUIET)
  execute_process(COMMAND ${BINARY}/bin/${program} ${arguments} OUTPUT_VARIABLE other_result
                  ERROR_QUIET)
  if(default_result STREQUAL other_result OR other_result STREQUAL "")
    message(FATAL_ERROR "${program} gives the same result with other settings:\n${other_result}")
  endif()
endforeach()
