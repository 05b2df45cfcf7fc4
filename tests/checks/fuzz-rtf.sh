#!/usr/bin/env bash
# A short libFuzzer run of the RTF reader: a clang build of its own (reader,
# writer, model and the fuzz target, with address sanitizer) under
# $VTS_BUILD_DIR/fuzz-rtf. Fails on a crash, a hang or a build error.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}/fuzz-rtf"
seconds="${VTS_FUZZ_SECONDS:-60}"
mkdir -p "$build/corpus"

cxx=clang++-14
moc=/usr/lib/qt6/libexec/moc
[ -x "$moc" ] || moc="$(command -v moc-qt6 || command -v moc)"
qt_cflags="$(pkg-config --cflags Qt6Gui)"
qt_libs="$(pkg-config --libs Qt6Gui)"

"$moc" -I"$root" "$root/platform/rtf/RichTextModel.h" -o "$build/moc_RichTextModel.cpp"
sources=(
  "$root"/platform/rtf/*.cpp
  "$root/platform/VB.cpp"
  "$root/platform/VLError.cpp"
  "$build/moc_RichTextModel.cpp"
  "$root/tests/fuzz/fuzz_rtf_reader.cpp"
)
# shellcheck disable=SC2086
"$cxx" -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address -fno-omit-frame-pointer \
  -DQT_NO_KEYWORDS_FOR_SIGNALS_IN_HEADERS -I"$root" $qt_cflags \
  "${sources[@]}" -o "$build/fuzz_rtf_reader" $qt_libs

seeds="$root/../shared/testdata/rtf"
seed_args=()
[ -d "$seeds" ] && seed_args+=("$seeds")

# Qt keeps caches across inputs, which leak detection would take for leaks.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
cd "$build"
timeout $((seconds * 3 + 120)) "$build/fuzz_rtf_reader" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=200000 \
  -dict="$root/tests/fuzz/rtf.dict" -print_final_stats=1 -artifact_prefix="$build/" \
  "$build/corpus" "${seed_args[@]}"
