#!/bin/sh
# Runs a test program in a Wine prefix of its own, made afresh, in which
# nothing of the build is registered: run-in-fresh-prefix.sh <program>.
set -eu
PROGRAM=$1
WINE_BIN_DIR=$(dirname "$(dpkg -L wine64 | grep '/wine64$' | head -1)")
SCRATCH=$(mktemp -d)
export WINEPREFIX="$SCRATCH/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winebus.sys,wineusb.sys=d"
# A home with a null ALSA device gives Wine one sound output and one input.
export HOME="$SCRATCH/home"
trap '"$WINE_BIN_DIR/wineserver" -k 2>/dev/null || true; rm -rf "$SCRATCH"' EXIT
mkdir -p "$HOME"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$HOME/.asoundrc"
"$WINE_BIN_DIR/wine64" wineboot -i >/dev/null 2>&1 || true
"$WINE_BIN_DIR/wine64" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
# The desktop that wineboot started keeps its driver: end it before the test.
"$WINE_BIN_DIR/wineserver" -w
"$WINE_BIN_DIR/wine64" "$PROGRAM"
