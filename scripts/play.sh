#!/usr/bin/env bash
# Plays the app with the desktop player: in a window when a display is there and the window
# opens, otherwise a headless tour of every screen that exists (player/tour.script), written as
# numbered screenshots and a contact sheet to build/tour/. Arguments go to the player.
# WHEELORA_BUILD names another build folder than build/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/${WHEELORA_BUILD:-build}"
player="$build/bin/wheelora-player"
tour="$build/tour"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    rc=0
    "$player" "$@" || rc=$?
    # 3 means the window did not open; anything else is the end of a game.
    [[ $rc -eq 3 ]] || exit $rc
    echo "The window did not open; playing the headless tour instead."
fi

rm -rf "$tour"
mkdir -p "$tour/data"
"$player" --headless --mute --script "$root/player/tour.script" --out "$tour" \
    --data "$tour/data" "$@" >"$tour/player.log" 2>&1 || {
    echo "The tour failed; see $tour/player.log" >&2
    exit 1
}

shots=("$tour"/[0-9][0-9]-*.png)
[[ -e "${shots[0]}" ]] || { echo "The tour wrote no screenshots; see $tour/player.log" >&2; exit 1; }
{
    echo '<!doctype html><meta charset="utf-8"><title>Wheelora tour</title>'
    echo '<style>body{font:14px sans-serif;background:#222;color:#eee}'
    echo 'figure{display:inline-block;margin:8px}img{width:320px;border:1px solid #555}</style>'
    echo "<h1>Wheelora tour</h1><p>${#shots[@]} screenshots, $(date '+%Y-%m-%d %H:%M')</p>"
    for s in "${shots[@]}"; do
        name="$(basename "$s")"
        caption="${name%.png}"
        echo "<figure><a href=\"$name\"><img src=\"$name\" alt=\"$caption\"></a><figcaption>$caption</figcaption></figure>"
    done
} >"$tour/index.html"
echo "Tour: ${#shots[@]} screenshots in $tour (contact sheet: $tour/index.html)"
