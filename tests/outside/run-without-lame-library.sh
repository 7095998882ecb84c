#!/bin/sh
# Runs tests of the outside test program in a copy of the build's Wine prefix
# whose system folder has no lame_enc.dll (the program installs it there, so
# the shared prefix may hold it): run-without-lame-library.sh <wine-run>
# <prefix> <program> <gtest filter>.
set -eu
WINE_RUN=$1
PREFIX=$2
PROGRAM=$3
FILTER=$4
# The shared prefix is made on first use.
"$WINE_RUN" "$PROGRAM" --gtest_list_tests >/dev/null
WINE_BIN_DIR=$(dirname "$(dpkg -L wine64 | grep '/wine64$' | head -1)")
COPY=$(mktemp -d)
trap 'WINEPREFIX="$COPY/prefix" "$WINE_BIN_DIR/wineserver" -k 2>/dev/null || true; rm -rf "$COPY"' EXIT
cp -a "$PREFIX" "$COPY/prefix"
rm -f "$COPY/prefix/drive_c/windows/system32/lame_enc.dll"
WINEPREFIX="$COPY/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winebus.sys,wineusb.sys=d" \
    "$WINE_BIN_DIR/wine64" "$PROGRAM" --gtest_filter="$FILTER" 2>&1 | tee "$COPY/output"
# A skipped test proves nothing here.
! grep -q "SKIPPED" "$COPY/output" && grep -q "PASSED  \] [1-9]" "$COPY/output"
