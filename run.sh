#!/usr/bin/env bash
# Installs what is missing, builds the library, the asset pack and the player, and plays the app.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
scripts/setup.sh "$root/build"
cmake --build build -j "$(nproc)"
if [[ ! -x build/bin/wheelora-player ]]; then
    echo "Built build/lib/libwheelora.so. The desktop player is not there yet, so there is nothing to play."
    exit 0
fi
exec scripts/play.sh "$@"
