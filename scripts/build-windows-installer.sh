#!/usr/bin/env bash
# Builds the Windows installer on Debian:
#   bash scripts/build-windows-installer.sh [BUILD_FOLDER]
# Installs what is missing, builds Qt for Windows from Debian's source the
# first time (scripts/build-qt-windows.sh, cached outside the clone), cross-
# builds the programs with MinGW-w64 and packs them with NSIS. Prints the
# installer's path last.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$repo/build-windows-release}"

bash "$repo/scripts/install-deps.sh" --test
qt_windows="$(bash "$repo/scripts/build-qt-windows.sh" | tail -n 1)"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DBRENVOLA_QT_WINDOWS="$qt_windows" -DBRENVOLA_TESTS=OFF >/dev/null
cmake --build "$build" --target brenvola_windows_installer
ls "$build"/brenvola-*-windows-x86_64-setup.exe
