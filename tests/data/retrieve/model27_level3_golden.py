#!/usr/bin/env python3
"""Goldens of a Tarvik TD (model 27, firmware 13) retrieval whose pressure sensor is of level 3,
worked out from the record layout, the temperature and pressure formulas and the temperature load
correction, apart from the program. Run it to rewrite model27_level3/expected.txt.

Register image: temperature set T = -5 + 0.001 n degC (six constants at 140), pressure set
P = 0.001 n bar (at 200), temperature reference set of the pressure sensor (at 260): element 0 =
25000, the count at which the sensor was calibrated (T(25000) = 20 degC, inside 0..50), no
correction coefficients, so the corrected pressure count is the raw count. Ranges (two words,
upper bin first): temperature 2000..60000, pressure 20..65000, all valid, so every range comes
from the register image and no count lies outside it. Register 139 (the pressure sensor's level)
holds 3.

A record is four bytes: the temperature count, then the pressure count, each low byte first. A
retrieval is no reconversion, so the load correction multiplies the pressure in bar by
1 - dT * c(level), dT = 20 degC - T, c(3) = 0.0022589 (level 1 would be 0.0022125), with no lower
bound. The depth is bar * 10.197162129779283 m, times 1 / 1.026 for sea water (the user's unit of a
retrieval).

A reconversion in production mode whose pressure definition overrides the type's coefficient with
the user's own, 0.5 % (0.005), multiplies by 1 - dT * 0.005 instead, the depth again with the
standard gravity and sea water; a factor below 0 would be 1 (none is here). Output lines:
  DAD  the memory bytes;
  DAT  measurement, T, depth (full precision);
  USER measurement, T, depth of that reconversion.
"""
import os
from decimal import Decimal, getcontext

getcontext().prec = 40
HERE = os.path.dirname(os.path.abspath(__file__))
D = Decimal

LEVEL_COEFFICIENTS = [D("0.0022125"), D("0.0022393"), D("0.0022589"), D("0.00235"), D("0.0024"),
                      D("0.0026109"), D("0.0033932"), D("0.0035888")]
LEVEL = 3
CAL_T = D(-5) + D("0.001") * 25000
METERS_PER_BAR = D("10.197162129779283")
SEAWATER = D("0.9746588693957114")

# (temperature count, pressure count): 2, 10, 20, 30 and 7 degC; 40, 10, 20, 60 and 0.46 bar.
USER_COEFFICIENT = D("0.005")

RECORDS = [(7000, 40000), (15000, 10000), (25000, 20000), (35000, 60000), (12000, 460)]


def main():
    out = []
    user = []
    memory = []
    for n, (t_count, p_count) in enumerate(RECORDS, start=1):
        memory += [t_count & 255, t_count >> 8, p_count & 255, p_count >> 8]
        t = D(-5) + D("0.001") * t_count
        bar = D("0.001") * p_count
        factor = 1 - (CAL_T - t) * LEVEL_COEFFICIENTS[LEVEL - 1]
        depth = bar * factor * METERS_PER_BAR * SEAWATER
        out.append("DAT\t%d\t%s\t%s" % (n, t, format(depth, ".9f")))
        user_factor = 1 - (CAL_T - t) * USER_COEFFICIENT
        if user_factor < 0:
            user_factor = D(1)
        user_depth = bar * user_factor * METERS_PER_BAR * SEAWATER
        user.append("USER\t%d\t%s\t%s" % (n, t, format(user_depth, ".9f")))
    out.insert(0, "DAD\t" + " ".join(str(b) for b in memory))
    out += user
    with open(os.path.join(HERE, "model27_level3", "expected.txt"), "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
