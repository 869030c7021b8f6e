#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a test binary as it is, or under valgrind's memcheck when KITTEST_VALGRIND is set
# (the `memcheck` test preset sets it). A memcheck error ends the run with status 97.
if [ -n "${KITTEST_VALGRIND:-}" ]; then
  exec valgrind --quiet --error-exitcode=97 --leak-check=full --errors-for-leak-kinds=definite \
       --child-silent-after-fork=yes "$@"
fi
exec "$@"
