#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build to a scratch prefix and checks it as a user would: the programs run from
# where they were put (also from a directory that holds files named like their libraries),
# every ELF file carries the RUNPATH it should (readelf), and a consumer project builds against KITLIB with pkg-config and with
# find_package.
#   check_install.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/common.sh"

libdir="$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in "$libdir/libkitlib.so.1" "$libdir/libkitlib.so" include/kitlib.h \
         "$libdir/pkgconfig/kitlib.pc" "$libdir/cmake/kitlib/kitlibConfig.cmake" \
         share/man/man3/kitlib.3; do
  [ -e "$prefix/$f" ] || fail "install is missing $f"
done
check_programs "$prefix/bin"
check_runpaths "$prefix" "$(installed_runpath "$build")"
check_planted "$prefix/bin"
check_consumer "$prefix" "$libdir" installed
echo "install checks passed"
