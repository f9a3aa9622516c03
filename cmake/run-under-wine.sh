#!/usr/bin/env bash
# Runs a Windows program under Wine, for CTest and test discovery:
#   run-under-wine.sh PREFIX WINE PROGRAM.exe [ARGUMENTS...]
# The prefix is created on first use.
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

# One test at a time, under a lock: the first creates the prefix, and a test
# that finds no wine server starts one, with Wine's own services, so that the
# tests after it start quickly.
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
        "$wine" wineboot --init >/dev/null 2>&1 9>&- || true
        "$wineserver" --wait
    fi
    # A server that stays a little while after the last program keeps each
    # later start short. Neither may hold the lock (descriptor 9) beyond
    # this section.
    if "$wineserver" --persistent=30 </dev/null >/dev/null 2>&1 9>&-; then
        "$wine" cmd.exe /c exit </dev/null >/dev/null 2>&1 9>&- || true
    fi
) 9>"$WINEPREFIX.lock"

# The program's output goes through files, shown when it ends: a process Wine
# starts on the program's behalf (the desktop, a service) inherits its output
# and may outlive it by minutes, and CTest would wait for that output to close.
output="$(mktemp -d)"
trap 'rm -rf "$output"' EXIT
status=0
"$wine" "$@" >"$output/out" 2>"$output/err" || status=$?
# Wine has ended a program at its start with status 1 and no output at all,
# once in a first run on two processors, while a test program was listed.
# A program run here always says something when it fails, so a failure
# without a word is started once more, and said.
if ((status != 0)) && [[ ! -s "$output/out" && ! -s "$output/err" ]]; then
    echo "run-under-wine.sh: $1 ended with status $status and no output; starting it once more" >&2
    status=0
    "$wine" "$@" >"$output/out" 2>"$output/err" || status=$?
fi
cat "$output/out"
cat "$output/err" >&2
exit "$status"
