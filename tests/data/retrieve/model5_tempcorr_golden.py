#!/usr/bin/env python3
"""Goldens of a QBX CTD (model 5, firmware 9) retrieval whose conductivity cell has a temperature
correction, worked out from the record layout, the range loaders, the out-of-range tests, the
conductivity correction and the salinity formula, apart from the program. Run it to rewrite
model5_tempcorr/expected.txt.

Register image: temperature set T = -5 + 0.01 n degC, pressure set P = 0.001 n bar, no
temperature correction of pressure; conductivity set C = 0.023 x mS/cm, twelve constants at 530
(firmware above 8: polynomial of degree 11). Correction set A (at 380): element 0 = 2500, so the
reference temperature is T(2500) = 20 degC, a1 = 10 counts per degC; set B (at 460): b1 = 4. The
count ranges of the two correction sets: 100..1500 (the low-ohm range's upper count 1500) and
2500..4000 (the high-ohm range's lower count 2500). Ranges: temperature 200..3900, pressure
100..4000, conductivity 300..3000, all valid: the retrieval tests with limit set 2 and corrects
nothing (both modes count only). The engineering limits are a new recorder's: conductivity
4..70 mS/cm, salinity 2..50.

A frame holds two measurements (T1, P1, C1) and (T2, P2, C2). Set A is evaluated at the
measurement's own temperature, set B at the frame's first temperature (both T1 in the first
measurement):
  cA = n + a1 (20 - Ta),  cB = n + b1 (20 - Tb),  q = (cB - cA) / (2500 - 1500),
  x = cA + q (n - 1500), limited to 0..65535.
The corrected count is tested as round(x) (halves to even) against 300..3000; a flagged count is
converted from that rounded count, one in range from x itself. The DV line names round(x). The
salinity (PSS-78) takes Ta, P dbar = 10 * bar and C / 42.914. The .BCD line holds round(x) and
round(x - n). Output lines:
  DAD  the memory bytes;
  DAT  measurement, T, depth (sea water, m), salinity, conductivity (full precision);
  BCD  measurement, corrected count, its difference to the raw count;
  OOR  measurement, type, value, code name (DV and UV lines of the conductivity and salinity);
  UV1  measurement, salinity, conductivity of a reconversion whose engineering values are
       corrected with the last good value (mode 1); every conductivity here lies in range, and a
       salinity out of range is tested against a fresh state every sample, so it becomes 0.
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
A1, B1 = D(10), D(4)
LOW_OHM_HIGH, HIGH_OHM_LOW = 1500, 2500
COND_MIN, COND_MAX = 300, 3000
COND_SLOPE = D("0.023")
# The recorder INI's engineering limits of a new recorder.
UV_COND = (4, 70)
UV_SAL = (2, 50)

# Frames: (T1, P1, T2, P2, C1, C2). Frame 1: C1 in range raw but below it once corrected; C2 above
# the range raw and still above once corrected, with a fraction. Frame 2: C1 in range; C2 below
# the range raw but inside once corrected. Frame 3: a salinity of 35, then a cold sample whose
# conductivity (62.58 mS/cm) is in range while its salinity (71.2) is not.
FRAMES = [(3037, 1000, 2500, 1100, 357, 3058), (2166, 2000, 1811, 2100, 1500, 200), (2000, 1000, 1000, 1000, 1835, 2300)]


def temperature(count):
    return D(-5) + D("0.01") * count


def half_even(x):
    return int(x.quantize(D(1), rounding=ROUND_HALF_EVEN))


def nibble_record(low, high):
    return [low & 255, high & 255, (low >> 8) | ((high >> 8) << 4)]


def frame_bytes(t1, p1, t2, p2, c1, c2):
    return nibble_record(t1, p1) + nibble_record(t2, p2) + [c2 & 255, c1 & 255, (c1 >> 8) | ((c2 >> 8) << 4)]


def code(value, low, high):
    return "min  " if value < low else "max  " if value > high else None


def corrected(n, t_a, t_b):
    c_a = n + A1 * (REF_T - t_a)
    c_b = n + B1 * (REF_T - t_b)
    q = (c_b - c_a) / (HIGH_OHM_LOW - LOW_OHM_HIGH)
    return min(max(c_a + q * (n - LOW_OHM_HIGH), D(0)), D(65535))


def main():
    out = []
    memory = []
    m = 0
    for t1, p1, t2, p2, c1, c2 in FRAMES:
        memory += frame_bytes(t1, p1, t2, p2, c1, c2)
        first_t = temperature(t1)
        for t_count, p_count, c_count in ((t1, p1, c1), (t2, p2, c2)):
            m += 1
            t = temperature(t_count)
            bar = D("0.001") * p_count
            x = corrected(D(c_count), t, first_t)
            tested = half_even(x)
            dv = code(tested, COND_MIN, COND_MAX)
            if dv:
                # The rounding must show in the conductivity's decimals.
                assert abs(D(tested) - x) * COND_SLOPE > D("0.0105"), (m, x)
                x = D(tested)
            coe = max(COND_SLOPE * x, D(0))
            uv = code(coe, *UV_COND)
            se = pss78(bar * 10, t, coe / SEAWATER_C)
            sal = code(se, *UV_SAL)
            depth = bar * D("10.197162129779283") * D("0.9746588693957114")
            out.append("DAT\t%d\t%s\t%s\t%s\t%s" % (m, t, format(depth, ".9f"), format(se, ".9f"), format(coe, ".9f")))
            out.append("BCD\t%d\t%d\t%d" % (m, half_even(corrected(D(c_count), t, first_t)),
                                            half_even(corrected(D(c_count), t, first_t) - c_count)))
            if dv:
                out.append("OOR\t%d\tConduc\t%d\tDV-%s" % (m, tested, dv))
            if uv:
                out.append("OOR\t%d\tConduc\t%s\tUV-%s" % (m, format(coe, ".9f"), uv))
            if sal:
                out.append("OOR\t%d\tSalinty\t%s\tUV-%s" % (m, format(se, ".9f"), sal))
            assert not uv, (m, coe)
            coe1 = coe
            se1 = se
            if code(se1, *UV_SAL):
                se1 = D(0)
            out.append("UV1\t%d\t%s\t%s" % (m, format(se1, ".9f"), format(coe1, ".9f")))
    out.insert(0, "DAD\t" + " ".join(str(b) for b in memory))
    with open(os.path.join(HERE, "model5_tempcorr", "expected.txt"), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
