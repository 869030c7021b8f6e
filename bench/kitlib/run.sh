#!/usr/bin/env bash
# Builds the micro-benchmarks of KITLIB with the `bench` preset and runs them.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench --target kitlib_bench >/dev/null
exec build-bench/bench/kitlib_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
