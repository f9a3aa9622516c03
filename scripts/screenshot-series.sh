#!/usr/bin/env bash
# Takes the README's picture of brenvola-series at work on a virtual X
# display: a profile open, the automatic mode on, four folders standing for
# cards (written, blank, another customer's, not an image), on the screen of
# a 1366x768 laptop.
# Usage: scripts/screenshot-series.sh [OUTPUT.png] [SERIES_PICTURE]
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-$PWD/brenvola-series.png}")"
program="$(realpath "${2:-$repo/build/tests/series/series_picture}")"

if [[ -z "${BRENVOLA_IN_XVFB:-}" ]]; then
    export BRENVOLA_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1366x768x24" "$0" "$out" "$program"
fi
QT_QPA_PLATFORM=xcb "$program" "$out"
echo "$out"
