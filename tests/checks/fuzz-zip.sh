#!/usr/bin/env bash
# A short libFuzzer run of the ZIP reader (about 45 s), in a clang build of its
# own (address and undefined-behaviour sanitizers) under $VTS_BUILD_DIR. Fails
# on a crash, an overrun, undefined behaviour or a file written
# outside the extraction folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}/fuzz-zip"
seconds="${FUZZ_ZIP_SECONDS:-45}"

if ! command -v clang++-14 >/dev/null; then
  echo "fuzz-zip: clang++-14 is missing (scripts/install-deps installs it)"
  exit 1
fi

cmake -S "$root/tests/fuzz/zip" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j 4 >/dev/null

# Seeds: archives of Info-ZIP (stored, deflated, streamed with a data descriptor),
# one of Python's zipfile with awkward names, and one of the suite's own layout.
seeds="$build/seeds"
corpus="$build/corpus"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$build/artifacts"
src="$(mktemp -d)"
trap 'rm -rf "$src"' EXIT
mkdir -p "$src/sub/deep"
printf 'hello hello hello hello\n' > "$src/a.txt"
printf 'x' > "$src/sub/deep/b.txt"
: > "$src/sub/empty.txt"
(cd "$src" && zip -qr "$seeds/deflated.zip" . && zip -qr0 "$seeds/stored.zip" . && zip -q - a.txt > "$seeds/streamed.zip")
python3 - "$seeds/names.zip" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    for n in ['../up.txt', '/abs.txt', 'C:/drive.txt', 'caf\u00e9/x.txt', 'ok/file.txt', 'dir/']:
        z.writestr(zipfile.ZipInfo(n), b'' if n.endswith('/') else b'data ' * 8)
    z.comment = b'comment'
PY

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/checks/sanitize.supp"
set +e
(cd "$build" && ./fuzz_zip_reader -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
   -print_final_stats=1 -artifact_prefix="$build/artifacts/" "$corpus" "$seeds" > "$build/fuzz.log" 2>&1)
status=$?
set -e
tail -n 15 "$build/fuzz.log"
if [ $status -ne 0 ]; then
  echo "fuzz-zip: the reader failed (status $status); inputs in $build/artifacts"
  exit 1
fi
echo "fuzz-zip: no crash in ${seconds} s"
