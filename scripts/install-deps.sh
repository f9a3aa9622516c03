#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages-run.txt and, with
# --test, scripts/packages-test.txt, that this machine does not have yet.
# Only apt-get needs the administrator: as root it runs directly, as anyone
# else through sudo; without sudo this stops and prints the line to run as
# root. With every package present it does nothing and asks for nothing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

lists=("$here/packages-run.txt")
if [[ "${1:-}" == "--test" ]]; then
    lists+=("$here/packages-test.txt")
fi
mapfile -t packages < <(grep -hv '^\s*\(#\|$\)' "${lists[@]}")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
((${#missing[@]})) || exit 0

install=(apt-get install -y --no-install-recommends "${missing[@]}")
if ((EUID == 0)); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    "${install[@]}"
elif command -v sudo >/dev/null; then
    echo "Installing ${missing[*]} with apt-get: sudo asks for your password, because installing packages needs the administrator."
    # One sudo for both steps, so the password is asked once.
    sudo -- env DEBIAN_FRONTEND=noninteractive sh -c \
        'apt-get update && apt-get install -y --no-install-recommends "$@"' sh "${missing[@]}"
else
    {
        echo "Missing packages: ${missing[*]}."
        echo "Installing them needs the administrator and sudo is not available. As root, run:"
        echo "    apt-get update && ${install[*]}"
    } >&2
    exit 1
fi
