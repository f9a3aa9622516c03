#!/usr/bin/env bash
# Installs, with apt-get, whatever the build, the program and the tests need
# and this Debian 12 machine does not have yet. Run as root.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev
    fonts-dejavu-core
    xvfb xauth x11-utils xdotool imagemagick
    python3 python3-pyatspi at-spi2-core dbus dbus-x11
    strace clang libclang-rt-14-dev
    desktop-file-utils shared-mime-info dpkg-dev fakeroot file librsvg2-bin
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
