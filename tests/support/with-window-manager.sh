#!/bin/sh
# Runs a command on an X server of its own that has the openbox window
# manager, and gives back the command's exit code:
#
#   with-window-manager.sh <command> [arguments...]
set -eu
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    # Until the window manager has claimed the screen (at most 10 s).
    for n in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
    rc=0
    "$@" || rc=$?
    kill "$wm"
    wait "$wm" 2>/dev/null || true
    exit "$rc"
' sh "$@"
