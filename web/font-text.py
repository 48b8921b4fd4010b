#!/usr/bin/env python3
"""Prints every character the game can draw with a font: printable ASCII and Latin-1, and the
characters of every string literal of the code that draws text (the game, the engine, the
player's host, the page). The page ships its fonts cut down to these (scripts/web)."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
chars |= set("…–—‘’“”•×")
literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
for folder in ("Classes", "engine/src", "player", "web"):
    for path in (root / folder).rglob("*.cpp"):
        for text in literal.findall(path.read_text(encoding="utf-8", errors="replace")):
            chars |= set(text)
print("".join(sorted(c for c in chars if c.isprintable())), end="")
