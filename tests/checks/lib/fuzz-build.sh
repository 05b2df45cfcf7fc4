# Sourced by the fuzz checks that build the rich-text library with clang and the
# address, undefined-behaviour and fuzzer sanitizers. Needs $root and $build; extra
# pkg-config modules in $qt_modules (default Qt6Gui).
#   fuzz_objects <source...>   compiles the rich-text library and the sources given,
#                              in parallel, into $build; their objects in $objects
#   fuzz_link <target>         links tests/fuzz/<target>.cpp with $objects
#   fuzz_run <target> <max length> <dictionary> <seed folder...>
#                              a run of $VTS_FUZZ_SECONDS (45) seconds
cxx=clang++-14
moc=/usr/lib/qt6/libexec/moc
[ -x "$moc" ] || moc="$(command -v moc-qt6 || command -v moc)"
. "$root/tests/checks/lib/qt-private-flags.sh"
qt_cflags="$(pkg-config --cflags ${qt_modules:-Qt6Gui}) $qt_private_cflags"
qt_libs="$(pkg-config --libs ${qt_modules:-Qt6Gui})"
sanitizers="-fsanitize=fuzzer,address,undefined"
fuzz_seconds="${VTS_FUZZ_SECONDS:-45}"

fuzz_cxx() {
  # shellcheck disable=SC2086
  "$cxx" -std=c++20 -O1 -g -fPIC $sanitizers -fno-omit-frame-pointer \
    -DQT_NO_KEYWORDS_FOR_SIGNALS_IN_HEADERS -I"$root" $qt_cflags "$@"
}

fuzz_objects() {
  "$moc" -I"$root" "$root/platform/rtf/RichTextModel.h" -o "$build/moc_RichTextModel.cpp"
  local sources=("$@" "$root"/platform/rtf/*.cpp "$root/platform/VB.cpp" "$root/platform/VLError.cpp"
                 "$root/platform/FileWriting.cpp" "$build/moc_RichTextModel.cpp")
  objects=()
  local src obj
  for src in "${sources[@]}"; do
    obj="$build/$(basename "$src" .cpp).o"
    fuzz_cxx -c "$src" -o "$obj" &
    objects+=("$obj")
  done
  wait
}

fuzz_link() {
  # shellcheck disable=SC2086
  fuzz_cxx "$root/tests/fuzz/$1.cpp" "${objects[@]}" -o "$build/$1" $qt_libs
}

# Qt keeps caches across inputs, which leak detection would take for leaks.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/checks/sanitize.supp"

fuzz_run() {
  local target="$1" max_len="$2" dict="$3"
  shift 3
  mkdir -p "$build/corpus-$target"
  echo "== $target"
  (cd "$build" && timeout $((fuzz_seconds * 3 + 120)) "$build/$target" \
    -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=4096 -max_len="$max_len" \
    -dict="$dict" -print_final_stats=1 -artifact_prefix="$build/$target-" \
    "$build/corpus-$target" "$@")
}
