#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The presets of SOURCE_DIR on a stand-in project whose one test exists only with
# KIT_BUILD_TESTS: after a configure without the tests (the README's "only the tools"), the
# default workflow configures them on again and runs them, and a test step that finds no test
# fails instead of passing; the clang and portable workflows run the tests too.
#   check_presets.sh SOURCE_DIR
set -euo pipefail
source="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "check_presets: $*" >&2; exit 1; }

cp "$source/CMakePresets.json" "$work/"
cat >"$work/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.25)
project(stand_in NONE)
option(KIT_BUILD_TESTS "Build the test suite" OFF)
enable_testing()
if(KIT_BUILD_TESTS)
  add_test(NAME present COMMAND ${CMAKE_COMMAND} -E true)
endif()
PROJECT
cd "$work"
cmake --preset default -DKIT_BUILD_TESTS=OFF >log 2>&1 || { cat log; fail "configure failed"; }
for preset in default memcheck; do
  if ctest --preset "$preset" >log 2>&1; then
    cat log
    fail "ctest --preset $preset passed without a test"
  fi
  grep -q 'No tests were found' log || { cat log; fail "ctest --preset $preset: no such report"; }
done
# The default workflow, and the other builds that CI makes of the suite, each in a directory of
# its own: every one configures the tests on and runs them.
for preset in default clang portable; do
  cmake --workflow --preset "$preset" >log 2>&1 || { cat log; fail "the $preset workflow failed"; }
  grep -q '100% tests passed, 0 tests failed out of 1' log \
    || { cat log; fail "the $preset workflow ran no test"; }
done
echo "presets checked"
