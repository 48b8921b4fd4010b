#!/usr/bin/env bash
# Installs what is missing, builds the library, the asset pack and the player (nothing else: the
# tests, benchmarks and fuzzers are ./test.sh's), and plays the app.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
# What playing needs; tests/tools/run/run-targets.sh checks that it stays that.
play_targets=(wheelora wheelora-player assets)
if [[ "${1:-}" == "--print-build-targets" ]]; then
    printf '%s\n' "${play_targets[@]}"
    exit 0
fi
scripts/setup.sh "$root/build"
if [[ -t 1 ]]; then
    # On a terminal ninja keeps its progress on one line.
    echo "Building the library, the asset pack and the player..."
    cmake --build build -j "$(nproc)" --target "${play_targets[@]}"
else
    echo "Building the library, the asset pack and the player (log: build/run-build.log)..."
    cmake --build build -j "$(nproc)" --target "${play_targets[@]}" >build/run-build.log 2>&1 || {
        tail -n 30 build/run-build.log >&2
        echo "The build failed; the whole log is build/run-build.log" >&2
        exit 1
    }
fi
exec scripts/play.sh "$@"
