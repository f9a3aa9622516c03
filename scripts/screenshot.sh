#!/usr/bin/env bash
# Takes a picture of the window on a virtual X display: starts the program in
# a fresh temporary folder (so it makes a new BRENVOLA.E2P there), waits for
# the window to be mapped and saves the window as PNG.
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
window=
for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --name "Configurador Gprs Ostrevin" 2>/dev/null |
        head -n1) || true
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || { echo "the window did not appear" >&2; exit 1; }
sleep 0.5 # let the window paint
# Without a window manager there is no frame: the picture is the client area.
import -window "$window" -strip "$out"
echo "$out"
