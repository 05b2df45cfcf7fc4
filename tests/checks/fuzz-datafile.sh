#!/usr/bin/env bash
# Short libFuzzer runs of the import files' readers, in a clang build of their
# own (the data layer with address and undefined-behaviour sanitizers) under
# $VTS_BUILD_DIR/fuzz-datafile: fuzz_csv_reader reads arbitrary text, refused
# only with 3274, and fails when records written again by the suite's CSV writer
# read back otherwise; fuzz_workbook_reader opens arbitrary files as both
# workbook versions, refused only with 3274 or 3125. FreeXL reads outside its
# buffers on some malformed files, which the reader contains in a child process:
# the workbook target is built without the address sanitizer (it would report
# FreeXL's faults inside that child); the undefined-behaviour sanitizer stays.
# Seeds: CSV cases written here and workbooks of both versions from the suite's writer.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}/fuzz-datafile"
seconds="${VTS_FUZZ_SECONDS:-45}"
mkdir -p "$build"

cxx=clang++-14
if ! command -v "$cxx" >/dev/null; then
  echo "fuzz-datafile: $cxx is missing (scripts/install-deps installs it)"
  exit 1
fi
flags="$(pkg-config --cflags Qt6Core Qt6Sql freexl sqlite3)"
libs="$(pkg-config --libs Qt6Core Qt6Sql freexl sqlite3)"
sources=(
  "$root"/platform/db/*.cpp
  "$root/platform/VB.cpp"
  "$root/platform/VLError.cpp"
  "$root/platform/FileWriting.cpp"
)
# The library once per sanitizer set, as objects the targets link.
compile() {
  local dir="$build/$1" sanitizers="$2"
  mkdir -p "$dir"
  for src in "${sources[@]}"; do
    # shellcheck disable=SC2086
    "$cxx" -std=c++20 -O1 -g -fPIC $sanitizers -fno-omit-frame-pointer -I"$root" $flags -c "$src" \
      -o "$dir/$(basename "$src" .cpp).o" &
  done
  wait
}
with_asan="-fsanitize=fuzzer,address,undefined"
without_asan="-fsanitize=fuzzer,undefined"
compile asan "$with_asan"
compile ubsan "$without_asan"

seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/csv" "$seeds/xls"
printf 'User Name,Last Name,Password\r\nann,"Lee, Jr",pw\r\nbo,"say ""hi""",\r\n' > "$seeds/csv/quoted.csv"
printf '\xef\xbb\xbfa,b\n"line\nbreak",\xc3\xa9\n' > "$seeds/csv/utf8-bom.csv"
printf 'a,b\r\n\xe9t\xe9,x\r\n\r\n,\r\n' > "$seeds/csv/cp1252.csv"
printf 'a,b\n"open,x\n' > "$seeds/csv/unclosed.csv"

# A workbook FreeXL loops on is refused after this wait, inside the fuzzer's own limit.
export VTS_WORKBOOK_READ_LIMIT_MS=3000
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/checks/sanitize.supp"
status=0
for target in fuzz_csv_reader fuzz_workbook_reader; do
  kind=asan sanitizers="$with_asan" seed="$seeds/csv"
  [ "$target" = fuzz_workbook_reader ] && kind=ubsan sanitizers="$without_asan" seed="$seeds/xls"
  # shellcheck disable=SC2086
  "$cxx" -std=c++20 -O1 -g -fPIC $sanitizers -fno-omit-frame-pointer -I"$root" $flags \
    "$root/tests/fuzz/$target.cpp" "$build/$kind"/*.o -o "$build/$target" $libs
  mkdir -p "$build/corpus-$target"
  if [ "$target" = fuzz_workbook_reader ]; then
    VTS_SEED_DIR="$seed" "$build/$target" -runs=0 "$seed" >/dev/null 2>&1 || true
    # the files on which FreeXL reads outside its buffers or loops stay among the seeds
    cp "$root"/tests/fuzz/workbook-cases/*.xls "$seed"/
  fi
  echo "== $target"
  (cd "$build" && timeout $((seconds * 3 + 120)) "$build/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/$target-" \
    "$build/corpus-$target" "$seed") || status=1
done
exit $status
