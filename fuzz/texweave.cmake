# SPDX-License-Identifier: MIT
kit_add_fuzzer(texweave_rules_fuzz SOURCES texweave_rules_fuzz.cpp LIBS texweave::core)
kit_add_fuzzer(texweave_run_fuzz SOURCES texweave_run_fuzz.cpp LIBS texweave::core)
