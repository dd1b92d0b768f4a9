#!/usr/bin/env bash
# Runs every benchmark program of the release build, the balance report and the bench scripts.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
for b in build/release/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 || status=1
done
# The level balance report: a retune that misses a target of doc/balance.md fails the run.
echo "== balance"
./scripts/run-balance.sh || status=1
for s in bench/*.sh; do
  [ -x "$s" ] || continue
  echo "== $(basename "$s")"
  "$s" || status=1
done
exit $status
