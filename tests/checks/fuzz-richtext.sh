#!/usr/bin/env bash
# Short libFuzzer runs of the rich-text converters: rich text to HTML, and HTML
# to RTF with the box's reader reading the result. A clang build of their own
# (with address and undefined-behaviour sanitizers) under
# $VTS_BUILD_DIR/fuzz-richtext. Fails on a crash, a hang or a build error.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}/fuzz-richtext"
seconds="${VTS_FUZZ_SECONDS:-30}"
mkdir -p "$build/corpus-rtf2html" "$build/corpus-html2rtf" "$build/seeds-html"

cxx=clang++-14
moc=/usr/lib/qt6/libexec/moc
[ -x "$moc" ] || moc="$(command -v moc-qt6 || command -v moc)"
. "$root/tests/checks/lib/qt-private-flags.sh"
qt_cflags="$(pkg-config --cflags Qt6Gui) $qt_private_cflags"
qt_libs="$(pkg-config --libs Qt6Gui)"
flags=(-std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer
       -DQT_NO_KEYWORDS_FOR_SIGNALS_IN_HEADERS -I"$root")

"$moc" -I"$root" "$root/platform/rtf/RichTextModel.h" -o "$build/moc_RichTextModel.cpp"
# shellcheck disable=SC2086
"$cxx" "${flags[@]}" $qt_cflags \
  "$root/common/modRTF2HTML.cpp" "$root/platform/VB.cpp" "$root/platform/VLError.cpp" \
  "$root/tests/fuzz/fuzz_rtf2html.cpp" -o "$build/fuzz_rtf2html" $qt_libs
# shellcheck disable=SC2086
"$cxx" "${flags[@]}" $qt_cflags \
  "$root/common/clsHTML2RTF.cpp" "$root/common/modRTF.cpp" "$root"/platform/rtf/*.cpp "$root/platform/FileWriting.cpp" \
  "$root/platform/VB.cpp" "$root/platform/VLError.cpp" "$build/moc_RichTextModel.cpp" \
  "$root/tests/fuzz/fuzz_html2rtf.cpp" -o "$build/fuzz_html2rtf" $qt_libs

rtf_seeds="$root/../shared/testdata/rtf"
seed_args=()
[ -d "$rtf_seeds" ] && seed_args+=("$rtf_seeds")
printf '%s' '<b>bold</b> text <font face="Arial" size=5 color="#FF0000">red</font><br>&#1488;&#12354; &amp; {x}' \
  > "$build/seeds-html/fonts.html"
printf '%s' '<table border=1><tr><td>a</td><td><i>b</i></td></tr></table><a href="http://x.example/">link</a>' \
  > "$build/seeds-html/table.html"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/checks/sanitize.supp"
cd "$build"
run() {
  local target="$1" dict="$2"; shift 2
  timeout $((seconds * 3 + 120)) "$build/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=200000 \
    -dict="$dict" -print_final_stats=1 -artifact_prefix="$build/$target-" "$@"
}
run fuzz_rtf2html "$root/tests/fuzz/rtf.dict" "$build/corpus-rtf2html" "${seed_args[@]}"
run fuzz_html2rtf "$root/tests/fuzz/html.dict" "$build/corpus-html2rtf" "$build/seeds-html"
