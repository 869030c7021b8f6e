# SPDX-License-Identifier: MIT
# Warnings for the project's own targets. Whether they are errors is the preset's choice
# (CMAKE_COMPILE_WARNING_AS_ERROR), so that a user's own build is never broken by a new compiler.
function(kit_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wstrict-prototypes>)
endfunction()
