#!/usr/bin/env bash
# Counts the system calls that touch BRENVOLA.E2P during one LoadImage and one
# SaveImage of an existing 2048-byte image.
# Usage: bench/image_io/syscalls.sh [path/to/brenvola_image_io] [--verbose]
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
driver="${1:-}"
verbose="${2:-}"
if [[ -z "$driver" ]]; then
    for candidate in "$repo"/build*/bench/image_io/brenvola_image_io; do
        [[ -x "$candidate" ]] && driver="$candidate" && break
    done
fi
if [[ -z "$driver" || ! -x "$driver" ]]; then
    echo "brenvola_image_io not found: build the project first or pass its path" >&2
    exit 2
fi
driver="$(cd "$(dirname "$driver")" && pwd)/$(basename "$driver")"
command -v strace >/dev/null || { echo "strace is not installed" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
head -c 2048 /dev/urandom >BRENVOLA.E2P

# -y prints each descriptor with its path, so calls on an open image show
# "BRENVOLA.E2P" as well as those that name it.
count() {
    local what="$1" label="$2" trace="$work/$2.trace"
    strace -f -y -e trace=%file,%desc -o "$trace" "$driver" "$what"
    local lines
    lines="$(grep -F 'BRENVOLA.E2P' "$trace" || true)"
    if [[ "$verbose" == "--verbose" ]]; then
        echo "--- $label" >&2
        echo "$lines" >&2
    fi
    printf '%-28s %2d system calls on BRENVOLA.E2P\n' "$label:" "$(grep -c . <<<"$lines")"
}

count load "load (existing image)"
count save "save (existing image)"
size="$(stat -c %s BRENVOLA.E2P)"
[[ "$size" == 2048 ]] || { echo "unexpected image size after save: $size" >&2; exit 1; }
rm BRENVOLA.E2P
count load "load (first use, no file)"
size="$(stat -c %s BRENVOLA.E2P)"
[[ "$size" == 2048 ]] || { echo "unexpected image size after save: $size" >&2; exit 1; }
