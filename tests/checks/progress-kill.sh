#!/usr/bin/env bash
# A progress save reported done survives a kill: a child saves answers in a loop
# and is killed at a random moment, 1,000 times on SQLite (its files checked with
# integrity_check after each kill) and 100 times on each test server whose
# variables are set. Every answer printed as saved must be in its row.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}"
bin="$build/tests/Rizode_test_progressKill"
if [ ! -x "$bin" ]; then
  cmake --build "$build" -j "${VTS_CHECK_JOBS:-4}" --target Rizode_test_progressKill >/dev/null
fi
export QT_QPA_PLATFORM=offscreen
export VTS_KILL_ROUNDS_SQLITE="${VTS_KILL_ROUNDS_SQLITE:-1000}"
export VTS_KILL_ROUNDS_SERVER="${VTS_KILL_ROUNDS_SERVER:-100}"
log="$build/progress-kill.log"
set +e
"$bin" --gtest_filter='*ProgressKill*' > "$log" 2>&1
status=$?
set -e
grep -E 'kills,|^\[  (PASSED|FAILED|SKIPPED) ' "$log" || true
if [ $status -ne 0 ]; then
  tail -n 40 "$log"
  echo "progress-kill: a save reported done was lost or a file was damaged (status $status); log in $log"
  exit 1
fi
echo "progress-kill: every save reported done was found after each kill"

# The same through the question window: answers confirmed by key events, 200 kills.
qbin="$build/tests/Rizode_test_frmQuestionsKill"
if [ ! -x "$qbin" ]; then
  cmake --build "$build" -j "${VTS_CHECK_JOBS:-4}" --target Rizode_test_frmQuestionsKill >/dev/null
fi
export VTS_QKILL_ROUNDS_SQLITE="${VTS_QKILL_ROUNDS_SQLITE:-200}"
export VTS_QKILL_ROUNDS_SERVER="${VTS_QKILL_ROUNDS_SERVER:-200}"
qlog="$build/question-kill.log"
set +e
"$qbin" --gtest_filter='*QuestionKill.*' > "$qlog" 2>&1
status=$?
set -e
grep -E 'kills,|^\[  (PASSED|FAILED|SKIPPED) ' "$qlog" || true
if [ $status -ne 0 ]; then
  tail -n 40 "$qlog"
  echo "progress-kill: an answer confirmed in the question window was lost or not shown again (status $status); log in $qlog"
  exit 1
fi
echo "progress-kill: every answer confirmed in the question window was in its row and on screen after each kill"
