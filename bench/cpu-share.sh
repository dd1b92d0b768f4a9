#!/usr/bin/env bash
# The game in a 540x960 window under Xvfb at 60 frames per second, playing its own demo: the share
# of one core it uses while playing (goal: at most a tenth of a comparable game's). The share is
# read from the process's own CPU clock over 20 s of play, from 8 s after the start (the tutorial
# and the menu are behind it by then) to 28 s; the start-up is not in it. With another program's
# command after "--", that program runs in the same Xvfb at the same time, is measured over the
# same 20 s, and both shares and their ratio are printed: bench/cpu-share.sh [-- OTHER COMMAND ...]
# With CPU_SHARE_WHOLE=1 the whole runs are measured instead, start-up included (as /usr/bin/time).
# TORELLO_EXE=PATH measures another build of the game (a copy kept aside, to pair two builds).
# PRESENT_FLOOR=1 also runs bench/tools/present-floor.c (built here with cc and sdl2-config) in the
# same Xvfb over the same seconds: what pumping events and presenting 60 frames a second alone costs
# on the game's window path, and the game's share above that floor (PRESENT_FLOOR_FPS=N presents N
# frames a second instead, to set beside a build of the game capped at N).
# SCENE picks what is measured: play (the default: the autoplayer's game), menu (the main menu at
# rest), continue (the continue window over a stage the board has beaten: nobody plays, so the
# rings pile up for about 70 s first) or gameover (the game-over window, after the continue window
# is closed). The X server's own share over the same seconds is printed too, and which window held
# the keyboard focus at the start and at the end of the measured seconds (the game pauses without it).
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${TORELLO_EXE:-$(pwd)/build/release/torello}
[ "${1:-}" = "--" ] && shift
peer=("$@")
data=$(mktemp -d)
# Xvfb picks a free display and names it (other runs may share the machine).
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$data/display" >/dev/null 2>&1 &
xvfb=$!
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
for _ in $(seq 100); do [ -s "$data/display" ] && break; sleep 0.05; done
display=:$(head -1 "$data/display")
# A player's first start draws the art into the cache; every later start reads it. Measure a later one.
"$exe" --headless --fixed-dt 0.016666 --seconds 1 --data-dir "$data" >/dev/null 2>&1
scene=${SCENE:-play}
settle=8
seconds=20
script=
case "$scene" in
    play) ;;
    menu | continue | gameover)
        script="$data/scene.txt"
        # A fresh folder's first start opens the tutorial and then the daily reward.
        printf 'wait 1.5\ncall Tutorial.OnBackButtonClick\nwait 1.5\ncall RewardWindow.OnOkButtonClick\n' >"$script"
        if [ "$scene" != menu ]; then
            printf 'wait 0.5\ncall MainMenuCanvas.OnEasyButtonClick\nwait 0.5\ncall ShopItemGroup.OnReadyButtonClick\n' >>"$script"
            printf 'wait 0.5\ncall MainMenuCanvas.OnReadyButtonClick\n' >>"$script"
            # Unplayed, the board is beaten after 60-70 s.
            printf 'wait 80\n' >>"$script"
            settle=84
            [ "$scene" = gameover ] && printf 'call ContinueWindow.OnCloseButtonClick\n' >>"$script" && settle=88
        else
            settle=6
        fi
        printf 'wait 3600\n' >>"$script"
        ;;
    *) echo "SCENE is play, menu, continue or gameover" >&2; exit 2 ;;
