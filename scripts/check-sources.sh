#!/usr/bin/env bash
# Checks the project's own C++ sources without building them: every file is formatted as
# .clang-format says, and SDL, EGL and GLES headers and jni.h are included only by the platform
# backends.
# Usage: scripts/check-sources.sh. Prints the offending files and fails when a check fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

dirs=(engine Classes startup player web tools tests bench)
mapfile -d '' sources < <(find "${dirs[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
status=0

if ! clang-format --dry-run -Werror "${sources[@]}"; then
    echo "check-sources: files above are not formatted (clang-format -i fixes them)" >&2
    status=1
fi

# The backends that may include SDL, EGL, GLES or jni.h: the SDL renderer (engine/src/render/sdl/),
# the font rasteriser and the picture decoder on SDL, the GLES renderer and its offscreen context
# (engine/src/render/gles/), the SDL_mixer sound backend, the JNI host bridge and exports, and the
# desktop player and the game page, which are SDL programs. Tests and benchmarks that read
# pictures or drive SDL themselves link SDL on their own and are not checked.
allowed='^(engine/src/render/sdl/.*|engine/src/render/gles/.*|engine/src/render/FontRasterizer\.cpp|engine/src/assets/TextureCache\.cpp|engine/src/audio/SdlMixerSoundBackend\.cpp|engine/src/host/JniHostBridge\.cpp|engine/src/host/EngineRendererJni\.cpp|startup/WheeloraJni\.cpp|player/.*|web/.*)$'
platform='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^>"]*|EGL/[^>"]*|GLES[0-9]*/[^>"]*|jni\.h)[>"]'
offenders=$(grep -lE "$platform" "${sources[@]}" | grep -vE '^(tests|bench)/' | grep -vE "$allowed" || true)
if [[ -n "$offenders" ]]; then
    echo "check-sources: SDL, EGL, GLES or jni.h included outside the platform backends:" >&2
    echo "$offenders" >&2
    status=1
fi
exit "$status"
