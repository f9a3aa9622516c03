#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages listed in scripts/packages-run.txt
# and, with --test, scripts/packages-test.txt, that this machine does not have
# yet. Run as root.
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

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
