#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# texweave's matcher, path by path (matcher_bench.cpp), on the corpus of run.sh (every C header
# under /usr/include, trailing white space stripped, lines of 1000 or more characters dropped):
# the 20 From texts of pairs.tsv on the few-texts path in every form of the first look, with
# and without room behind the line, and 20 identifiers, which seldom occur; 200 to 20,000
# identifiers (identifiers.sh) and sets of each length on the many-texts path; the white-space
# skip of the line loop, byte by byte and sixteen bytes at a time.
# Repetitions side by side in one run; compare the rows of one run with each other.
#   bench/texweave/matcher.sh [BENCHMARK OPTIONS]     (default: 5 repetitions, medians)
. "$(dirname "$0")/../common.sh"
here="$root/bench/texweave"

bench_build texweave_matcher_bench
bench_workdir
bench_header_corpus "$work/corpus.txt"
"$here/identifiers.sh" "$work/corpus.txt" 20000 | sed 's|^$DefineTextChange /\([^/]*\)/.*|\1|' >"$work/ids.txt"
options=("$@")
[ ${#options[@]} -gt 0 ] || options=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
"$build/bench/texweave_matcher_bench" "$work/corpus.txt" "$here/pairs.tsv" "$work/ids.txt" "${options[@]}"
