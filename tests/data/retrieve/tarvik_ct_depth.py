#!/usr/bin/env python3
"""Expected values of a Tarvik CT (model 21 with its sub-type) retrieved with "Fixed depth  (m)"
500, worked out from the record layout, the salinity (PSS-78) and the sound speed (Mackenzie
1981) formulas, apart from the program. The test writes its numbers itself; run this to see them.

Record: temperature, conductivity stored as 32767 minus the count, inner temperature, each a
count low byte first. T and Ti = -5 + 0.001 n degC, conductivity C = 0.02 n mS/cm (no
temperature correction sets). The salinity takes the inner temperature and 0 dbar (no pressure
sensor); the sound speed the outer temperature, that salinity and the fixed depth in metres. A
conductivity count below 200 shows conductivity and salinity 0, and the sound speed follows from
salinity 0."""
import os
import struct
import sys
from decimal import Decimal, getcontext

getcontext().prec = 40
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "conversion"))
from ctd_golden import mackenzie, pss78  # noqa: E402  (written apart from the program)

D = Decimal
DEPTH_M = D(500)
RECORDS = [(20000, 2000, 21000), (25000, 2100, 24000), (10000, 150, 11000)]


def main():
    memory = []
    for t_count, c_count, ti_count in RECORDS:
        memory += struct.pack("<HHH", t_count, 32767 - c_count, ti_count)
        t = D(-5) + D("0.001") * t_count
        ti = D(-5) + D("0.001") * ti_count
        coe = D("0.02") * c_count
        se = pss78(D(0), ti, coe / D("42.914"))
        if c_count < 200:
            coe = se = D(0)
        print("%.4f %.4f %.4f %.4f" % (t, se, coe, mackenzie(t, se, DEPTH_M)))
    print("memory:", ", ".join("0x%02X" % b for b in memory))


if __name__ == "__main__":
    main()
