#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets (clang, libFuzzer, ASan+UBSan) and runs each for a bounded time on a
# copy of its seed corpus. Any finding fails the run; the crashing input is kept in
# build-fuzz/findings/ to become a regression test.
#   fuzz/run.sh [SECONDS_PER_TARGET]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
findings="$root/build-fuzz/findings"
mkdir -p "$findings"
status=0
printf '%-28s %12s %14s %10s\n' target exec/s executions result
for target in build-fuzz/fuzz/*_fuzz; do
  name="$(basename "$target" _fuzz)"
  corpus="$(mktemp -d)"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
  log="$findings/$name.log"
  result=ok
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 \
       -artifact_prefix="$findings/$name-" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    result=FINDING
    status=1
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  printf '%-28s %12s %14s %10s\n' "$name" "${rate:-?}" "${runs:-?}" "$result"
  [ "$result" = ok ] || tail -40 "$log"
  rm -rf "$corpus"
done
exit $status
