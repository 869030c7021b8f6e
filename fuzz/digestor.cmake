# SPDX-License-Identifier: MIT
kit_add_fuzzer(digestor_template_fuzz SOURCES digestor_template_fuzz.cpp LIBS digestor::core)
