#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it with FOLDER (or
# the current folder) as its working directory, where BRENVOLA.E2P lives.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="${1:-$PWD}"

bash "$repo/scripts/install-deps.sh"
cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$repo/build" --target brenvola

mkdir -p "$folder"
cd "$folder"
exec "$repo/build/app/brenvola"
