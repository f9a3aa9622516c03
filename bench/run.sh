#!/usr/bin/env bash
# Builds the programs and the baseline window (Release) and prints the
# performance table: start-up until the window is visible and peak memory,
# against a bare Qt window of the same size (and, for reference, the same
# window with one label, which brings up the font system), and the system
# calls that touch the image during a load and a save; then the same
# start-up and memory of the series window on a fresh account, and its
# processor time over 10 idle seconds with no card.
#
# Usage: bench/run.sh [ROUNDS]   (default 10; each round runs every program once)
# BENCH_BUILD names the build folder (default build-bench in the repository).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-10}"
build="${BENCH_BUILD:-$repo/build-bench}"

for tool in Xvfb xdotool dbus-daemon strace python3; do
    command -v "$tool" >/dev/null || {
        echo "$tool is missing: run scripts/install-deps.sh" >&2
        exit 2
    }
done

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target brenvola brenvola-series brenvola_bare_window brenvola_image_io >/dev/null

startup="$(python3 "$repo/bench/startup/measure.py" "$build/app/brenvola" \
    "$build/bench/startup/brenvola_bare_window" "$repo/fuzz/corpus/image-typical" "$rounds" \
    --series "$build/series/brenvola-series" --idle 10)"
syscalls="$(bash "$repo/bench/image_io/syscalls.sh" "$build/bench/image_io/brenvola_image_io")"
cpu="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)"

python3 "$repo/bench/startup/table.py" "$startup" "$syscalls" "$(nproc)" "$cpu"
