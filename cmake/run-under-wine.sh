#!/usr/bin/env bash
# Runs a Windows program under Wine, for CTest and test discovery:
#   run-under-wine.sh PREFIX WINE PROGRAM.exe [ARGUMENTS...]
# The prefix is created on first use, under a lock, so that the first test
# does not race or stall on it. A wine server that stays a little while after
# the last program keeps each later start short.
set -euo pipefail
export WINEPREFIX="$1"
wine="$2"
shift 2
export WINEDEBUG=-all
# No Mono or Gecko installer: console programs need neither, and there is no
# display to ask on.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Wine reads the command line through the locale's character set: UTF-8, as
# the tests write it.
export LC_ALL=C.UTF-8

wineserver="$(dirname "$(readlink -f "$wine")")/wineserver"
[[ -x "$wineserver" ]] || wineserver="$(command -v wineserver)"

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
            "$wine" wineboot --init >/dev/null 2>&1 || true
            "$wineserver" --wait
        fi
    ) 9>"$WINEPREFIX.lock"
fi
# A new server (this call starts one) gets Wine's own services started at
# once, by a program whose output goes nowhere: started later by the test,
# they would keep the test's output open until the server ends.
if "$wineserver" --persistent=30 </dev/null >/dev/null 2>&1; then
    "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
fi
exec "$wine" "$@"
