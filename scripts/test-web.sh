#!/usr/bin/env bash
# The web build's checks (make test-web; make test runs them after the desktop suite): the engine's,
# the stage's and the stage screen's tests as WebAssembly under node (the last one draws the board
# and looks at the picture), then the smoke test in headless Chromium
# (web/smoke). Expects `make web` to have configured build/web-build.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
jobs="${JOBS:-$(nproc)}"
started=$(date +%s)
cmake --build --preset web -j "$jobs" --target torello test_engine test_stage test_stagescreen >/dev/null

# Left out under node, each for a reason of the platform, not of the code under test:
#  - they start the game's program or fork a process (a WebAssembly program can do neither);
#  - they set TZ: the C library of the web build reads the zone from the JavaScript clock (the
#    browser's own zone), never from TZ;
#  - they post work from a thread of their own, or wait for one (the web build has none);
#  - they open a window or a sound device, which needs a page (node has no document);
#  - they make a pipe, a link, a device node or a mount, or play another user: the page's files are
#    in memory, where none of them can be (nor put there by anyone).
engine_out="GameCommandLine.*:ZonedTest.*:PreferenceStoreTest.SavedValuesSurviveAKillRightAfterTheSave"
engine_out+=":FrameLoop.MessagesReachNamedObjectsAndPostedWorkRunsOnTheFrame"
engine_out+=":Workers.TheRuntimeJoinsWorkStillRunningWhenItGoes"
engine_out+=":FileWrite.OnlyAPlainFileOrNothingIsReplaced:Kinds/FileReadOddFiles.AreRefusedWithTheirReason/Pipe"
engine_out+=":ScriptPlayer.AScriptThatIsNoRegularFileIsRefused:StoreRecoveryTest.AStoreNameThatIsNoFileFailsAndIsReported"
engine_out+=":StoreRecoveryTest.AnIndexThatCannotBeWrittenOpensTheStoreReadOnly"
engine_out+=":StoreRecoveryTest.AStaleIndexOfAnotherUserIsMended"
stage_out="StageAutoplayRun.TenSeededMinutesOnEasyFinishGamesAndRepeatExactly"
screen_out="StageSound*:StageEventSound*:*StageWindowAway*:StageScreenTest.ABlueRowsPointsStandOutOverBlueRings"

status=0
run_node() {  # name, filter
  local log="build/web-build/$1.log"
  if node --no-experimental-fetch "build/web-build/$1.js" --gtest_brief=1 "--gtest_filter=-$2" >"$log" 2>&1; then
    echo "test-web: $1 under node: $(grep -E '^\[  PASSED  \]' "$log" | sed 's/\[  PASSED  \] //')"
  else
    status=1
    grep -E '^\[  FAILED  \]|Failure|error' "$log" | head -40
    echo "test-web: $1 under node FAILED (build/web-build/$1.log)"
  fi
}
run_node test_engine "$engine_out"
run_node test_stage "$stage_out"
run_node test_stagescreen "$screen_out"

if web/smoke/run-smoke.py build/web --log build/web-build/smoke.log >build/web-build/smoke.out 2>&1; then
  echo "test-web: smoke test in headless Chromium: $(grep -c '' build/web-build/smoke.log) log lines, passed"
else
  status=1
  grep -v '  page: ' build/web-build/smoke.out | tail -20
  echo "test-web: smoke test in headless Chromium FAILED (build/web-build/smoke.out)"
fi
echo "test-web: $(($(date +%s) - started)) s"
exit $status
