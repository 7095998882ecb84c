#!/bin/sh
# scripts/answer-first-start in a copy of the build's Wine prefix: the copy's
# fresh profile holds no answer (Bravik would ask), and after the script the
# question counts as answered. answer-first-start-test.sh <script> <wine-run> <prefix>
set -eu
SCRIPT=$1
WINE_RUN=$2
PREFIX=$3
# The shared prefix is made on first use.
"$WINE_RUN" cmd /c exit >/dev/null 2>&1
WINE_BIN_DIR=$(dirname "$(dpkg -L wine64 | grep '/wine64$' | head -1)")
COPY=$(mktemp -d)
trap 'WINEPREFIX="$COPY/prefix" "$WINE_BIN_DIR/wineserver" -k 2>/dev/null || true; rm -rf "$COPY"' EXIT
cp -a "$PREFIX" "$COPY/prefix"
printf '#!/bin/sh\nWINEPREFIX="%s" WINEDEBUG=-all exec "%s" "$@"\n' "$COPY/prefix" "$WINE_BIN_DIR/wine64" > "$COPY/wine-run"
chmod +x "$COPY/wine-run"
KEY='HKCU\Software\Pellworth Media\Bravik'

"$COPY/wine-run" reg delete "$KEY" /f >/dev/null 2>&1 || true
if "$COPY/wine-run" reg query "$KEY\\Settings" /v FirstTimeRun >/dev/null 2>&1; then
    echo "a fresh profile holds an answer"
    exit 1
fi

"$SCRIPT" "$COPY/wine-run"
ANSWER=$("$COPY/wine-run" reg query "$KEY\\Settings" /v FirstTimeRun | tr -d '\r' | grep FirstTimeRun || true)
echo "$ANSWER"
echo "$ANSWER" | grep -q 'REG_DWORD[[:space:]]*0x0$'
