#!/bin/sh
# Runs tests of a test program from a folder that mirrors the program's own
# but lacks one module, so that the program's filter table cannot make it:
# run-without-module.sh <wine-run> <program> <module file name> <gtest filter>.
set -eu
WINE_RUN=$1
PROGRAM=$2
MODULE=$3
FILTER=$4
FOLDER=$(mktemp -d)
trap 'rm -rf "$FOLDER"' EXIT
for entry in "$(dirname "$PROGRAM")"/*; do
    ln -s "$entry" "$FOLDER/$(basename "$entry")"
done
rm -f "$FOLDER/$MODULE"
"$WINE_RUN" "$FOLDER/$(basename "$PROGRAM")" --gtest_filter="$FILTER" 2>&1 | tee "$FOLDER.output"
# A skipped test proves nothing here.
status=0
grep -q "SKIPPED" "$FOLDER.output" && status=1
grep -q "PASSED  \] [1-9]" "$FOLDER.output" || status=1
grep -q "FAILED" "$FOLDER.output" && status=1
rm -f "$FOLDER.output"
exit $status
