#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the tools if needed, then runs each tool's example (examples/*/run.sh) in turn.
# Each example works in a scratch directory of its own and prints what it made.
#   examples/run-examples.sh           build (if needed) and run every example
#   examples/run-examples.sh --check   also compare each example's output with its expected.txt
# With KIT_BIN set to a folder of built programs, nothing is built. With KIT_SETTINGS=other
# (a build with other build settings) the output of an example marked "# example:
# default-settings" is not compared: its hashes or suffixes are those of the defaults.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The examples run as from a shell of their own: the variables of a make that runs the test
# suite (make test, a package build) do not reach the examples' make files.
unset MAKEFLAGS MFLAGS MAKELEVEL
check=0
[ "${1:-}" = "--check" ] && check=1
if [ -z "${KIT_BIN:-}" ]; then
  [ -d "$root/build" ] || cmake --preset default -S "$root" >/dev/null
  cmake --build "$root/build" -j >/dev/null
  export KIT_BIN="$root/build/bin"
fi
export KIT_BIN
status=0
for example in "$root"/examples/*/run.sh; do
  [ -e "$example" ] || continue
  dir="$(dirname "$example")"
  name="$(basename "$dir")"
  echo "=== $name ==="
  if ((check)); then
    output="$(bash "$example" 2>&1)" || { echo "$output"; echo "example $name FAILED" >&2; status=1; continue; }
    echo "$output"
    if [ "${KIT_SETTINGS:-default}" != default ] && grep -q '^# example: default-settings$' "$example"; then
      echo "(output not compared: it shows values of the default build settings)"
    elif [ -f "$dir/expected.txt" ] && ! diff -u "$dir/expected.txt" - <<<"$output"; then
      echo "example $name: output differs from expected.txt" >&2
      status=1
    fi
  elif ! bash "$example"; then
    echo "example $name FAILED" >&2
    status=1
  fi
  echo
done
exit $status
