#!/usr/bin/env python3
"""Golden files of the two-axis recorders: the pitch-and-roll recorder (model 9), the logic
pitch-and-roll recorder (model 11, a block recorder) and the two-axis compass (model 10), worked
out from the record layout (a temperature-and-pressure record followed by an angle record of two
12-bit counts, count 1 in the low nibble), the angle formulas and the data-file, echo and
out-of-range rules, independently of the program.

Every case as in tp_golden.py: one measurement a minute from 02.01.2024 12:00:00, T = -5 +
0.01*count degC, P = 0.001*count bar. The register image gives both angle axes the count range
1048..3048: midpoint 2048, span 2000. Angles with 1 decimal, compass points of 4.
Run it to rewrite the case folders beside it."""
import math
import os
import sys
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tp_golden import (CRLF, Echo, axis, dad, data_set, fixed, nibble_record, pressure, series, stamp,  # noqa: E402
                       temperature, write)

MID, SPAN = 2048, 2000
RANGE_REGISTERS = (324, 327)
RANGE_BINS = (1048, 3048)
OOR_HEAD = ["\tFilename               : @DIR@/%s.OOR", "\tTime of Conversion     : 04.03.2024 10:20:30",
            "\tDV OOR detection method: Full Scale (1-4094)", "\tDV correction method   : No correction",
            "\tUV correction method   : No correction", "", "     \t              Measurement",
            "\tMeas.Nr. Time&Date         Type    Value  OOR   CORR.-Value"]


def range_registers(low, high):
    """Three registers of a count range: Bin2 (the maximum) = r0 + 256 * (r1 & 15),
    Bin1 (the minimum) = 256 * (r1 >> 4) + r2."""
    return [high & 255, ((low >> 8) << 4) | (high >> 8), low & 255]


def pitch_roll(count):
    """-arcsin of the count's offset from the midpoint in half spans, in degrees."""
    v = max(-1.0, min(1.0, 2.0 / SPAN * (count - MID)))
    return -math.degrees(math.asin(v))


def angle_text(value):
    """One decimal, halves away from zero; a value this close to a half would be ambiguous."""
    scaled = abs(value) * 10
    assert abs(scaled - math.floor(scaled) - 0.5) > 1e-6, value
    text = fixed(Decimal(repr(value)), 1)
    return text[1:] if text.startswith("-") and set(text[1:]) <= set("0.") else text  # no "-0.0"


def compass_heading(x_count, y_count):
    """Firmware below 2: quadrants of (x, y) with the span ratio 1; 1000 without a field."""
    x, y = x_count - MID, y_count - MID
    if x == 0:
        return 180 if y < 0 else 0 if y > 0 else 1000
    base = 90 if x > 0 else 270
    h = round_half_even(base - math.degrees(math.atan(y / x))) + 90
    if h > 360:
        h -= 360
    if h < 0:
        h += 360
    return h


def round_half_even(v):
    return int(Decimal(repr(v)).quantize(Decimal(1), rounding="ROUND_HALF_EVEN"))


def four_points(h):
    for low, high, point in ((46, 135, 90), (136, 225, 180), (226, 315, 270)):
        if low <= h <= high:
            return point
    return 0


def oor_file(name, compass):
    rule = "\t" + "-" * 60
    lines = [line % name if "%s" in line else line for line in OOR_HEAD] + [rule, rule]
    for title, uv in (("Temperature OORS", True), ("Pressure OORS", True), ("X-angle OORS", not compass),
                      ("Y-angle OORS", not compass)):
        # One empty line sets off each block but the first; the two angle blocks make one group.
        if title not in ("Temperature OORS", "Y-angle OORS"):
            lines.append("")
        lines.append("\t" + title)
        labels = ["DV-OORS detected ", "DV-OORS corrected"] + (["UV-OORS detected ", "UV-OORS corrected"] if uv else [])
        lines += ["\t%s:  0" % label for label in labels]
    return CRLF.join(lines) + CRLF


TP_DAT = [axis(0, "Temperature(°C)", "clRed"), axis(1, "Pressure(Bar)", "clBlue")]
TP_SERIES = [series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3), series(1, "Press(Bar)", "clBlue", 1, "Press(Bar)", 3)]
TP_DAB = [axis(0, "Temp-bin", "clRed"), axis(1, "Press-bin", "clBlue")]
TP_DAB_SERIES = [series(0, "Tbin", "clRed", 0, "Temp", 0), series(1, "Pbin", "clBlue", 1, "Press", 0)]

PR_DAT = TP_DAT + [axis(2, "P&R(°)", "clGreen")] + TP_SERIES + [
    series(2, "Pitch(°)", "clGreen", 2, "Pitch(°)", 1), series(3, "Roll(°)", "$00404080", 2, "Roll(°)", 1)]
PR_DAB = TP_DAB + [axis(2, "Pitch-bin", "clGreen")] + TP_DAB_SERIES + [
    series(2, "Pitch-bin", "clGreen", 2, "Pitch", 0), series(3, "Roll-bin", "$00404080", 2, "Roll", 0)]
COMPASS_DAT = TP_DAT + [axis(2, "Compass", "$004080FF")] + TP_SERIES + [
    series(2, "Comp.Head(°)", "$004080FF", 2, "Comp.H(°)", 0), series(3, "Comp.4p", "$00FF80FF", 2, "Comp.4p", 0)]
