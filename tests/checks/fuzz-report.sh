#!/usr/bin/env bash
# A short libFuzzer run of the report template reader, the formulas, the
# layout and the exporters but PDF, in a clang build of their own under $VTS_BUILD_DIR/fuzz-report with
# address and undefined-behaviour sanitizers.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${VTS_BUILD_DIR:-$root/build}/fuzz-report"
mkdir -p "$build"
qt_modules="Qt6Gui Qt6Xml"
. "$root/tests/checks/lib/fuzz-build.sh"

fuzz_objects "$root/platform/report/ReportTemplate.cpp" "$root/platform/report/ReportFormula.cpp" \
  "$root/platform/report/ReportLayout.cpp" "$root/platform/report/ReportError.cpp" "$root/platform/report/ReportExport.cpp" \
  "$root/platform/report/ReportPainter.cpp" "$root/platform/db/XlsWriter.cpp" "$root/platform/db/CsvText.cpp"
fuzz_link fuzz_report_template
fuzz_run fuzz_report_template 20000 "$root/tests/fuzz/report.dict" "$root/tests/fuzz/report-seeds"