esac
total=$((settle + seconds + 6))
# The CPU seconds (user + system, all threads) a process has used so far.
cpu_of() {
    python3 - "$1" <<'PY'
import os, sys
try:
    fields = open(f"/proc/{sys.argv[1]}/stat").read().rsplit(")", 1)[1].split()
    print((int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK"))
except OSError:
    print("nan")
PY
}
floor_pid=
if [ "${PRESENT_FLOOR:-0}" = 1 ]; then
    cc -O2 -o "$data/present-floor" bench/tools/present-floor.c $(sdl2-config --cflags --libs)
    env DISPLAY=$display SDL_AUDIODRIVER=dummy "$data/present-floor" "$total" "${PRESENT_FLOOR_FPS:-60}" >"$data/floor.txt" 2>&1 </dev/null &
    floor_pid=$!
    sleep 0.5  # its window first: the window shown last takes the focus, and the game pauses without it
    pids+=("$floor_pid")
fi
if [ -n "$script" ]; then
    rm -rf "$data/prefs.sqlite3"*  # a fresh player: the tutorial and the daily reward come first
    how=(--script "$script")
else
    how=(--autoplay)
fi
env DISPLAY=$display ${RENDER_DRIVER:+SDL_RENDER_DRIVER=$RENDER_DRIVER} "$exe" "${how[@]}" --seconds "$total" --seed 7 \
    --data-dir "$data" >"$data/out.txt" 2>&1 &
game=$!
pids+=("$game")
peer_pid=
if [ ${#peer[@]} -gt 0 ]; then
    mkdir -p "$data/home"
    env DISPLAY=$display HOME="$data/home" SDL_AUDIODRIVER=dummy "${peer[@]}" >/dev/null 2>&1 </dev/null &
    peer_pid=$!
    pids+=("$peer_pid")
fi
# The window holding the keyboard focus (its title), when xdotool is there to ask.
focus_of() {
    command -v xdotool >/dev/null && DISPLAY=$display xdotool getwindowfocus getwindowname 2>/dev/null || echo "?"
}
start=$(date +%s.%N)
if [ "${CPU_SHARE_WHOLE:-0}" = 1 ]; then
    game_from=0 peer_from=0 floor_from=0 x_from=0
else
    sleep "$settle"
    start=$(date +%s.%N)
    game_from=$(cpu_of "$game")
    peer_from=$([ -n "$peer_pid" ] && cpu_of "$peer_pid" || echo 0)
    floor_from=$([ -n "$floor_pid" ] && cpu_of "$floor_pid" || echo 0)
    x_from=$(cpu_of "$xvfb")
fi
focus_from=$(focus_of)
sleep "$seconds"
end=$(date +%s.%N)
game_to=$(cpu_of "$game")
peer_to=$([ -n "$peer_pid" ] && cpu_of "$peer_pid" || echo 0)
floor_to=$([ -n "$floor_pid" ] && cpu_of "$floor_pid" || echo 0)
x_to=$(cpu_of "$xvfb")
focus_to=$(focus_of)
kill -0 "${floor_pid:-0}" 2>/dev/null || [ -z "$floor_pid" ] || { wait "$floor_pid"; echo "the floor program ended early ($?):"; cat "$data/floor.txt"; }
echo "scene: $scene; keyboard focus at the start: $focus_from; at the end: $focus_to"
[ -n "$peer_pid" ] && kill -INT "$peer_pid" 2>/dev/null || true
wait "$game" || { echo "the game failed:"; tail -5 "$data/out.txt"; exit 1; }
[ "$scene" = play ] && { grep -q "GameStage\|autoplay: level" "$data/out.txt" || echo "note: the game was not seen playing"; }
python3 - "$game_from" "$game_to" "$peer_from" "$peer_to" "$start" "$end" "${#peer[@]}" \
    "$floor_from" "$floor_to" "${floor_pid:+1}" "$x_from" "$x_to" "$scene" <<'PY'
import sys
g0, g1, p0, p1, start, end = map(float, sys.argv[1:7])
has_peer = int(sys.argv[7]) > 0
f0, f1 = map(float, sys.argv[8:10])
has_floor = sys.argv[10] == "1"
x0, x1 = map(float, sys.argv[11:13])
wall = end - start
share = 100 * (g1 - g0) / wall
print(f"the game in its window under Xvfb ({sys.argv[13]}): {share:.2f} % of one core "
      f"({g1 - g0:.2f} CPU s over {wall:.1f} s)")
if has_peer:
    pshare = 100 * (p1 - p0) / wall
    print(f"the other program in the same Xvfb over the same seconds: {pshare:.2f} % of one core "
          f"({p1 - p0:.2f} CPU s); the game used {share / pshare if pshare else float('nan'):.2f} of its share")
if has_floor:
    fshare = 100 * (f1 - f0) / wall
    line = (f"presenting alone (bench/tools/present-floor.c) over the same seconds: {fshare:.2f} % of one core; "
            f"the game above it: {share - fshare:.2f} %")
    if has_peer and pshare:
        line += f" (the floor {fshare / pshare:.3f} of the other program's share, the game above it {(share - fshare) / pshare:.3f})"
    print(line)
xshare = 100 * (x1 - x0) / wall
print(f"the X server over the same seconds: {xshare:.2f} % of one core")
ps = f"{pshare:.2f}" if has_peer else "-"
fs = f"{fshare:.2f}" if has_floor else "-"
print(f"row: game {share:.2f} floor {fs} other {ps} X {xshare:.2f}")
PY
