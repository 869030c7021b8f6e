#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the RUNPATH of every ELF file of a build tree with readelf: what loads libkitlib.so.1
# carries exactly $ORIGIN/../lib (the build tree's library folder), the copies linked for
# installation (for-install/) the installed RPATH, everything else none; and the programs run
# from a directory that holds files named like their libraries.
#   check_build_tree.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/common.sh"
command -v readelf >/dev/null || fail "readelf is not installed (binutils)"


# Left out: the trees that tests configure and build inside this one while it runs (they are
# builds of their own), and the programs that the documents' examples compile.
# The test binaries link the library; some of them load nothing of it.
options=(-may tests -skip for-install -skip doc_examples)
while IFS= read -r -d '' cache_file; do
  options+=(-skip "$(dirname "${cache_file#"$build/"}")")
done < <(find "$build" -mindepth 2 -name CMakeCache.txt -print0)
check_runpaths "$build" '$ORIGIN/../lib' "${options[@]}"
if [ -d "$build/for-install" ]; then
  check_runpaths "$build/for-install" "$(installed_runpath "$build")"
fi
check_planted "$build/bin"
echo "build tree checks passed"
