# SPDX-License-Identifier: MIT
kit_add_fuzzer(digestor_template_fuzz SOURCES digestor_template_fuzz.cpp LIBS digestor::core)
kit_add_fuzzer(digestor_line_fuzz SOURCES digestor_line_fuzz.cpp LIBS digestor::core)
