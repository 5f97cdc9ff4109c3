#!/usr/bin/env python3
"""Goldens of a Tarvik ES (model 26, serial 606) retrieved and then reconverted with the pressure
in psi and the unit bar correction on, worked out from the record layout and the transducer
polynomial, apart from the program. Run it to rewrite model26_psi/expected.txt.

Register image, the sets as stored: Ttic (0, 0.5) at 90, Ptic (0, 1) at 140, Ti (-5, 0.01) at
190, Paine p0..p8 (0, 0, 0, 0, 0, 100, 0, 0.1, 0) at 250, T2ohm (900, 0.1) at 340, P2volt (0, 0.001)
at 380, Pt1000 (-250, 0.25) at 400, Pcor doubles (0.01, 0.002) at 455. A record of three
(temperatures, pressures, inner temperatures) holds two samples, the second's count in the low
twelve bits. A new Tarvik ES's recorder settings disable both inner-temperature corrections, so
the counts are taken as they are (Nt = raw T, Np = raw P). Per sample:
  T = -250 + 0.25 (900 + 0.1 Nt) degC; U = 0.001 Np volt; theta = T in degF
  P_psi = C(theta) + B(theta) U + A(theta) U^2 = 0.1 theta + 100 U.
The pressure in psi is P_psi itself: the transducer's reading, before the conversion to bar and
the unit bar correction (0.01 + 0.002 bar, which a serial number of 6 or more with the correction
on adds to the bar value), the offset and the drift. Output lines:
  DAD  the memory bytes;
  PSI  measurement, temperature (degC), pressure (psi), the bar value with its correction;
  TI   measurement, inner temperature (degC) Ti = -5 + 0.01 raw Ti, and Ti less an offset of
       0.25 degC (250 mdegC, "Subtract the value": the conversion takes value - offset).
"""
import os
from decimal import Decimal, getcontext

getcontext().prec = 40
HERE = os.path.dirname(os.path.abspath(__file__))
D = Decimal

SAMPLES = [  # (raw T, raw P, raw Ti): first and second sample of each record
    ((1100, 500, 2001), (1120, 700, 2013)),
    ((1200, 1500, 2107), (1210, 1512, 2153)),
    ((1300, 2999, 2609), (1001, 1003, 1507)),
]


def nibble_record(low, high):
    return [low & 255, high & 255, (low >> 8) | ((high >> 8) << 4)]


def main():
    out, inner, memory, m = [], [], [], 0
    for a, b in SAMPLES:
        for kind in range(3):
            memory += nibble_record(b[kind], a[kind])
        for raw_t, raw_p, raw_ti in (a, b):
            m += 1
            nt, np_ = D(raw_t), D(raw_p)
            t = D(-250) + D("0.25") * (D(900) + D("0.1") * nt)
            u = D("0.001") * np_
            theta = t * 9 / 5 + 32
            psi = D("0.1") * theta + 100 * u
            bar = psi / D("14.5037744")
            corrected_bar = bar + D("0.01") + D("0.002") * bar
            out.append("PSI\t%d\t%s\t%s\t%s" % (m, format(t, ".9f"), format(psi, ".9f"), format(corrected_bar, ".9f")))
            ti = D(-5) + D("0.01") * D(raw_ti)
            inner.append("TI\t%d\t%s\t%s" % (m, format(ti, ".9f"), format(ti - D("0.25"), ".9f")))
    out.insert(0, "DAD\t" + " ".join(str(v) for v in memory))
    out += inner
    with open(os.path.join(HERE, "model26_psi", "expected.txt"), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
