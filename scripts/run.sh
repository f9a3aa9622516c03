#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it with FOLDER (or
# the current folder) as its working directory, where BRENVOLA.E2P lives.
# Only the package install asks for the administrator; the build stays in the
# clone and the program runs as the user who started this.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build"
folder="${1:-$PWD}"

bash "$repo/scripts/install-deps.sh"

# A build folder left by a run as root cannot be reused by anyone else.
if [[ -e $build && ! -w $build ]] || [[ ! -e $build && ! -w $repo ]]; then
    echo "Cannot write $build: it belongs to another user (an earlier run as root?)." >&2
    echo "Remove it, or run from a clone of your own." >&2
    exit 1
fi
# The configure output matters only when it fails.
if ! log=$(cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBRENVOLA_TESTS=OFF 2>&1); then
    printf '%s\n' "$log" >&2
    exit 1
fi
cmake --build "$build" --target brenvola

mkdir -p "$folder"
cd "$folder"
exec "$build/app/brenvola"
