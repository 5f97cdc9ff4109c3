#!/usr/bin/env python3
"""Hand-worked temperatures of a model-2 reconversion with the user's settings, independently
of the program. The simulated recorder's calibration: T = 40 - 0.01*count degC. The user:
  - Temperature Definition: offset 1500 m degC "Add the value" (T + 1.5), single-spike
    correction on, time 2 min (120 s), limit 1;
  - Data Definition: measurements 2 to 11, full scale limits, start 13.12.2026 10:00, one
    measurement a minute (the recorder's interval);
  - Settings > Out Of Range: temperature unit values 0..31, UV correction "Max/Min UV-limits".
Order: counts -> calibration -> offset -> UV limit -> data file (3 decimals) -> spike correction
on the written values (first and last rows never change)."""
import os
from decimal import Decimal, ROUND_HALF_UP

COUNTS = [1000, 1100, 1110, 1120, 1500, 1130, 1140, 1000, 1150, 1160, 1170, 1180]
FIRST, LAST = 2, 11
UV_MIN, UV_MAX = 0, 31
LIMIT, WINDOW = 1.0, 120  # the spike limit and window (s); rows are 60 s apart
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "model2_recon")


def fixed3(v):
    return Decimal(repr(v)).quantize(Decimal("0.001"), rounding=ROUND_HALF_UP)


def main():
    rows = []
    for n in range(FIRST, LAST + 1):
        t = 40 - 0.01 * COUNTS[n - 1] + 1.5
        t = min(max(t, UV_MIN), UV_MAX)
        rows.append([n, fixed3(t)])
    # The spike window over three consecutive rows, the corrected middle feeding the next one.
    for i in range(1, len(rows) - 1):
        y1, y2, y3 = rows[i - 1][1], rows[i][1], rows[i + 1][1]
        seconds = 120  # outer rows two minutes apart
        if abs(y1 - y2) < LIMIT or abs(y2 - y3) < LIMIT:
            continue
        if abs(y1 - y3) > Decimal(LIMIT) / 2 or seconds > 2 * WINDOW:
            continue
        rows[i][1] = y1 + (y3 - y1) * Decimal(60) / Decimal(120)
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "temperatures.txt"), "w", newline="\n") as f:
        for n, t in rows:
            f.write("%d\t%s\n" % (n, fixed3(float(t))))


if __name__ == "__main__":
    main()
