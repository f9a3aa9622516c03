#!/usr/bin/env bash
# Profiles one start-up of PROGRAM, from launch until its window is visible,
# on a private Xvfb with perf, and prints where the CPU time went: by shared
# object and by the heaviest call paths.
# Usage: bench/startup/profile.sh PROGRAM [IMAGE]
set -euo pipefail
program="$(readlink -f "$1")"
image="${2:-$(dirname "${BASH_SOURCE[0]}")/../../fuzz/corpus/image-typical}"
image="$(readlink -f "$image")"

work="$(mktemp -d)"
xvfb_pid=""
bus_pid=""
cleanup() {
    [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r number <"$work/display"
export DISPLAY=":$number"
# A session bus, as a desktop has: without one, the program would spend its
# start-up launching one.
{ read -r DBUS_SESSION_BUS_ADDRESS && read -r bus_pid; } < <(dbus-daemon --session --fork \
    --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS

cp "$image" "$work/BRENVOLA.E2P"
cd "$work"
perf record -q -g -F 4999 -o "$work/perf.data" -- "$program" >"$work/program.log" 2>&1 &
perf_pid=$!
program_pid=""
for ((i = 0; i < 2000; i++)); do
    program_pid="$(pgrep -P "$perf_pid" || true)"
    [[ -n $program_pid ]] && xdotool search --onlyvisible --pid "$program_pid" >/dev/null 2>&1 &&
        break
    sleep 0.005
done
[[ -n $program_pid ]] || {
    echo "the program did not start:" >&2
    cat "$work/program.log" >&2
    exit 1
}
kill -TERM "$program_pid"
wait "$perf_pid" || true

echo "== CPU samples by shared object"
perf report -i "$work/perf.data" --no-children --sort dso --stdio -g none -n 2>/dev/null |
    grep -v '^#' | grep -v '^$' | head -n 15
echo
echo "== Heaviest functions, callees included"
perf report -i "$work/perf.data" --children --sort symbol --stdio -g none -n 2>/dev/null |
    grep -v '^#' | grep -v '^$' | head -n 40
