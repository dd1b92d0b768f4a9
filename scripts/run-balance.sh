#!/usr/bin/env bash
# The level balance report of the release build: every difficulty and player skill over a set of
# seeds (the table on the terminal, build/balance/*.csv), the plot of level over time
# (build/balance/balance.png) and the targets of doc/balance.md checked. Extra arguments go to
# torello_balance (for example --seeds 30).
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/balance
status=0
build/release/tools/balance/torello_balance --out "$out" --check "$@" || status=$?
# Debian's own interpreter has python3-matplotlib (a python3 earlier on PATH may not).
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3
"$py" tools/balance/plot.py "$out/levels.csv" "$out/balance.png" || status=1
echo "plot: $out/balance.png"
exit $status
