#!/usr/bin/env bash
# Short libFuzzer runs of the RTF reader, in a clang build of their own (reader,
# writer, model and the fuzz targets, with address and undefined-behaviour
# sanitizers) under $VTS_BUILD_DIR/fuzz-rtf: fuzz_rtf_reader walks the model's
# members without a crash or a hang; fuzz_rtf_roundtrip reads, writes and reads
# again and fails when the text or a character format changed;
# fuzz_rtf_plaintext fails when the text read without a document differs from
# the model's.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}/fuzz-rtf"
seconds="${VTS_FUZZ_SECONDS:-45}"
mkdir -p "$build"

cxx=clang++-14
moc=/usr/lib/qt6/libexec/moc
[ -x "$moc" ] || moc="$(command -v moc-qt6 || command -v moc)"
. "$root/tests/checks/lib/qt-private-flags.sh"
qt_cflags="$(pkg-config --cflags Qt6Gui) $qt_private_cflags"
qt_libs="$(pkg-config --libs Qt6Gui)"
sanitizers="-fsanitize=fuzzer,address,undefined"

"$moc" -I"$root" "$root/platform/rtf/RichTextModel.h" -o "$build/moc_RichTextModel.cpp"
sources=(
  "$root"/platform/rtf/*.cpp
  "$root/platform/VB.cpp"
  "$root/platform/VLError.cpp"
  "$root/platform/FileWriting.cpp"
  "$build/moc_RichTextModel.cpp"
)
# The library once, as objects both targets link.
objects=()
for src in "${sources[@]}"; do
  obj="$build/$(basename "$src" .cpp).o"
  # shellcheck disable=SC2086
  "$cxx" -std=c++20 -O1 -g -fPIC $sanitizers -fno-omit-frame-pointer \
    -DQT_NO_KEYWORDS_FOR_SIGNALS_IN_HEADERS -I"$root" $qt_cflags -c "$src" -o "$obj" &
  objects+=("$obj")
done
wait

seeds="$root/../shared/testdata/rtf"
[ -n "${VTS_TESTDATA_DIR:-}" ] && seeds="$VTS_TESTDATA_DIR/rtf"
seed_args=()
[ -d "$seeds" ] && seed_args+=("$seeds")
# inputs that once changed in a round trip stay among the seeds
seed_args+=("$root/tests/fuzz/roundtrip-cases")

# Qt keeps caches across inputs, which leak detection would take for leaks.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/checks/sanitize.supp"
status=0
for target in fuzz_rtf_reader fuzz_rtf_roundtrip fuzz_rtf_plaintext; do
  # shellcheck disable=SC2086
  "$cxx" -std=c++20 -O1 -g -fPIC $sanitizers -fno-omit-frame-pointer \
    -DQT_NO_KEYWORDS_FOR_SIGNALS_IN_HEADERS -I"$root" $qt_cflags \
    "$root/tests/fuzz/$target.cpp" "${objects[@]}" -o "$build/$target" $qt_libs
  mkdir -p "$build/corpus-$target"
  echo "== $target"
  (cd "$build" && timeout $((seconds * 3 + 120)) "$build/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=200000 \
    -dict="$root/tests/fuzz/rtf.dict" -print_final_stats=1 -artifact_prefix="$build/$target-" \
    "$build/corpus-$target" "${seed_args[@]}") || status=1
done
exit $status
