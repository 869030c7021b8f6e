# SPDX-License-Identifier: MIT
# The rules target compares with the plain rule loop of texweave's tests.
kit_add_fuzzer(texweave_rules_fuzz SOURCES texweave_rules_fuzz.cpp LIBS texweave::core
  INCLUDES ${PROJECT_SOURCE_DIR}/texweave/tests)
kit_add_fuzzer(texweave_run_fuzz SOURCES texweave_run_fuzz.cpp LIBS texweave::core)
