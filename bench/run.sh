#!/usr/bin/env bash
# Builds the program and the baseline window (Release) and prints the
# performance table: start-up until the window is visible and peak memory,
# both against a bare Qt window of the same size, and the system calls that
# touch the image during a load and a save.
#
# Usage: bench/run.sh [RUNS]   (default 10 alternated runs of each program)
# BENCH_BUILD names the build folder (default build-bench in the repository).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-10}"
build="${BENCH_BUILD:-$repo/build-bench}"

for tool in Xvfb xdotool strace python3; do
    command -v "$tool" >/dev/null || {
        echo "$tool is missing: run scripts/install-deps.sh" >&2
        exit 2
    }
done

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target brenvola brenvola_bare_window brenvola_image_io >/dev/null

startup="$(python3 "$repo/bench/startup/measure.py" "$build/app/brenvola" \
    "$build/bench/startup/brenvola_bare_window" "$repo/fuzz/corpus/image-typical" "$runs")"
syscalls="$(bash "$repo/bench/image_io/syscalls.sh" "$build/bench/image_io/brenvola_image_io")"

python3 - "$startup" "$syscalls" "$(nproc)" \
    "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)" <<'EOF'
import json, re, sys
startup = json.loads(sys.argv[1])
calls = dict(re.findall(r"^(load|save): (\d+) ", sys.argv[2], re.M))
ms, kib = startup["startup_ms"], startup["peak_kib"]
rows = [
    ("start-up to visible window, median", f"{ms['brenvola']:.0f} ms", f"{ms['bare']:.0f} ms",
     f"{startup['startup_ratio']:.2f}", "<= 1.4"),
    ("peak memory (VmHWM) while shown, median", f"{kib['brenvola'] / 1024:.1f} MiB",
     f"{kib['bare'] / 1024:.1f} MiB", f"{startup['peak_ratio']:.2f}", "<= 1.3"),
    ("system calls on the image, load", calls.get("load", "?"), "", "", "<= 16"),
    ("system calls on the image, save", calls.get("save", "?"), "", "", "<= 16"),
]
print(f"Machine: {sys.argv[3]} cores, {sys.argv[4]}; {startup['runs']} alternated runs on Xvfb")
print()
print("| Measure | brenvola | bare Qt window | ratio | target |")
print("|---|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
EOF
