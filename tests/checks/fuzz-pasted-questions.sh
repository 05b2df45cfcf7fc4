#!/usr/bin/env bash
# A short libFuzzer run of the question import's pasted-text reader on random rich
# text, in a clang build of its own (the rich-text library and the reader, with
# address and undefined-behaviour sanitizers) under $VTS_BUILD_DIR/fuzz-pasted:
# no crash, no hang, and what reads keeps the reader's promises.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}/fuzz-pasted"
mkdir -p "$build"
. "$root/tests/checks/lib/fuzz-build.sh"

fuzz_objects "$root/MainMenu/RtfQuestionImport.cpp"
fuzz_link fuzz_pasted_questions
fuzz_run fuzz_pasted_questions 20000 "$root/tests/fuzz/pasted-questions.dict" "$root/tests/fuzz/pasted-questions"
