#!/usr/bin/env bash
# The game in a 540x960 window under Xvfb at 60 frames per second for 20 seconds, playing its own
# demo: the share of one core it used (goal: at most a tenth of a comparable game's). With another program's command after
# "--", that program runs in the same Xvfb for as long (a self-playing demo, say) and both shares
# and their ratio are printed: bench/cpu-share.sh [-- OTHER COMMAND ...]
set -euo pipefail
cd "$(dirname "$0")/.."
exe=$(pwd)/build/release/torello
[ "${1:-}" = "--" ] && shift
peer=("$@")
data=$(mktemp -d)
# Xvfb picks a free display and names it (other runs may share the machine).
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$data/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
for _ in $(seq 100); do [ -s "$data/display" ] && break; sleep 0.05; done
display=:$(head -1 "$data/display")
# A player's first start draws the art into the cache; every later start reads it. Measure a later one.
"$exe" --headless --fixed-dt 0.016666 --seconds 1 --data-dir "$data" >/dev/null 2>&1
seconds=20
start=$(date +%s.%N)
env DISPLAY=$display ${RENDER_DRIVER:+SDL_RENDER_DRIVER=$RENDER_DRIVER} ${LP_THREADS:+LP_NUM_THREADS=$LP_THREADS} /usr/bin/time -f '%U %S' -o "$data/cpu" "$exe" --autoplay --seconds "$seconds" --seed 7 \
    --data-dir "$data" >"$data/out.txt" 2>&1 || { echo "the game failed:"; tail -5 "$data/out.txt"; exit 1; }
end=$(date +%s.%N)
read -r user sys <"$data/cpu"
peer_user=0 peer_sys=0 peer_wall=0
if [ ${#peer[@]} -gt 0 ]; then
    mkdir -p "$data/home"
    pstart=$(date +%s.%N)
    env DISPLAY=$display HOME="$data/home" SDL_AUDIODRIVER=dummy /usr/bin/time -f '%U %S' -o "$data/peer-cpu" \
        timeout -s INT "$seconds" "${peer[@]}" >/dev/null 2>&1 </dev/null || true
    pend=$(date +%s.%N)
    read -r peer_user peer_sys < <(tail -1 "$data/peer-cpu") || true
    peer_wall=$(python3 -c "print($pend - $pstart)")
fi
python3 - "$user" "$sys" "$start" "$end" "$peer_user" "$peer_sys" "$peer_wall" <<'PY'
import sys
user, system, start, end, puser, psys, pwall = map(float, sys.argv[1:])
wall = end - start
share = 100 * (user + system) / wall
print(f"windowed autoplay under Xvfb: {share:.1f} % of one core "
      f"(user {user:.2f} s, system {system:.2f} s over {wall:.1f} s)")
if pwall > 0:
    pshare = 100 * (puser + psys) / pwall
    print(f"the other program in the same Xvfb: {pshare:.1f} % of one core "
          f"(user {puser:.2f} s, system {psys:.2f} s over {pwall:.1f} s); the game used "
          f"{share / pshare if pshare else float('nan'):.2f} of its share")
PY