COMPASS_DAB = TP_DAB + [axis(2, "Compass", "$004080FF")] + TP_DAB_SERIES + [
    series(2, "Comp.X-bin", "$004080FF", 2, "Comp.X", 0), series(3, "Comp.Y-bin", "$00FF80FF", 2, "Comp.Y", 0)]


def write_sets(folder, name, model, serial, rows, compass):
    """rows: (n, t, p, count 1, count 2)."""
    stamps = [stamp(n) for n, *_ in rows]
    dat, dab = [], []
    for n, t, p, c1, c2 in rows:
        tp = [fixed(temperature(t), 3), fixed(pressure(p), 3)]
        if compass:
            h = compass_heading(c1, c2)
            dat.append((n, tp + [str(h), str(four_points(h))]))
        else:
            dat.append((n, tp + [angle_text(pitch_roll(c1)), angle_text(pitch_roll(c2))]))
        dab.append((n, [str(t), str(p), str(c1), str(c2)]))
    write(folder, name + ".DAT", data_set(name + "DAT", model, serial, COMPASS_DAT if compass else PR_DAT, dat, stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", model, serial, COMPASS_DAB if compass else PR_DAB, dab, stamps))
    write(folder, name + ".BPD", data_set(name + "BPD", model, serial, [
        axis(0, "Press-bin", "clBlue"), axis(1, "Press-diff", "clGreen"),
        series(0, "Pcbin", "clBlue", 0, "Pcbin", 0), series(1, "Pdiff", "clGreen", 1, "Pdiff", 0)],
        [(n, [str(p), "0"]) for n, _, p, _, _ in rows], stamps))
    write(folder, name + ".OOR", oor_file(name, compass))


def single_records(folder, name, model, serial, measurements, compass=False):
    """Every measurement combined: its temperature-and-pressure record is echoed when the
    measurement has begun, then its angle record is read and echoed."""
    raw, echo, rows, read = [], Echo(), [], 0
    for n, (t, p, c1, c2) in enumerate(measurements, 1):
        tp, angles = nibble_record(t, p), nibble_record(c1, c2)
        raw += tp + angles
        read += 3
        echo.after_record(n, read, tp)
        read += 3
        echo.after_record(n, read, angles)
        rows.append((n, t, p, c1, c2))
    write(folder, name + ".DAD", dad(raw))
    write(folder, name + ".DAC", echo.text)
    write_sets(folder, name, model, serial, rows, compass)


def model9_pitch_roll():
    """Model 9 (QBX P&R), firmware 10: pitch from count 1, roll from count 2."""
    single_records("model9_pr", "X900", "QBX P&R", 900, [
        (1500, 100, 2548, 1548),  # -30.0 and 30.0
        (1510, 200, 2048, 2048),  # level
        (1600, 1000, 3048, 1048),  # -90.0 and 90.0: the whole half span
        (1700, 2000, 2148, 1948),
        (1800, 3000, 2300, 1700),
        (1900, 3500, 1234, 2900),
        (2000, 50, 2049, 2047),
    ])


def model10_compass():
    """Model 10 (QBX compass), firmware 1: heading from the quadrants, 1000 at the midpoints,
    compass point of 4."""
    single_records("model10_compass", "Q1000", "QBX compass", 1000, [
        (1500, 100, 2048, 2048),  # no field: 1000, point 0
        (1510, 200, 2548, 2048),
        (1520, 300, 2048, 2548),
        (1530, 400, 1548, 2048),  # 360
        (1540, 500, 2548, 2548),
        (1550, 600, 1548, 2248),
        (1560, 700, 2300, 1700),
    ], compass=True)


def model11_blocks():
    """Model 11 (QBX logic P&R), a block recorder whose every measurement is combined: the first
    measurement stands alone; then each block header announces by its bits which of the next
    eight measurement steps hold a measurement (two records each). The echo runs on without line
    ends; each header gets a line of its own followed by the prefix of the last measurement."""
    folder, name, serial = "model11_blocks", "Y1100", 1100
    first = (1500, 100, 2548, 1548)
    blocks = [(0x05, [(1600, 2000, 2148, 1948), (1700, 4000, 2300, 1700)]),
              (0x80, [(900, 50, 1234, 2900)])]
    raw, rows = [], []
    echo = "------------  1  -----------------------------------" + CRLF
    t, p, c1, c2 = first
    raw += nibble_record(t, p) + nibble_record(c1, c2)
    rows.append((1, *first))
    echo += Echo.prefix(1, 3) + Echo.record(nibble_record(t, p)) + Echo.prefix(1, 6) + Echo.record(nibble_record(c1, c2))
    meas, read = 1, 6
    for header, measurements in blocks:
        raw.append(header)
        read += 1
        echo += CRLF + "\t    %3d" % header + CRLF + Echo.prefix(meas, read)
        it = iter(measurements)
        for bit in range(8):
            meas += 1
            if header & (1 << bit):
                t, p, c1, c2 = next(it)
                raw += nibble_record(t, p) + nibble_record(c1, c2)
                read += 6
                rows.append((meas, t, p, c1, c2))
                echo += Echo.record(nibble_record(t, p)) + Echo.record(nibble_record(c1, c2))
    write(folder, name + ".DAD", dad(raw))
    write(folder, name + ".DAC", echo)
    write_sets(folder, name, "QBX logic P&R", serial, rows, False)


def main():
    model9_pitch_roll()
    model10_compass()
    model11_blocks()


if __name__ == "__main__":
    main()
