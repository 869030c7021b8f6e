#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The replay main as ctest meets it: every input of a corpus replayed, and a corpus that is
# missing, empty or holds only directories refused, so that a lost corpus never passes.
#   replay_test.sh REPLAY_PROGRAM
set -euo pipefail
replay="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "replay_test: $*" >&2; exit 1; }

# expect CODE TEXT [ARGUMENTS...]: the replay ends with CODE and its output holds TEXT.
expect() {
  local want="$1" text="$2" code=0
  shift 2
  "$replay" "$@" >"$work/log" 2>&1 || code=$?
  [ "$code" = "$want" ] || { cat "$work/log"; fail "$*: exit code $code, not $want"; }
  grep -qF -- "$text" "$work/log" || { cat "$work/log"; fail "$*: no \"$text\""; }
}

mkdir "$work/corpus" "$work/empty" "$work/nested" "$work/nested/sub"
printf 'a b "c d" e' >"$work/corpus/one"
: >"$work/corpus/two"
printf 'x' >"$work/nested/sub/deeper"
expect 0 "replayed 2 inputs of $work/corpus" "$work/corpus"
expect 2 "$work/missing: No such file or directory" "$work/missing"
expect 2 "$work/empty: no input to replay" "$work/empty"
expect 2 "$work/nested: no input to replay" "$work/nested"
expect 2 "$work/corpus/one: Not a directory" "$work/corpus/one"
expect 1 "usage:"
expect 1 "usage:" "$work/corpus" "$work/corpus"
echo "replay checked"
