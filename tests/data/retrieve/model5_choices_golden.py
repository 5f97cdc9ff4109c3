#!/usr/bin/env python3
"""Goldens of a QBX CTD (model 5, firmware 8) retrieved after the user chose, in the conductivity
definition, to leave out the circuit's temperature correction or to take a fixed depth for the
salinity, worked out from the record layout, the conductivity step and the salinity formula,
apart from the program. Run it to rewrite model5_choices/expected.txt.

Register image: temperature T = -5 + 0.01 n degC, pressure P = 0.001 n bar (no temperature
correction of pressure), conductivity C = 0.02 x mS/cm (degree 5); correction set A element 0 =
2500 (reference temperature T(2500) = 20 degC). Ranges: temperature 200..3900, pressure
100..4000, conductivity 120..3980, every count inside them.

  NOTEMP  "Disable circuit temperature correction in conductivity calculation", set A with
          a1 = 10 counts per degC: the conductivity comes from the raw count itself, x = n, and
          the salinity (PSS-78) takes the measurement's T and P dbar = 10 * bar.
  DEPTH   "Use fixed depth in Salinity  and sound calculation" with "Fixed depth  (m)" 500, set A
          without coefficients (x = n): the salinity takes P = 500 dbar instead of 10 * bar.
Output lines:
  DAD     the memory bytes;
  NOTEMP  measurement, salinity, conductivity;
  DEPTH   measurement, salinity, conductivity.
"""
import os
import sys
from decimal import Decimal, getcontext

getcontext().prec = 40
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "conversion"))
from ctd_golden import pss78  # noqa: E402  (PSS-78 from UNESCO 1983, written apart from the program)

D = Decimal
SEAWATER_C = D("42.914")
FIXED_DEPTH = D(500)
# Frames: (T1, P1, T2, P2, C1, C2); measurement 1 of a frame is (T1, P1, C1), 2 is (T2, P2, C2).
FRAMES = [(1500, 1000, 1510, 1100, 2000, 2010), (1600, 2000, 1620, 2100, 2200, 2250)]


def nibble_record(low, high):
    return [low & 255, high & 255, (low >> 8) | ((high >> 8) << 4)]


def frame_bytes(t1, p1, t2, p2, c1, c2):
    return nibble_record(t1, p1) + nibble_record(t2, p2) + [c2 & 255, c1 & 255, (c1 >> 8) | ((c2 >> 8) << 4)]


def main():
    memory, notemp, depth = [], [], []
    m = 0
    for t1, p1, t2, p2, c1, c2 in FRAMES:
        memory += frame_bytes(t1, p1, t2, p2, c1, c2)
        for t_count, p_count, c_count in ((t1, p1, c1), (t2, p2, c2)):
            m += 1
            t = D(-5) + D("0.01") * t_count
            dbar = 10 * D("0.001") * p_count
            coe = D("0.02") * c_count
            r = coe / SEAWATER_C
            notemp.append("NOTEMP\t%d\t%s\t%s" % (m, format(pss78(dbar, t, r), ".9f"), format(coe, ".9f")))
            fixed = pss78(FIXED_DEPTH, t, r)
            # The fixed depth lies far below the recorder's: the salinity is lower.
            assert fixed < pss78(dbar, t, r) - D("0.1"), m
            depth.append("DEPTH\t%d\t%s\t%s" % (m, format(fixed, ".9f"), format(coe, ".9f")))
    out = ["DAD\t" + " ".join(str(b) for b in memory)] + notemp + depth
    with open(os.path.join(HERE, "model5_choices", "expected.txt"), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
