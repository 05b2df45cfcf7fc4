#!/usr/bin/env bash
# The item and answer analyses against numpy and scipy: a random test of 200
# attempts x 30 questions in two sections is analysed by the program and by
# tests/checks/analysis_numpy.py reading the same rows by plain SQL, on SQLite and
# (when its variables are set) PostgreSQL; point-biserials within 1e-5, counts exact.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}"
bin="$build/tests/VLReports_test_analysis_numpy"
if [ ! -x "$bin" ]; then
  cmake --build "$build" -j "${VTS_CHECK_JOBS:-4}" --target VLReports_test_analysis_numpy >/dev/null
fi
export QT_QPA_PLATFORM=offscreen
export VTS_NUMPY_CHECK=1
export VTS_NUMPY_SCRIPT="$root/tests/checks/analysis_numpy.py"
# The system interpreter, which has the packages of install-deps.
if [ -x /usr/bin/python3 ]; then export VTS_PYTHON="${VTS_PYTHON:-/usr/bin/python3}"; fi
"$bin" --gtest_filter='*AnalysisNumpy*:-*MySQL*'
