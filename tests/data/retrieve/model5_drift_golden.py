#!/usr/bin/env python3
"""Goldens of a QBX CTD (model 5, firmware 8) retrieved and then converted again by File >
Reconvert Data with a pressure drift of 1000 mbar a day, negative slope, worked out apart from the
program. Run it to rewrite model5_drift/expected.txt.

Register image: temperature T = -5 + 0.01 n degC, pressure P = 0.001 n bar (no temperature
correction of pressure), conductivity C = 0.02 x mS/cm, correction set A element 0 = 2500 without
coefficients; ranges (packed bins) temperature 200..3900, pressure 100..4000, conductivity
120..3980, every count inside them. Interval slot 1: 12 hours (old layout: hours in the slot's
second register), 100 measurements; every step of the sequence slot 1.

The drift grows with the converted time: measurement n is (n - 1) * 43200 s after the first, so
its pressure is P + (n - 1) * 43200 * (-1 bar / 86400 s) = P - 0.5 (n - 1) bar. The depth is the
retrieval's sea-water depth, m: bar * 10.197162129779283 / 1.026.
Output lines:
  DAD  the memory bytes;
  DAT  measurement, T, depth after the drift.
"""
import os
from decimal import Decimal, getcontext

getcontext().prec = 40
HERE = os.path.dirname(os.path.abspath(__file__))
D = Decimal

INTERVAL_S = 12 * 3600
DRIFT_BAR_PER_S = D(-1000) / D(1000) / D(86400)
# Frames: (T1, P1, T2, P2, C1, C2); measurement 1 of a frame is (T1, P1, C1), 2 is (T2, P2, C2).
FRAMES = [(1500, 1000, 1510, 1100, 2000, 2010), (1600, 2000, 1620, 2100, 2200, 2250)]


def nibble_record(low, high):
    return [low & 255, high & 255, (low >> 8) | ((high >> 8) << 4)]


def frame_bytes(t1, p1, t2, p2, c1, c2):
    return nibble_record(t1, p1) + nibble_record(t2, p2) + [c2 & 255, c1 & 255, (c1 >> 8) | ((c2 >> 8) << 4)]


def main():
    out, memory, n = [], [], 0
    for frame in FRAMES:
        t1, p1, t2, p2, c1, c2 = frame
        memory += frame_bytes(*frame)
        for t_count, p_count in ((t1, p1), (t2, p2)):
            n += 1
            t = D(-5) + D("0.01") * t_count
            bar = D("0.001") * p_count + (n - 1) * INTERVAL_S * DRIFT_BAR_PER_S
            depth = bar * D("10.197162129779283") / D("1.026")
            out.append("DAT\t%d\t%s\t%s" % (n, t, format(depth, ".9f")))
    out.insert(0, "DAD\t" + " ".join(str(b) for b in memory))
    with open(os.path.join(HERE, "model5_drift", "expected.txt"), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
