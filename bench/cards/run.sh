#!/usr/bin/env bash
# Builds the card benchmark (Release) and prints what the card list of
# brenvola-series costs with 16 cards and nothing changing (system calls per
# card per second from strace -c over a short and a long idle run, reads, and
# processor time), then one card's write and read-back against the floor of
# open, one 2048-byte write, fsync, one read back past the cache and close,
# with the time of each of the write's system calls, on a tmpfs folder and
# on the disk: a card written again with what it holds, and an erased card
# (a new one from the box) each round.
#
# Usage: bench/cards/run.sh [ROUNDS]   (default 200 writes)
# BENCH_BUILD names the build folder (default build-bench); BENCH_TMPFS and
# BENCH_DISK the two folders (default /dev/shm and the build folder).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rounds="${1:-200}"
build="${BENCH_BUILD:-$repo/build-bench}"
tmpfs="${BENCH_TMPFS:-/dev/shm}"
disk="${BENCH_DISK:-$build}"
cards=16
short=2
long=12

command -v strace >/dev/null || { echo "strace is missing: run scripts/install-deps.sh" >&2; exit 2; }
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target brenvola_cards_bench >/dev/null
driver="$build/bench/cards/brenvola_cards_bench"

work="$(mktemp -d "$disk/brenvola-cards-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The calls of the idle seconds alone: a long run less a short one.
calls() {
    local seconds="$1" out="$work/strace-$1"
    rm -rf "$work/idle"
    strace -f -c -o "$out" "$driver" idle "$work/idle" "$cards" "$seconds" >/dev/null
    # strace -c: % time, seconds, usecs/call, calls, [errors,] syscall.
    awk '$1 ~ /^[0-9.]+$/ && $4 ~ /^[0-9]+$/ && $NF != "total" { print $NF, $4 }' "$out" |
        sort -u -k1,1
}
calls "$short" >"$work/short"
calls "$long" >"$work/long"
echo "System calls per card per second, $cards cards, nothing changing:"
join -a 2 -e 0 -o 0,1.2,2.2 "$work/short" "$work/long" |
    awk -v span=$((long - short)) -v cards=$cards '{ d = ($3 - $2) / span / cards; if (d > 0.001) printf "  %-16s %.2f\n", $1, d }'
rm -rf "$work/idle"
"$driver" idle "$work/idle" "$cards" 10

for where in "$tmpfs" "$disk"; do
    for card in again erased; do
        folder="$(mktemp -d "$where/brenvola-cards-write-XXXXXX")"
        if [[ $card == again ]]; then
            printf '%s (%s), the card written again: ' "$where" "$(stat -f -c %T "$where")"
            "$driver" write "$folder" "$rounds"
        else
            printf '%s (%s), an erased card: ' "$where" "$(stat -f -c %T "$where")"
            "$driver" write "$folder" "$rounds" erased
        fi
        rm -rf "$folder"
    done
done
