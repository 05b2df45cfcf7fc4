#!/usr/bin/env python3
"""Times the item and answer statistics of bench_analysis' test computed with
numpy and scipy on the same rows read by plain SQL (the independent figures of
tests/checks/analysis_numpy.py).

usage: VTS_BENCH_KEEP=1 build/benchmarks/bench_analysis   (prints the database and test)
       analysis_numpy.py DATABASE TEST
       analysis_numpy.py pg HOST PORT USER PASSWORD DBNAME TEST   (VTS_BENCH_ENGINE=pg)
"""
import os
import sqlite3
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "checks"))
import analysis_numpy  # noqa: E402


def main():
    if sys.argv[1] == "pg":
        conn, test = analysis_numpy.connect(sys.argv)
    else:
        conn, test = sqlite3.connect(sys.argv[1]), int(sys.argv[2])
    cur = conn.cursor()
    for name, run in (("item statistics", analysis_numpy.item_stats), ("answer counts", analysis_numpy.answer_counts)):
        start = time.perf_counter()
        out = run(cur, test)
        print("%-16s %8.1f ms  (%d results)" % (name, (time.perf_counter() - start) * 1000.0, len(out)))


if __name__ == "__main__":
    main()
