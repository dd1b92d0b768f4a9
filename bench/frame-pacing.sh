#!/usr/bin/env bash
# Frame pacing of the game in a 540x960 window under Xvfb, playing its own demo (autoplay, screen
# changes between games included) in real time: the spread of frame intervals and of the game's
# own work a frame (logic and drawing), the frames over 20 ms with what they were doing, and the
# peak memory of the run. bench/frame-pacing.sh [SECONDS] (default 600); AUTOPLAY=new (or casual,
# strong) picks the autoplayer's skill: a weaker one loses sooner, so the run changes screens more.
# TORELLO_EXE=PATH measures another build of the game (a copy kept aside, to pair two builds).
# FRAME_LOG=PATH keeps the game's frame log of the run there (one line a frame, see doc/scripts.md).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${TORELLO_EXE:-$(pwd)/build/release/torello}
seconds=${1:-600}
data=$(mktemp -d)
# Xvfb picks a free display and names it (other runs may share the machine).
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$data/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
for _ in $(seq 100); do [ -s "$data/display" ] && break; sleep 0.05; done
display=:$(head -1 "$data/display")
# A player's first start draws the art of each screen into the cache as it opens; every later
# start reads it. Measure a later one: the warm-up plays through the menu into a game.
"$exe" --headless --fixed-dt 0.016666 --seconds 12 --autoplay --seed 7 --data-dir "$data" >/dev/null 2>&1
env DISPLAY=$display TORELLO_FRAME_LOG="$data/frames.log" /usr/bin/time -f '%M %U %S %e' -o "$data/time" \
    "$exe" --autoplay${AUTOPLAY:+=$AUTOPLAY} --seconds "$seconds" --seed 7 --data-dir "$data" >"$data/out.txt" 2>&1 ||
    { echo "the game failed:"; tail -5 "$data/out.txt"; exit 1; }
[ -n "${FRAME_LOG:-}" ] && cp "$data/frames.log" "$FRAME_LOG"
games=$(grep -c 'StageAutoPlayer game' "$data/out.txt" || true)
python3 - "$data/frames.log" "$data/time" "$games" <<'PY'
import sys
rows = []
for line in open(sys.argv[1]):
    if line.startswith("#"): continue
    began, logic, draw, kind, pixels, scene = line.split()[:6]
    rows.append((float(began), float(logic), float(draw), kind, int(pixels), scene))
peak_kb, user, system, wall = open(sys.argv[2]).read().split()
intervals = [(rows[i][0] - rows[i - 1][0]) * 1000.0 for i in range(1, len(rows))]
work = [r[1] + r[2] for r in rows]
def pct(v, p):
    s = sorted(v); return s[min(len(s) - 1, int(p / 100.0 * len(s)))]
def spread(v):
    return (f"median {pct(v, 50):.2f} ms, 99th {pct(v, 99):.2f}, 99.9th {pct(v, 99.9):.2f}, "
            f"max {max(v):.2f}")
print(f"{len(rows)} frames over {float(wall):.0f} s, {sys.argv[3]} games; peak memory {int(peak_kb) // 1024} MB; "
      f"CPU {100 * (float(user) + float(system)) / float(wall):.1f} % of one core")
print("frame interval:", spread(intervals))
print("game's work a frame (logic + drawing):", spread(work))
late = [i for i in range(1, len(rows)) if intervals[i - 1] > 20.0]
# A late frame is the game's doing when the frame before it worked longer than a frame lasts
# (16.7 ms); otherwise the wait overran (the machine was busy with others).
caused = [i for i in late if work[i - 1] > 1000.0 / 60.0]
over = [i for i in range(len(rows)) if work[i] > 20.0]
print(f"intervals over 20 ms: {len(late)}, of which the game caused {len(caused)} "
      f"(the frame before worked over 16.7 ms); frames whose own work passed 20 ms: {len(over)}")
print("slowest frames by the game's work (logic ms, drawing ms, what was drawn, pixels, scene):")
for i in sorted(range(len(rows)), key=lambda i: -work[i])[:8]:
    r = rows[i]
    gap = intervals[i - 1] if i > 0 else 0.0
    print(f"  frame {i}: logic {r[1]:.1f}, drawing {r[2]:.1f} ({r[3]}, {r[4]} px), scene {r[5]}, interval {gap:.1f}")
if late:
    print("longest intervals (the gap before a frame, and the work of the frame before it):")
    for i in sorted(late, key=lambda i: -intervals[i - 1])[:5]:
        print(f"  before frame {i}: {intervals[i - 1]:.1f} ms after frame {i - 1}, which worked {work[i - 1]:.1f} ms "
              f"(logic {rows[i - 1][1]:.1f}, drawing {rows[i - 1][2]:.1f}), scene {rows[i - 1][5]}")
PY
