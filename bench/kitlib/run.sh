#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the micro-benchmarks of KITLIB with the `bench` preset and runs them.
#   bench/kitlib/run.sh [BENCHMARK OPTIONS]
# shellcheck source=bench/common.sh
. "$(dirname "$0")/../common.sh"
bench_build kitlib_bench
exec "$root/build-bench/bench/kitlib_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true "$@"
