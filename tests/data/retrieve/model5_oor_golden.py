#!/usr/bin/env python3
"""Goldens of a QBX CTD (model 5, firmware 8) retrieval whose memory holds conductivity counts
outside the calibration range its register image keeps, worked out from the record layout, the
range loaders, the out-of-range tests and the conductivity and salinity formulas, apart from the
program. Run it to rewrite model5_oor/expected.txt.

Register image: temperature set T = -5 + 0.01 n degC, pressure set P = 0.001 n bar, no
temperature correction of pressure, conductivity set C = 0.02 x mS/cm (six constants, one
correction set: firmware 8), correction set A: element 0 = 2500 (the reference temperature
T(2500) = 20 degC), no correction coefficients, so the corrected count is the raw count. Ranges (packed bins): temperature 200..3900, pressure
100..4000, conductivity 120..3980, all valid, so every range comes from the register image and
the retrieval tests with limit set 2 ("RID values"). Both correction modes count only.

The conductivity count x = n + 0 (20 - T) is tested as round(x) (halves to even); a count
outside 120..3980 is converted from that rounded count, one inside from x itself. The
conductivity is tested against 0..70 mS/cm, the salinity (PSS-78 at P dbar = 10 * bar, T) against
0..50 psu with a fresh state. Output lines:
  DAD  the memory bytes;
  DAT  measurement, T, depth (sea water, m: bar * 10.197162129779283 / 1.026, the retrieval's
       unit), salinity, conductivity (full precision);
  OOR  measurement, type, value, code name (DV lines: the tested count).
"""
import os
import sys
from decimal import Decimal, ROUND_HALF_EVEN, getcontext

getcontext().prec = 40
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "conversion"))
from ctd_golden import pss78  # noqa: E402  (PSS-78 from UNESCO 1983, written apart from the program)

D = Decimal
SEAWATER_C = D("42.914")
REF_T = D(-5) + D("0.01") * 2500
SET_A = D(0)
COND_MIN, COND_MAX = 120, 3980
UV_COND = (0, 70)
UV_SAL = (0, 50)

# Frames: (T1, P1, T2, P2, C1, C2); measurement 1 of a frame is (T1, P1, C1), 2 is (T2, P2, C2).
FRAMES = [(1500, 1000, 1510, 1100, 63, 2000), (1600, 2000, 1620, 2100, 4022, 53)]


def nibble_record(low, high):
    return [low & 255, high & 255, (low >> 8) | ((high >> 8) << 4)]


def frame_bytes(t1, p1, t2, p2, c1, c2):
    return nibble_record(t1, p1) + nibble_record(t2, p2) + [c2 & 255, c1 & 255, (c1 >> 8) | ((c2 >> 8) << 4)]


def code(value, low, high):
    return "min  " if value < low else "max  " if value > high else None


def main():
    out = []
    memory = []
    n = 0
    for t1, p1, t2, p2, c1, c2 in FRAMES:
        memory += frame_bytes(t1, p1, t2, p2, c1, c2)
        for t_count, p_count, c_count in ((t1, p1, c1), (t2, p2, c2)):
            n += 1
            t = D(-5) + D("0.01") * t_count
            bar = D("0.001") * p_count
            x = D(c_count) + SET_A * (REF_T - t)
            tested = int(x.quantize(D(1), rounding=ROUND_HALF_EVEN))
            dv = code(tested, COND_MIN, COND_MAX)
            if dv:
                x = D(tested)
            coe = max(D("0.02") * x, D(0))
            uv = code(coe, *UV_COND)
            se = pss78(bar * 10, t, coe / SEAWATER_C)
            sal = code(se, *UV_SAL)
            depth = bar * D("10.197162129779283") * D("0.9746588693957114")
            out.append("DAT\t%d\t%s\t%s\t%s\t%s" % (n, t, format(depth, ".9f"), format(se, ".9f"), format(coe, ".9f")))
            if dv:
                out.append("OOR\t%d\tConduc\t%d\tDV-%s" % (n, tested, dv))
            if uv:
                out.append("OOR\t%d\tConduc\t%s\tUV-%s" % (n, format(coe, ".9f"), uv))
            if sal:
                out.append("OOR\t%d\tSalinty\t%s\tUV-%s" % (n, format(se, ".9f"), sal))
    out.insert(0, "DAD\t" + " ".join(str(b) for b in memory))
    with open(os.path.join(HERE, "model5_oor", "expected.txt"), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
