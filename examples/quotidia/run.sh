#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# quotidia: the day suffixes of one number for a week, as a table, and today's.
# The suffixes shown in expected.txt are those of the default build settings.
# example: default-settings
set -euo pipefail
bin="${KIT_BIN:?KIT_BIN names the directory of the built programs}"
unset QUOTIDIA_VARIANT  # the plain suffixes first
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for day in 1 2 3 4 5 6 7; do
  "$bin/quotidia" 4711 "$day" 9 97 2>/dev/null
done >"$work/week.txt"
echo "--- suffixes of 4711 for 1 to 7 September 1997"
cat "$work/week.txt"

echo "--- with a variant text"
QUOTIDIA_VARIANT=east "$bin/quotidia" 4711 1 9 97 2>/dev/null

echo "--- today: the same form, with today's local date"
today="$("$bin/quotidia" 4711 2>/dev/null)"
if [[ "$today" =~ ^[0-9]{2}/[0-9]{2}/[0-9]{2}\ :\ [0-9]{4}$ ]]; then
  echo "DD/MM/YY : NNNN"
else
  echo "unexpected result line: $today" >&2
  exit 1
fi
