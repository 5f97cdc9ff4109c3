#!/usr/bin/env python3
"""Expected values of a QBX CT (model 5 with its conductivity-temperature sub-type, firmware 8)
retrieved with "Fixed depth  (m)" 500, worked out from the record layout, the salinity (PSS-78)
and the sound speed (Mackenzie 1981) formulas, apart from the program. The test writes its
numbers itself; run this to see them.

Record: three bytes, the temperature count in byte 0 and the low nibble of byte 2, the
conductivity count in byte 1 and the high nibble of byte 2. T = -5 + 0.01 n degC, conductivity
C = 0.02 n mS/cm (no temperature correction sets). The salinity takes T and the fixed depth as
its pressure in dbar; the sound speed T, that salinity and the fixed depth in metres."""
import os
import sys
from decimal import Decimal, getcontext

getcontext().prec = 40
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "conversion"))
from ctd_golden import mackenzie, pss78  # noqa: E402  (written apart from the program)

D = Decimal
DEPTH = D(500)
RECORDS = [(2000, 2000), (2500, 2100), (1000, 1500)]


def main():
    memory = []
    for t_count, c_count in RECORDS:
        memory += [t_count & 255, c_count & 255, (t_count >> 8) | ((c_count >> 8) << 4)]
        t = D(-5) + D("0.01") * t_count
        coe = D("0.02") * c_count
        se = pss78(DEPTH, t, coe / D("42.914"))
        print("%.4f %.4f %.4f %.4f" % (t, se, coe, mackenzie(t, se, DEPTH)))
    print("memory:", ", ".join("0x%02X" % b for b in memory))


if __name__ == "__main__":
    main()
