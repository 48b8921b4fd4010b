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
    echo "The window did not open, so the player writes the tour instead."
else
    echo "No display found (DISPLAY and WAYLAND_DISPLAY are not set), so there is no window to play in."
fi
total=$(grep -c '^snapshot' "$root/player/tour.script" || true)
echo "Writing the tour of every screen ($total screenshots) into ${tour#"$root"/}/; it takes about 40 s."
echo "To play in a window, run ./run.sh from a desktop session (DISPLAY set)."

rm -rf "$tour"
mkdir -p "$tour/data"
"$player" --headless --mute --script "$root/player/tour.script" --out "$tour" \
    --data "$tour/data" "$@" >"$tour/player.log" 2>&1 &
pid=$!
# Progress: the screenshots written so far, on one line on a terminal, else every ten.
shown=-1
while kill -0 "$pid" 2>/dev/null; do
    done_shots=$(find "$tour" -maxdepth 1 -name '[0-9][0-9]-*.png' | wc -l)
    if [[ -t 1 ]]; then
        printf '\r  %d of %d screens' "$done_shots" "$total"
    elif ((done_shots / 10 != shown / 10)); then
        echo "  $done_shots of $total screens"
    fi
    shown=$done_shots
    sleep 0.5
done
rc=0
wait "$pid" || rc=$?
[[ -t 1 ]] && printf '\r  %d of %d screens\n' "$(find "$tour" -maxdepth 1 -name '[0-9][0-9]-*.png' | wc -l)" "$total"
if ((rc != 0)); then
    echo "The tour failed; see $tour/player.log" >&2
    exit 1
fi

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
