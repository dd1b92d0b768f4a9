#!/usr/bin/env bash
# Peak memory of a ten-minute autoplayed run (release, headless, fixed step, a fresh data folder: a
# first start that paints the art): goal at most 40 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
exe=build/release/torello
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
/usr/bin/time -f '%M' -o "$data/rss" "$exe" --headless --autoplay --seed 7 --fixed-dt 0.016666 --seconds 600 \
    --data-dir "$data" >"$data/out.txt" 2>&1
peak_kb=$(cat "$data/rss")
games=$(sed -n 's/^autoplay: games played \([0-9]*\).*/\1/p' "$data/out.txt" | tail -1)
echo "ten-minute autoplayed run: peak memory $((peak_kb / 1024)) MB (${peak_kb} kB), games finished ${games}"
