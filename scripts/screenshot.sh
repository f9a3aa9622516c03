#!/usr/bin/env bash
# Takes a picture of the window on a virtual X display: starts the program in
# a fresh temporary folder (so it makes a new BRENVOLA.E2P there), waits for
# the window to be mapped and saves the whole screen as PNG.
# Usage: scripts/screenshot.sh [OUTPUT.png] [PROGRAM]
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(realpath -m "${1:-$PWD/brenvola-window.png}")"
program="$(realpath "${2:-$repo/build/app/brenvola}")"

if [[ -z "${BRENVOLA_IN_XVFB:-}" ]]; then
    export BRENVOLA_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 800x600x24" "$0" "$out" "$program"
fi

folder="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$folder"' EXIT
cd "$folder"
QT_QPA_PLATFORM=xcb "$program" &
pid=$!
for _ in $(seq 50); do
    if xdotool search --name "Configurador Gprs Ostrevin" >/dev/null 2>&1; then
        break
    fi
    sleep 0.1
done
sleep 0.5 # let the window paint
import -window root "$out"
echo "$out"
