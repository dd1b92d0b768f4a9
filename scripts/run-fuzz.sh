#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build (build/fuzz, `cmake --preset fuzz`) for
# FUZZ_SECONDS each (default 60), FUZZ_JOBS at a time (default 4). Each target keeps a corpus of its
# own in build/fuzz/corpus/<target>, started from its seeds (fuzz/seeds), the regression inputs of
# past findings (fuzz/regressions) and the hostile test files; what it finds goes to
# build/fuzz/findings/<target>/ and makes the run fail. Prints executions, coverage and findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-4}
out=build/fuzz
mkdir -p "$out/corpus" "$out/findings" "$out/logs"

run_one() {
  local bin=$1 name
  name=$(basename "$bin")
  name=${name#fuzz_}
  local corpus=$out/corpus/$name findings=$out/findings/$name
  mkdir -p "$corpus" "$findings"
  cp -n fuzz/seeds/"$name"/* "$corpus"/ 2>/dev/null || true
  [ -d fuzz/regressions/"$name" ] && cp -n fuzz/regressions/"$name"/* "$corpus"/ 2>/dev/null || true
  case $name in gif|picture) cp -n tests/fixtures/hostile/*.gif tests/fixtures/hostile/*.png "$corpus"/ ;; esac
  # -timeout: an input that takes more than 10 s is a finding (a hang), as is one over 2 GB.
  ASAN_OPTIONS=detect_leaks=1 "$bin" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" >"$out/logs/$name.log" 2>&1 || true
}
export -f run_one
export out seconds

ls "$out"/fuzz/fuzz_* >/dev/null 2>&1 || { echo "run-fuzz: no fuzz targets in $out/fuzz (make fuzz builds them)"; exit 2; }
printf '%s\n' "$out"/fuzz/fuzz_* | xargs -P "$jobs" -I{} bash -c 'run_one {}'

status=0
printf '%-14s %12s %10s %8s %8s %s\n' target executions exec/s cov ft findings
for log in "$out"/logs/*.log; do
  name=$(basename "$log" .log)
  execs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{print $2}' | tail -1)
  rate=$(grep -ao 'stat::average_exec_per_sec: *[0-9]*' "$log" | awk '{print $2}' | tail -1)
  cov=$(grep -ao 'cov: [0-9]*' "$log" | awk '{print $2}' | tail -1)
  ft=$(grep -ao 'ft: [0-9]*' "$log" | awk '{print $2}' | tail -1)
  found=$(find "$out/findings/$name" -type f | wc -l)
  printf '%-14s %12s %10s %8s %8s %s\n' "$name" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "$found"
  if [ "$found" -gt 0 ] || grep -aq 'ERROR: \(AddressSanitizer\|LeakSanitizer\|libFuzzer\)\|runtime error' "$log"; then
    status=1
    echo "  finding(s) of $name: $out/findings/$name (log $log); each becomes a file in fuzz/regressions/$name"
  fi
done
exit $status
