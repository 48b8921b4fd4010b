#!/usr/bin/env bash
# ./run.sh builds only what playing needs: every command that its build targets lead to is
# listed by ninja, and none of them compiles or links a test, a benchmark or a fuzzer.
# Usage: run-targets.sh SOURCE_DIR BUILD_DIR NINJA
set -euo pipefail
src="$1" build="$2" ninja="$3"
mapfile -t targets < <("$src/run.sh" --print-build-targets)
((${#targets[@]})) || { echo "run.sh names no build targets" >&2; exit 1; }
commands="$("$ninja" -C "$build" -t commands "${targets[@]}")"
# The player, the library and the pack are among them (else the check below proves nothing).
for needed in 'bin/wheelora-player' 'lib/libwheelora.so' 'assets.stamp'; do
    grep -q -- "$needed" <<<"$commands" || { echo "run.sh does not build $needed" >&2; exit 1; }
done
bad="$(grep -E -- "$src/(tests|bench)/|gtest|gmock|benchmark|fuzz" <<<"$commands" || true)"
if [[ -n "$bad" ]]; then
    echo "run.sh builds what only the tests need:" >&2
    cut -c1-200 <<<"$bad" | head -n 20 >&2
    exit 1
fi
echo "run.sh builds ${#targets[@]} targets, no test, benchmark or fuzzer"
