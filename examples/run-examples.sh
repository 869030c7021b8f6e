#!/usr/bin/env bash
# Builds the tools if needed, then runs each tool's example (examples/*/run.sh) in turn.
# Each example works in a scratch directory and prints what it made.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ ! -d "$root/build" ]; then
  cmake --preset default -S "$root" >/dev/null
fi
cmake --build "$root/build" -j >/dev/null
export KIT_BIN="$root/build/bin"
status=0
for example in "$root"/examples/*/run.sh; do
  [ -e "$example" ] || continue
  name="$(basename "$(dirname "$example")")"
  echo "=== $name ==="
  if ! bash "$example"; then
    echo "example $name FAILED" >&2
    status=1
  fi
  echo
done
exit $status
