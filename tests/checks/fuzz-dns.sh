#!/usr/bin/env bash
# A short libFuzzer run of the DNS reply reader of the MX lookup: a clang build of
# its own (reader, runtime helpers and the fuzz target, with address and
# undefined-behaviour sanitizers)
# under $VTS_BUILD_DIR/fuzz-dns. Fails on a crash, a hang or a build error.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}/fuzz-dns"
seconds="${VTS_FUZZ_DNS_SECONDS:-30}"
mkdir -p "$build/corpus"

cxx=clang++-14
qt_cflags="$(pkg-config --cflags Qt6Core)"
qt_libs="$(pkg-config --libs Qt6Core)"

sources=(
  "$root/common/mail/MXReply.cpp"
  "$root/platform/VB.cpp"
  "$root/platform/VLError.cpp"
  "$root/tests/fuzz/fuzz_mx_reply.cpp"
)
# shellcheck disable=SC2086
"$cxx" -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer \
  -DQT_NO_KEYWORDS_FOR_SIGNALS_IN_HEADERS -I"$root" $qt_cflags \
  "${sources[@]}" -o "$build/fuzz_mx_reply" $qt_libs

# Seeds: a reply with two compressed MX records, a CNAME, and a pointer loop.
python3 - "$build/corpus" <<'PY'
import struct, sys, os
d = sys.argv[1]
q = b"\x42\x42\x81\x80" + struct.pack(">HHHH", 1, 3, 0, 0) + b"\x07example\x04test\x00\x00\x0f\x00\x01"
def rr(owner, typ, rdata):
    return owner + struct.pack(">HHIH", typ, 1, 3600, len(rdata)) + rdata
seed = q + rr(b"\xc0\x0c", 5, b"\x04real\xc0\x0c") + rr(b"\xc0\x0c", 15, b"\x00\x0a\x02mx\xc0\x0c") \
         + rr(b"\xc0\x0c", 15, b"\x00\x05\xc0\x3a")
open(os.path.join(d, "seed-mx"), "wb").write(seed)
PY

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/checks/sanitize.supp"
cd "$build"
timeout $((seconds * 3 + 120)) "$build/fuzz_mx_reply" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=2048 \
  -print_final_stats=1 -artifact_prefix="$build/" "$build/corpus"
