#!/usr/bin/env bash
# The crafted exchange files (generated columns, huge declared sizes, extra
# columns, values beyond their column, WAL mode, SQL text in key columns, cut
# and foreign files) imported under AddressSanitizer with a memory cap, on every
# engine whose test server is up. A build of its own under $VTS_BUILD_DIR.
# Fails on any sanitizer report, a crash, or a file that is not refused.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}/asan-exchange"
jobs="${VTS_CHECK_JOBS:-4}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address" >/dev/null
cmake --build "$build" -j "$jobs" --target common_test_exchange_refusals >/dev/null

# The cap: no single allocation above 256 MB (it fails and the import must say
# so), and the whole process killed beyond 3 GB of memory.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:allocator_may_return_null=1:max_allocation_size_mb=256:hard_rss_limit_mb=3072:${ASAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
log="$build/exchange-asan.log"
set +e
"$build/tests/common_test_exchange_refusals" --gtest_filter='*ExchangeRefusal*:ExchangeFileOpen*' > "$log" 2>&1
status=$?
set -e
grep -E '^\[  (PASSED|FAILED|SKIPPED) ' "$log" || true
if [ $status -ne 0 ] || grep -q 'ERROR: AddressSanitizer' "$log"; then
  tail -n 40 "$log"
  echo "exchange-asan: the crafted exchange files failed (status $status); log in $log"
  exit 1
fi
echo "exchange-asan: every crafted file refused, no sanitizer report"
