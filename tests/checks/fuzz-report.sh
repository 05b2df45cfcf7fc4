#!/usr/bin/env bash
# A short libFuzzer run of the report template reader, the formulas, the
# layout and the exporters but PDF, in a clang build of their own under $VTS_BUILD_DIR/fuzz-report with
# address and undefined-behaviour sanitizers.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}/fuzz-report"
seconds="${VTS_FUZZ_SECONDS:-45}"
mkdir -p "$build"

cxx=clang++-14
. "$root/tests/checks/lib/qt-private-flags.sh"
qt_cflags="$(pkg-config --cflags Qt6Gui Qt6Xml) $qt_private_cflags"
qt_libs="$(pkg-config --libs Qt6Gui Qt6Xml)"
moc=/usr/lib/qt6/libexec/moc
[ -x "$moc" ] || moc="$(command -v moc-qt6 || command -v moc)"
"$moc" -I"$root" "$root/platform/rtf/RichTextModel.h" -o "$build/moc_RichTextModel.cpp"
sanitizers="-fsanitize=fuzzer,address,undefined"
sources=(
  "$root/platform/report/ReportTemplate.cpp"
  "$root/platform/report/ReportFormula.cpp"
  "$root/platform/report/ReportLayout.cpp"
  "$root/platform/report/ReportError.cpp"
  "$root/platform/report/ReportExport.cpp"
  "$root/platform/report/ReportPainter.cpp"
  "$root/platform/db/XlsWriter.cpp"
  "$root/platform/db/CsvText.cpp"
  "$root"/platform/rtf/*.cpp
  "$root/platform/VB.cpp"
  "$root/platform/VLError.cpp"
  "$root/platform/FileWriting.cpp"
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
target=fuzz_report_template
# shellcheck disable=SC2086
"$cxx" -std=c++20 -O1 -g -fPIC $sanitizers -fno-omit-frame-pointer \
  -DQT_NO_KEYWORDS_FOR_SIGNALS_IN_HEADERS -I"$root" $qt_cflags \
  "$root/tests/fuzz/$target.cpp" "${objects[@]}" -o "$build/$target" $qt_libs
mkdir -p "$build/corpus"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/checks/sanitize.supp"
echo "== $target"
cd "$build"
timeout $((seconds * 3 + 120)) "$build/$target" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=20000 \
  -dict="$root/tests/fuzz/report.dict" -print_final_stats=1 -artifact_prefix="$build/$target-" \
  "$build/corpus" "$root/tests/fuzz/report-seeds"
