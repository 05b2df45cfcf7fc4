#!/usr/bin/env bash
# The core libraries (platform_core, common_core, schema, the report engine) and their tests, and
# the tests of the controls and the shared windows, built with address and
# undefined-behaviour sanitizers in a build folder of their own
# ($VTS_BUILD_DIR/sanitize), then run. Fails on any report of either
# sanitizer, a failing test or a build error. The database servers that
# scripts/test started reach the tests through the environment. Optimised
# lightly, with line tables only, to keep the build short.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}/sanitize"
jobs="${VTS_SANITIZE_JOBS:-6}"

flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER= \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >"$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }

# One executable per test file of the core folders, named as tests/CMakeLists.txt names them.
# and what the tests start or open beside them
targets=()
tools=(vts-createdb scorm12_template)
for dir in platform common schema platform/ui common/ui platform/report; do
  for t in "$root/tests/$dir"/test_*.cpp; do
    [ -e "$t" ] || continue
    targets+=("${dir//\//_}_$(basename "$t" .cpp)")
  done
done
cmake --build "$build" -j "$jobs" --target "${targets[@]}" "${tools[@]}"

export QT_QPA_PLATFORM=offscreen
# Qt and the database client libraries keep allocations for the life of the
# process, which leak detection would take for leaks.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0:strict_string_checks=1"
# Reports are fatal; the suppressions name faults of the system's libraries only.
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/checks/sanitize.supp"

logs="$build/logs"
rm -rf "$logs"
mkdir -p "$logs"
run_one() {
  local exe="$1" logs="$2"
  local name
  name="$(basename "$exe")"
  if "$exe" --gtest_brief=1 >"$logs/$name.log" 2>&1; then
    echo "ok      $name"
  else
    echo "FAILED  $name"
    touch "$logs/$name.failed"
  fi
}
export -f run_one
for t in "${targets[@]}"; do
  find "$build/tests" -name "$t" -type f -perm -u+x
done | xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$logs"

status=0
for failed in "$logs"/*.failed; do
  [ -e "$failed" ] || continue
  status=1
  log="${failed%.failed}.log"
  echo "== $(basename "${failed%.failed}")"
  # the sanitizer's report, or the failing tests
  grep -n -A40 -E 'ERROR: AddressSanitizer|runtime error:|\[  FAILED  \]' "$log" | head -120 || tail -60 "$log"
done
exit $status
