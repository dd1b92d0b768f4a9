#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers, bottom up (each may include itself and those it lists):

    engine                  our small game engine, itself in rooms: core and io at the bottom;
                            render and audio on them; ui and anim on render; app on all of them
    kestrel                 the in-house SDK (the Android family apart, over the Java bridge)
    platform/java           the Java bridge
    platform/ads            the stand-in of the advertising SDK
    data                    records, tables, texts
    stage                   the puzzle
    rewards                 rewarded video, daily reward, rating, remote values
    progress                player, quests, saving and loading, settings
    shell                   the game manager, scenes and screens
    app                     main

The build enforces the same table: each layer is a library that sees only the include folders of
the layers below it. This check also covers headers nothing compiles yet.

The engine names no game either: its name, data folder and variables come from the game's
AppIdentity, so no engine file may spell the game's name (in code, macros, exported symbols or
comments).
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Longest prefix first: the room a file belongs to and the rooms it may include.
LAYERS = [
    ("kestrel/android", {"engine", "kestrel", "platform/java", "kestrel/android"}),
    ("platform/java", {"engine", "platform/java"}),
    ("platform/ads", {"engine", "kestrel", "platform/ads"}),
    ("engine/core", {"engine/core", "engine/io"}),
    ("engine/io", {"engine/core", "engine/io"}),
    ("engine/render", {"engine/core", "engine/io", "engine/render"}),
    ("engine/audio", {"engine/core", "engine/io", "engine/audio"}),
    ("engine/ui", {"engine/core", "engine/io", "engine/render", "engine/ui"}),
    ("engine/anim", {"engine/core", "engine/io", "engine/render", "engine/anim"}),
    ("engine/app", {"engine"}),
    ("kestrel", {"engine", "kestrel"}),
    ("data", {"engine", "kestrel", "data"}),
    ("stage", {"engine", "kestrel", "data", "stage"}),
    ("rewards", {"engine", "kestrel", "platform/ads", "data", "rewards"}),
    ("progress", {"engine", "kestrel", "platform/ads", "data", "stage", "rewards", "progress"}),
    ("shell", {"engine", "kestrel", "platform/ads", "data", "stage", "rewards", "progress", "shell"}),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
GAME_NAME = re.compile(r"torello", re.IGNORECASE)


def room_of(relative: str):
    for prefix, allowed in LAYERS:
        if relative == prefix or relative.startswith(prefix + "/"):
            return prefix, allowed
    return None, None


def main() -> int:
    src = ROOT / "src"
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp"):
            continue
        relative = path.relative_to(src).as_posix()
        room, allowed = room_of(relative)
        if room is None:
            faults.append(f"src/{relative}: in no layer of scripts/check-layers.py")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            if room.startswith("engine/") and GAME_NAME.search(line):
                faults.append(f"src/{relative}:{number}: the engine names the game")
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            target, _ = room_of(match.group(1))
            if target is not None and target not in allowed and not (target.startswith("engine/") and "engine" in allowed):
                faults.append(f"src/{relative}:{number}: {room} includes {match.group(1)} from {target}, a layer above it")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s): includes that climb a layer, or the engine naming the game")
        return 1
    print("every include stays in its layer or below it; the engine names no game")
    return 0


if __name__ == "__main__":
    sys.exit(main())
