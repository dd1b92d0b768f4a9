#!/usr/bin/env bash
# Start-up in a window under Xvfb, as a player sees it: from the start of the process to its window
# on the display, and to its first drawn main menu, with the art read from the cache (warm) and on
# the first start of a build (the cache removed before each run). The player is a returning one (the
# tutorial done and the day's reward taken, by a short autoplay first), so the main menu is the
# first screen. The menu's first frame is read from the game's frame log: the end of its drawing, on
# the monotonic clock the fork was timed on (a script ends the run half a second later).
# Paired with another program's start to its window when one is given:
# bench/start-window.sh [RUNS] [-- OTHER COMMAND ...]
# TORELLO_EXE=PATH measures another build of the game (a copy kept aside, to pair two builds).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${TORELLO_EXE:-$(pwd)/build/release/torello}
runs=${1:-20}
[ "${1:-}" != "--" ] && [ $# -gt 0 ] && shift
[ "${1:-}" = "--" ] && shift
peer=("$@")
work=$(mktemp -d)
# Xvfb picks a free display and names it (other runs may share the machine).
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
cc -O2 -o "$work/window-start" bench/tools/window-start.c -lX11
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
display=:$(head -1 "$work/display")
export DISPLAY=$display
data=$work/data
printf 'wait 0.5\nquit\n' >"$work/menu.txt"
"$exe" --headless --autoplay --fixed-dt 0.016666 --seconds 4 --data-dir "$data" >/dev/null 2>&1
game=("$exe" --data-dir "$data" --script "$work/menu.txt")
frames=$work/frames.log
# One run of the game: its figures, and the end of its first main-menu frame after the start.
run_game() {
    rm -f "$frames"
    local fig
    fig=$(TORELLO_FRAME_LOG=$frames "$work/window-start" --wait -- "${game[@]}")
    local start=${fig##*start_s=}
    local menu
    menu=$(awk -v s="$start" '$6 == "MainMenu" && ($4 == "whole" || $4 == "partial") { printf "%.1f", ($1 + ($2 + $3) / 1000 - s) * 1000; exit }' "$frames" 2>/dev/null)
    echo "$fig menu_ms=${menu:--1}"
}
for ((i = 0; i < runs; ++i)); do
    echo "warm $(run_game)" >>"$work/runs"
    if [ ${#peer[@]} -gt 0 ]; then
        echo "peer $(HOME=$work "$work/window-start" -- "${peer[@]}")" >>"$work/runs"
    fi
    rm -rf "$data/cache/art"
    echo "first $(run_game)" >>"$work/runs"
done
python3 - "$work/runs" <<'PY'
import re, statistics, sys
rows = {}
for line in open(sys.argv[1]):
    kind, rest = line.split(" ", 1)
    vals = dict(re.findall(r"(\w+)=(-?[\d.]+)", rest))
    rows.setdefault(kind, []).append({k: float(v) for k, v in vals.items()})
def fig(kind, key):
    v = [r[key] for r in rows.get(kind, []) if r.get(key, -1) >= 0]
    if not v: return "n/a"
    return f"median {statistics.median(v):.0f} ms (min {min(v):.0f}, max {max(v):.0f}, {len(v)} runs)"
print("start to visible window, art cached:      ", fig("warm", "window_ms"))
if "peer" in rows:
    print("the other program's start to its window:  ", fig("peer", "window_ms"))
    pairs = [w["window_ms"] / p["window_ms"] for w, p in zip(rows["warm"], rows["peer"]) if p.get("window_ms", -1) > 0 and w.get("window_ms", -1) > 0]
    print(f"ratio pair by pair (game / other):         median {statistics.median(pairs):.2f} (min {min(pairs):.2f}, max {max(pairs):.2f})")
print("start to first drawn menu, art cached:    ", fig("warm", "menu_ms"))
print("start to visible window, first start:     ", fig("first", "window_ms"))
print("start to first drawn menu, first start:   ", fig("first", "menu_ms"))
PY
