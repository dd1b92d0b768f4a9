#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

The layers, bottom up (each may include itself and those it lists):

    engine                  our small game engine, itself in rooms: core and io at the bottom;
                            render and audio on them; ui and anim on render; app on all of them
    kestrel                 the in-house SDK (the Android family apart, over the Java bridge)
    java                    the Java bridge
    ads                     the stand-in of the advertising SDK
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

Traffic between the stage and its screen goes one way, through src/stage/StageScreen.h:
- no stage file names a screen type (a class the shell declares), not even in a comment's code;
- no shell file but the scene builders (SCENE_BUILDERS) reads the stage's fields: the screen is
  told what it shows, and calls only the stage's commands and the queries it offers the screen
  (Summary, ScoreLog, State, MoverColumn, ...).
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Longest prefix first: the room a file belongs to and the rooms it may include.
LAYERS = [
    ("kestrel/android", {"engine", "kestrel", "java", "kestrel/android"}),
    ("java", {"engine", "java"}),
    ("ads", {"engine", "kestrel", "ads"}),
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
    ("rewards", {"engine", "kestrel", "ads", "data", "rewards"}),
    ("progress", {"engine", "kestrel", "ads", "data", "stage", "rewards", "progress"}),
    ("shell", {"engine", "kestrel", "ads", "data", "stage", "rewards", "progress", "shell"}),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
GAME_NAME = re.compile(r"torello", re.IGNORECASE)


def room_of(relative: str):
    for prefix, allowed in LAYERS:
        if relative == prefix or relative.startswith(prefix + "/"):
            return prefix, allowed
    return None, None


# The shell files that build the stage scene and connect its parts: they may wire the stage's
# references (its host, its art, its result card) into the screen's parts.
SCENE_BUILDERS = {
    "shell/stagescreen/GameStageScene.cpp",
    "shell/stagescreen/StageScreenLook.cpp",
    "shell/windows/ShareScreen.cpp",  # BuildShareScreen hands the stage its result card
    # Not screens: the script's dump and the autoplay director read the game's state for scripts.
    "shell/GameSetup.cpp",
    "shell/AutoplayDirector.cpp",
}
# The stage's fields and the accessors of its inner parts, which the screen is told instead.
STAGE_FIELD = re.compile(
    r"(?:stageManager_|stage_|stage)\s*(?:->|\.)\s*"
    r"(host_|resourceManager|stageData\(\)|levelData\(\)|mover_|bucketList\(\)|BucketAt\(|comboScore\(\)|"
    r"shareScreen_|uiCanvas|bgUiCanvas|passiveSkill\(\)|goldTorusGenerator\(\)|CalcBucketLeftPos\(\)|"
    r"DestroyObjects\(\)|DropStageData\(\)|ChangeState\()"
)
COMMENT = re.compile(r"//.*$")


def screen_types(src: pathlib.Path):
    """Every class or struct a shell header declares."""
    names = set()
    for header in (src / "shell").rglob("*.h"):
        for match in re.finditer(r"^(?:class|struct)\s+([A-Z]\w+)\s*(?:final\s*)?[:{]",
                                 header.read_text(encoding="utf-8", errors="replace"), re.MULTILINE):
            names.add(match.group(1))
    # A nested helper's plain name (UiKit's Key) is not a screen when the engine uses the same word.
    for header in (src / "engine").rglob("*.h"):
        names -= set(re.findall(r"\b(?:class|struct|namespace)\s+([A-Z]\w+)", header.read_text(encoding="utf-8", errors="replace")))
    return names


def traffic_faults(src: pathlib.Path):
    faults = []
    screens = screen_types(src)
    screen_name = re.compile(r"\b(" + "|".join(sorted(screens)) + r")\b") if screens else None
    for path in sorted((src / "stage").rglob("*")):
        if path.suffix not in (".h", ".cpp") or screen_name is None:
            continue
        relative = path.relative_to(src).as_posix()
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = screen_name.search(line)
            if match:
                faults.append(f"src/{relative}:{number}: the stage names the screen type {match.group(1)}")
    for path in sorted((src / "shell").rglob("*")):
        relative = path.relative_to(src).as_posix()
        if path.suffix not in (".h", ".cpp") or relative in SCENE_BUILDERS:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = STAGE_FIELD.search(COMMENT.sub("", line))
            if match:
                faults.append(f"src/{relative}:{number}: the screen reads the stage's {match.group(1).rstrip('(')} "
                              "(tell it through stage/StageScreen.h instead)")
    return faults


def main() -> int:
    src = ROOT / "src"
    faults = traffic_faults(src)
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
        print(f"{len(faults)} fault(s): includes that climb a layer, the engine naming the game, or traffic "
              "between the stage and its screen outside stage/StageScreen.h")
        return 1
    print("every include stays in its layer or below it; the engine names no game; the stage tells its screen")
    return 0


if __name__ == "__main__":
    sys.exit(main())
