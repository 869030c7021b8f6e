#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# twyn in a make file: each build step runs through twyn, which shows its output, keeps it in
# a log only when the step fails ("#"), and hands the step's return code to make.
set -euo pipefail
export PATH="${KIT_BIN:?set KIT_BIN to the folder of the built programs}:$PATH"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

printf 'hello\nworld\n' >good.src
printf 'hello\nwrold\n' >bad.src
cat >Makefile <<'MAKE'
TWYN = twyn
all: good.out bad.out

# A step that succeeds: its log is deleted. One that fails: its log stays, make stops.
%.out: %.src
	$(TWYN) '#$*.log' 'echo "compiling $<"; ./check $< && tr a-z A-Z <$< >$@'
MAKE
cat >check <<'CHECK'
#!/bin/sh
# A stand-in compiler: every word must be in the dictionary.
line=0
while read -r word; do
  line=$((line + 1))
  case "$word" in hello|world) ;; *) echo "$1:$line: error: unknown word '$word'" >&2; exit 2 ;; esac
done <"$1"
CHECK
chmod +x check

echo "--- make -k (output as the build shows it)"
status=0
make -k --no-print-directory 2>&1 || status=$?
echo "--- make saw the failing step's return code (Error 2 above) and ended with status $status"
[ "$status" -ne 0 ] || { echo "expected make to fail" >&2; exit 1; }
for f in good.log bad.log good.out; do
  if [ -e "$f" ]; then echo "$f kept:"; sed 's/^/    /' "$f"; else echo "$f: none"; fi
done
[ ! -e good.log ] && [ -e bad.log ] && [ -e good.out ]

echo "--- \"+\" appends: two runs into one history"
twyn +history.log 'echo first run' 2>/dev/null
twyn +history.log 'echo second run; exit 3' 2>/dev/null || echo "(return code $? kept)"
sed 's/^/    /' history.log
