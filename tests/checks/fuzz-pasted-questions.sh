#!/usr/bin/env bash
# A short libFuzzer run of the question import's pasted-text reader on random rich
# text, in a clang build of its own (the rich-text library and the reader, with
# address and undefined-behaviour sanitizers) under $VTS_BUILD_DIR/fuzz-pasted:
# no crash, no hang, and what reads keeps the reader's promises.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}/fuzz-pasted"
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
  "$root/MainMenu/RtfQuestionImport.cpp"
  "$build/moc_RichTextModel.cpp"
)
objects=()
for src in "${sources[@]}"; do
  obj="$build/$(basename "$src" .cpp).o"
  # shellcheck disable=SC2086
  "$cxx" -std=c++20 -O1 -g -fPIC $sanitizers -fno-omit-frame-pointer \
    -DQT_NO_KEYWORDS_FOR_SIGNALS_IN_HEADERS -I"$root" $qt_cflags -c "$src" -o "$obj" &
  objects+=("$obj")
done
wait

target=fuzz_pasted_questions
# shellcheck disable=SC2086
"$cxx" -std=c++20 -O1 -g -fPIC $sanitizers -fno-omit-frame-pointer \
  -DQT_NO_KEYWORDS_FOR_SIGNALS_IN_HEADERS -I"$root" $qt_cflags \
  "$root/tests/fuzz/$target.cpp" "${objects[@]}" -o "$build/$target" $qt_libs
mkdir -p "$build/corpus"

# Qt keeps caches across inputs, which leak detection would take for leaks.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/checks/sanitize.supp"
cd "$build"
timeout $((seconds * 3 + 120)) "$build/$target" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=20000 \
  -dict="$root/tests/fuzz/pasted-questions.dict" -print_final_stats=1 -artifact_prefix="$build/$target-" \
  "$build/corpus" "$root/tests/fuzz/pasted-questions"
