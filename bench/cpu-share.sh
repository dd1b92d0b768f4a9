#!/usr/bin/env bash
# The game in a 540x960 window under Xvfb at 60 frames per second for 20 seconds, playing its own
# demo: the share of one core it used (goal at most 15 %).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(pwd)/build/release/torello
data=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
sleep 1
# A player's first start draws the art into the cache; every later start reads it. Measure a later one.
"$exe" --headless --fixed-dt 0.016666 --seconds 1 --data-dir "$data" >/dev/null 2>&1
seconds=20
start=$(date +%s.%N)
env DISPLAY=$display ${RENDER_DRIVER:+SDL_RENDER_DRIVER=$RENDER_DRIVER} ${LP_THREADS:+LP_NUM_THREADS=$LP_THREADS} /usr/bin/time -f '%U %S' -o "$data/cpu" "$exe" --autoplay --seconds "$seconds" --seed 7 \
    --data-dir "$data" >"$data/out.txt" 2>&1 || { echo "the game failed:"; tail -5 "$data/out.txt"; exit 1; }
end=$(date +%s.%N)
read -r user sys <"$data/cpu"
python3 - "$user" "$sys" "$start" "$end" <<'PY'
import sys
user, system, start, end = map(float, sys.argv[1:])
wall = end - start
print(f"windowed autoplay under Xvfb: {100 * (user + system) / wall:.1f} % of one core "
      f"(user {user:.2f} s, system {system:.2f} s over {wall:.1f} s)")
PY
