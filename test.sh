#!/usr/bin/env bash
# Installs what is missing, checks the sources (format, platform includes), builds everything and
# runs every test, then runs the tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
jobs=$(nproc)

scripts/setup.sh "$root/build"
scripts/check-sources.sh
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

scripts/setup.sh "$root/build-asan" -DWHEELORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j "$jobs" --target wheelora_tests
# Mesa's own leaks (the GLES tests draw on its software rasteriser) are suppressed by name; see
# the file.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$root/tests/sanitizers/mesa-leaks.supp" \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE nosan
