#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every tracked C and C++ source is laid out as .clang-format says (C sources with
# four-space indents): clang-format reports each line it would change, and the check fails if
# there is one. With --fix, the files are rewritten in that layout instead.
#   .ci/check_format.sh [--fix]
# CLANG_FORMAT names the clang-format to use (clang-format 14 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
format="${CLANG_FORMAT:-clang-format}"
command -v "$format" >/dev/null || { echo "check_format: $format is not installed" >&2; exit 1; }
mode=(--dry-run --Werror)
done_word=checked
if [ "${1:-}" = --fix ]; then
  mode=(-i)
  done_word="laid out"
fi
c_style='{BasedOnStyle: InheritParentConfig, IndentWidth: 4}'

unformatted=0
checked=0
while IFS= read -r -d '' file; do
  style=()
  case "$file" in
    *.c | *.h) style=(--style="$c_style") ;;
  esac
  checked=$((checked + 1))
  "$format" "${mode[@]}" "${style[@]}" -- "$file" || unformatted=$((unformatted + 1))
done < <(git ls-files -z -- '*.c' '*.h' '*.cpp' '*.hpp')

if ((unformatted > 0)); then
  echo "check_format: $unformatted of $checked files are not laid out as .clang-format says;" \
       ".ci/check_format.sh --fix lays them out" >&2
  exit 1
fi
echo "check_format: $checked files $done_word"
