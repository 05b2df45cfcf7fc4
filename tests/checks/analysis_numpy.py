#!/usr/bin/env python3
"""Item and answer statistics of one test, read by plain SQL and computed with
numpy and scipy, printed as JSON for the analysis check to compare.

usage: analysis_numpy.py sqlite FILE TEST
       analysis_numpy.py postgresql HOST PORT USER PASSWORD DBNAME TEST
"""
import json
import sys

import numpy as np
from scipy import stats


def connect(argv):
    if argv[1] == "sqlite":
        import sqlite3
        return sqlite3.connect(argv[2]), int(argv[3])
    import psycopg2
    return psycopg2.connect(host=argv[2], port=int(argv[3]), user=argv[4], password=argv[5], dbname=argv[6]), int(argv[7])


def item_stats(cur, test):
    out = []
    cur.execute("select section_id from sections where tst_id = %d order by section_id" % test)
    for (section,) in cur.fetchall():
        cur.execute("select q_number from vl_questions where tst_id = %d and section_id = %d order by q_number" % (test, section))
        numbers = [r[0] for r in cur.fetchall()]
        cur.execute("select d.su_id, d.de_id, d.de_percent from detail d join summary s on s.su_id = d.su_id "
                    "where s.tst_id = %d and d.section_id = %d" % (test, section))
        rows = cur.fetchall()
        attempts = sorted({r[0] for r in rows})
        if not attempts:
            continue
        a_index = {a: i for i, a in enumerate(attempts)}
        q_index = {q: i for i, q in enumerate(numbers)}
        x = np.zeros((len(attempts), len(numbers)))
        for su, de, pct in rows:
            if de in q_index:
                x[a_index[su], q_index[de]] = 1.0 if (pct or 0) >= 1 else 0.0
        rest = x.sum(axis=1)[:, None] - x
        for k, q in enumerate(numbers):
            col, r = x[:, k], 0.0
            if col.std() > 0 and rest[:, k].std() > 0:
                r = float(stats.pointbiserialr(col, rest[:, k]).statistic)
            out.append({"section": section, "q": q, "r": r, "p": float(col.mean())})
    return out


def answer_counts(cur, test):
    cur.execute("select d.de_id, d.section_id, d.de_answerrtf, d.de_answer_order, d.de_score, q.q_type, q.q_random, q.q_correct "
                "from detail d join summary s on s.su_id = d.su_id "
                "left join vl_questions q on q.q_number = d.de_id and q.section_id = d.section_id and q.tst_id = s.tst_id "
                "where s.tst_id = %d" % test)
    counts = {}
    for de, section, answer, order, score, qtype, random, key in cur.fetchall():
        c = counts.setdefault("%d/%d" % (section, de), np.zeros(14, dtype=np.int64))  # correct wrong skipped other pos1..10
        if qtype is None:
            continue
        empty = answer is None or answer == ""
        right = score is not None and score != 0
        if qtype in ("Multiple Choice", "True / False"):
            pos = -1
            if empty:
                c[2] += 1
            else:
                pos = int(answer) if answer.strip().lstrip("-").isdigit() else -1
                if random:
                    pos = int(order[pos])
            if (key not in (None, "") and float(key) == pos) or right:
                c[0] += 1
            elif 0 <= pos <= 9:
                c[4 + pos] += 1
        elif qtype == "CheckBoxes":
            if empty:
                c[2] += 1
                compared = "-1"
            elif random:
                built = ["0"] * 10
                for d, digit in enumerate(order[:10]):
                    if d < len(answer):
                        built[int(digit)] = answer[d]
                compared = "".join(built)
            else:
                compared = answer
            if (key is not None and key == compared) or right:
                c[0] += 1
            elif compared != "-1":
                k = key or ""
                for i in range(10):
                    if (compared[i:i + 1]) != (k[i:i + 1]):
                        c[4 + i] += 1
        else:
            if empty:
                c[2] += 1
            elif right:
                c[0] += 1
            elif qtype != "Essay":
                c[1] += 1
            else:
                c[3] += 1
    for c in counts.values():
        c[1] += c[4:].sum()
    return {k: [int(v) for v in c] for k, c in counts.items()}


def main():
    conn, test = connect(sys.argv)
    cur = conn.cursor()
    print(json.dumps({"items": item_stats(cur, test), "answers": answer_counts(cur, test)}))


if __name__ == "__main__":
    main()
