#!/usr/bin/env bash
# Builds brenvola-image and the minimal reference writer (Release) and prints
# the table of bench/cli/measure.py: set of one profile on 1,000 images on a
# tmpfs folder and on the disk, system calls per image, peak memory, and show
# --json over the same images.
#
# Usage: bench/cli/run.sh [ROUNDS]   (default 9)
# BENCH_BUILD names the build folder (default build-bench in the repository);
# BENCH_TMPFS and BENCH_DISK the two folders (default /dev/shm and the build
# folder).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rounds="${1:-9}"
build="${BENCH_BUILD:-$repo/build-bench}"
tmpfs="${BENCH_TMPFS:-/dev/shm}"
disk="${BENCH_DISK:-$build}"

command -v strace >/dev/null || { echo "strace is missing: run scripts/install-deps.sh" >&2; exit 2; }
[[ $(stat -f -c %T "$tmpfs") == tmpfs ]] || { echo "$tmpfs is not a tmpfs" >&2; exit 2; }

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target brenvola-image brenvola_reference_writer >/dev/null

python3 "$repo/bench/cli/measure.py" "$build/cli/brenvola-image" \
    "$build/bench/cli/brenvola_reference_writer" "$tmpfs" "$disk" "$rounds"
