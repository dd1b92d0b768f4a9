#!/usr/bin/env bash
# Kill-during-save trial: an autoplayed game (release, headless, fixed step, saving as it plays) is
# killed with SIGKILL at a random moment, KILL_TRIALS times (default 200) on one data folder. After
# each kill the preference store must pass SQLite's integrity check, no file may have been set aside
# as unreadable, every saved part must be whole JSON, and the progress must never go back (the games
# played and the best score only grow). Prints the figures; exits 1 on the first loss.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=${TORELLO_EXE:-build/release/torello}
trials=${KILL_TRIALS:-200}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
db=$data/prefs.sqlite3

value() { sqlite3 -readonly "$db" "SELECT value FROM prefs WHERE key = '$1'" 2>/dev/null || true; }
json_field() { python3 -c 'import json,sys; d=json.loads(sys.argv[1]); print(d.get(sys.argv[2], 0))' "$1" "$2"; }

fail() {
  echo "kill-during-save: trial $1: $2" >&2
  exit 1
}

last_games=0 last_high=0 stored=0
SECONDS=0
for ((i = 1; i <= trials; i++)); do
  "$exe" --headless --autoplay --fixed-dt 0.016666 --seconds 600 --seed "$i" --data-dir "$data" \
    >"$data/out.txt" 2>&1 &
  pid=$!
  # Between 20 ms and about 1.2 s: start-up, the first save, and saves in the middle of play.
  sleep "0.$(printf '%03d' $((20 + RANDOM % 980)))"
  [ $((RANDOM % 4)) -eq 0 ] && sleep 0.2
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  ls "$data" | grep -q 'corrupt-' && fail "$i" "the store was set aside as unreadable"
  [ -f "$db" ] || continue  # killed before the store was made
  check=$(sqlite3 -readonly "$db" 'PRAGMA integrity_check' 2>&1 || true)
  [ "$check" = "ok" ] || fail "$i" "integrity check: $check"
  [ -n "$(value saveddate)" ] || continue  # killed before the first save
  stored=$((stored + 1))
  for part in player questbase questclear accumstage; do
    text=$(value "$part")
    python3 -c 'import json,sys; json.loads(sys.argv[1])' "$text" 2>/dev/null || fail "$i" "part $part is not whole JSON: ${text:0:80}"
  done
  base=$(value questbase)
  games=$(json_field "$base" gamecount)
  high=$(json_field "$base" scorehigh)
  [ "$games" -ge "$last_games" ] || fail "$i" "games played went back from $last_games to $games"
  [ "$high" -ge "$last_high" ] || fail "$i" "the best score went back from $last_high to $high"
  last_games=$games last_high=$high
done
echo "kill-during-save: $trials SIGKILLs in ${SECONDS} s, $stored with a saved game checked whole, no loss;" \
  "games played $last_games, best score $last_high"
