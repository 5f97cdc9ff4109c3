#!/usr/bin/env python3
"""The yardstick for datafile_bench: reads the same data file with pandas.read_csv.

Usage: datafile_pandas.py [file]  (default: the file datafile_bench leaves in the temp folder)
"""
import os
import sys
import tempfile
import time

import pandas


def header_lines(path):
    count = 0
    with open(path, "rb") as f:
        for line in f:
            if not line.startswith(b"#"):
                break
            count += 1
    return count


def read(path, skip):
    options = dict(sep="\t", skiprows=skip, header=None, na_values=["____"], encoding="cp1252", parse_dates=[1])
    try:
        return pandas.read_csv(path, date_format="%Y-%m-%d %H:%M:%S", **options)
    except TypeError:  # pandas before 2.0
        return pandas.read_csv(path, infer_datetime_format=True, **options)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(tempfile.gettempdir(), "velmora_datafile_bench.dat")
    skip = header_lines(path)
    best = None
    for _ in range(3):
        start = time.perf_counter()
        frame = read(path, skip)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    rows = len(frame)
    print(f"pandas.read_csv: {rows} rows in {best:.3f} s, {rows / best:,.0f} rows/s")


if __name__ == "__main__":
    main()
