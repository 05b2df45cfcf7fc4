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
mkdir -p "$build"
. "$root/tests/checks/lib/fuzz-build.sh"

# The library once, as objects the three targets link.
fuzz_objects

seeds="$root/../shared/testdata/rtf"
[ -n "${VTS_TESTDATA_DIR:-}" ] && seeds="$VTS_TESTDATA_DIR/rtf"
seed_args=()
[ -d "$seeds" ] && seed_args+=("$seeds")
# inputs that once changed in a round trip stay among the seeds
seed_args+=("$root/tests/fuzz/roundtrip-cases")

status=0
for target in fuzz_rtf_reader fuzz_rtf_roundtrip fuzz_rtf_plaintext; do
  fuzz_link "$target"
  fuzz_run "$target" 200000 "$root/tests/fuzz/rtf.dict" "${seed_args[@]}" || status=1
done
exit $status
