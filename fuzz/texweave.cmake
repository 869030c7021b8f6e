# SPDX-License-Identifier: MIT
# The rules target compares the change engine with the plain rule loop of its tests.
kit_add_fuzzer(texweave_rules_fuzz SOURCES texweave_rules_fuzz.cpp LIBS texweave::engine)
kit_add_fuzzer(texweave_run_fuzz SOURCES texweave_run_fuzz.cpp LIBS texweave::core)
