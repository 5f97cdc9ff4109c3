#!/usr/bin/env python3
"""Golden files of the satellite tag (PT Hessal, model 28, firmware 10), worked out from its
record layouts, its constant sets, the compressed transmission values and the data-file and
echo rules, independently of the program.

Every case as in tp_golden.py: one measurement a minute from 02.01.2024 12:00:00, creation time
04.03.2024 10:20:30, sequence 2, dates dd.mm.yyyy, times hh:nn:ss, decimal point, TAB.
Temperatures in degC with 3 decimals, inner temperatures with 2, bar with 3, lux with 1.

The constant sets, single-precision values in the measurement image (all binary fractions, so
every step but the logarithm is exact):
  T5     (register 401): -5, 1/128              T = -5 + count/128
  Ti5    (register 329): -10, 1/64              Ti = -10 + count/64
  P5     (register 501): 0, 1/1024              bar = count/1024
  P5TCor (register 469): 2560, 1/2              reference 2560 counts = 15 degC;
                                                count + 0.5 * (15 - T)
  L5     (register 601): 0, 1/16384, 1/2^30     log = x/16384 + x^2/2^30, lux = 10^log
  L5TCor (register 569): 20, 1/4                x = count + 0.25 * (20 - T)
Run it to rewrite model28_tag and model28_tag_cal."""
import math
import os
import sys
from decimal import Decimal
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tp_golden import CRLF, Echo, axis, dad, data_set, oor, safe_fixed, series, stamp, write  # noqa: E402
from tilt_golden import ACC_META, TNR_META, Tilt, a90_header, a90_line, acc_values, tnr_values  # noqa: E402

MODEL, SERIAL = "PT Hessal", 28
F = Fraction


def temperature(count):
    return F(-5) + F(count, 128)


def inner(count):
    return F(-10) + F(count, 64)


def tcor(count, t, reference, slope):
    """A count corrected to the reference temperature of its linear correction set."""
    return count + slope * reference - slope * t


def log_light(x):
    return F(x) / 16384 + F(x) ** 2 / 2 ** 30


def lux(x):
    return 10.0 ** float(log_light(x))


def round_half_even_safe(v):
    """Ptc: the corrected count to the nearest whole count; the cases keep away from halves."""
    assert v - math.floor(v) != F(1, 2), v
    return round(v)


def dec(v):
    return Decimal(v.numerator) / Decimal(v.denominator) if isinstance(v, Fraction) else Decimal(v)


def fmt(v, decimals):
    return safe_fixed(dec(v), decimals)


def clamp(x, lo, hi):
    return lo if (math.isnan(x) or x < lo) else hi if x > hi else x


def compressed(t_count, p_count, l_count):
    """The values the tag transmits: Tc, Pc, Lc and the columns beside them."""
    t = temperature(t_count)
    tc = float((t + 3) * 10)
    p = float(tcor(p_count, t, 15, F(1, 2)) / 1024)
    depth = p * 10.1972 / 1.026
    pc = math.trunc(depth) + 10
    # The light corrected with the transmitted temperature, by the light's correction set.
    t_sent = tc / 10 - 3
    lc = float(log_light(tcor(l_count, F(t_sent), 20, F(1, 4)))) * 20 + 100
    tc, pc, lc = clamp(tc, 0, 511), clamp(pc, 0, 2047), clamp(lc, 0, 255)
    llogc = (math.trunc(lc + 0.5) - 100) / 20
    return [fmt(tc, 0), fmt(pc, 0), fmt(lc, 0), fmt(t, 3), fmt(pc - 10, 3), fmt(llogc, 2),
            fmt(log_light(l_count), 2), fmt(lux(l_count), 1)]


def le_words(words):
    out = []
    for w in words:
        out += [w & 255, w >> 8]
    return out


DAT_META = [axis(0, "Temperature(°C)", "clRed"), axis(1, "Pressure(Bar)", "clBlue"),
            axis(2, "Temp.In(°C)", "$004080FF"), axis(3, "Light(Lux)", "clBlack"),
            series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3), series(1, "Press(Bar)", "clBlue", 1, "Press(Bar)", 3),
            series(2, "Temp.In(°C)", "$004080FF", 2, "Ti(°C)", 2),
            series(3, "Light(Lux)", "clBlack", 3, "Light(lx)", 1)]
CAL_DAT_META = DAT_META[:4] + [axis(4, "Conductivity", "clGreen"), axis(5, "Angle(°)", "clGreen")] + DAT_META[4:] + [
    series(4, "Conductivity", "clGreen", 4, "Conduct", 0), series(5, "Tilt-X(°)", "clGreen", 5, "Tilt-X(°)", 1),
    series(6, "Tilt-Y(°)", "$00404080", 5, "Tilt-Y(°)", 1), series(7, "Tilt-Z(°)", "$00FF0080", 5, "Tilt-Z(°)", 1)]
DAB_META = [axis(0, "Temp-bin", "clRed"), axis(1, "Press-bin", "clBlue"), axis(2, "Ti-bin", "$004080FF"),
            axis(3, "Light-bin", "clBlack"),
            series(0, "Tbin", "clRed", 0, "Temp", 0), series(1, "Pbin", "clBlue", 1, "Press", 0),
            series(2, "Tibin", "$004080FF", 2, "Ti", 0), series(3, "Lbin", "clBlack", 3, "Light", 0)]
CAL_DAB_META = DAB_META[:4] + [axis(4, "Conductivity", "clGreen"), axis(5, "Tilt-bin", "clGreen")] + DAB_META[4:] + [
    series(4, "Conduct", "clGreen", 4, "Conduct", 0), series(5, "X-tilt-bin", "clGreen", 5, "X-tilt", 0),
    series(6, "Y-tilt-bin", "$00404080", 5, "Y-tilt", 0), series(7, "Z-tilt-bin", "$00FF0080", 5, "Z-tilt", 0)]
BPD_META = [axis(0, "Press-bin", "clBlue"), axis(1, "Press-diff", "clGreen"),
            series(0, "Pcbin", "clBlue", 0, "Pcbin", 0), series(1, "Pdiff", "clGreen", 1, "Pdiff", 0)]
CBT_META = [axis(0, "Compressed", "clBlack"), axis(1, "Temperature(°C)", "clRed"),
            axis(2, "Depth(m)", "clBlue", "TRUE"), axis(3, "Light(log)", "clGreen"),
            axis(4, "Light(lx)", "$004080FF"),
            series(0, "Tc", "clRed", 0, "Tc", 0), series(1, "Pc", "clBlue", 0, "Pc", 0),
            series(2, "Lc", "clBlack", 0, "Lc", 0), series(3, "Temp(°C)", "clRed", 1, "Temp(°C)", 3),
            series(4, "Depth(m)", "clBlue", 2, "Depth(m)", 3), series(5, "LlogC", "clGreen", 3, "LlogC", 2),
            series(6, "Llog", "clOlive", 3, "Llog", 2), series(7, "Light(lx)", "$004080FF", 4, "Light(lx)", 1)]


def tag_case(folder, name, records, calibration):
    """records: (Ti, T, P, L) or, in calibration mode, (Ti, T, P, L, C, X, Y, Z) counts."""
    raw, read = [], 0
    echo = "------------  1  -----------------------------------" + CRLF
    sets = {ext: [] for ext in ("DAT", "DAB", "BPD", "CBT", "TNR", "ACC")}
    tilt, a90 = Tilt(), ""
    for n, words in enumerate(records, 1):
        values = le_words(words)
        raw += values
        read += len(values)
        echo += Echo.prefix(n, read) + ("" if n == 1 else "    ") + Echo.record(values) + CRLF
        when = stamp(n)
        ti, t, p, light = words[:4]
        tc = temperature(t)
        v = tcor(p, tc, 15, F(1, 2))
        ptc = round_half_even_safe(v)
        x = tcor(light, tc, 20, F(1, 4))
        dab = [str(c) for c in (t, p, ti, light)]
        dat = [fmt(tc, 3), fmt(v / 1024, 3), fmt(inner(ti), 2), fmt(lux(x), 1)]
        if calibration:
            c, ax, ay, az = words[4:]
            r = tilt.sample(ax, ay, az)
            a90 += a90_line(n, when.replace(".2024 ", ".24 "), r)
            dab += [str(c), str(ax), str(ay), str(az)]
            dat += [str(c)] + [safe_fixed(Decimal(repr(a + 0.0)), 1) for a in r["angles"]]
            sets["TNR"].append((n, when, tnr_values(r)))
            sets["ACC"].append((n, when, acc_values(r)))
        sets["DAB"].append((n, when, dab))
        sets["DAT"].append((n, when, dat))
        sets["BPD"].append((n, when, [str(ptc), str(ptc - p)]))
        if calibration or any(b != 255 for b in values):
            sets["CBT"].append((n, when, compressed(t, p, light)))
    write(folder, name + ".DAD", dad(raw))
    metas = {"DAT": CAL_DAT_META if calibration else DAT_META, "DAB": CAL_DAB_META if calibration else DAB_META,
             "BPD": BPD_META, "CBT": CBT_META, "TNR": TNR_META, "ACC": ACC_META}
    for ext, entries in sets.items():
        meta = metas[ext]
        meta = [m for m in meta if m.startswith("##\tAxis")] + [m for m in meta if not m.startswith("##\tAxis")]
        write(folder, name + "." + ext, data_set(name + ext, MODEL, SERIAL, meta, [(n, v) for n, _, v in entries],
                                                 [w for _, w, _ in entries]))
    write(folder, name + ".DAC", echo)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))
    if calibration:
        write(folder, name + ".A90", a90_header(name) + a90)


ERASED = 65535


def main():
    # Normal mode: 20 degC; -5 degC (Tc 0) at a depth of 12.7 m (Pc 22, depth 12); erased memory
    # (rows but no compressed row); 50 degC (Tc 511).
    tag_case("model28_tag", "Z28", [
        (1920, 3205, 2000, 1000),
        (1001, 0, 1298, 600),
        (ERASED, ERASED, ERASED, ERASED),
        (2500, 7041, 500, 3000),
    ], False)
    # Calibration mode: the conductivity count and the accelerometer beside them; erased memory
    # still has its compressed row (Tc 511, Lc 255 and LlogC 7.75).
    tag_case("model28_tag_cal", "Z29", [
        (1920, 3205, 2000, 1000, 1234, 2000, 2000, 2500),
        (1001, 0, 1298, 600, 2345, 2250, 2000, 2433),
        (ERASED,) * 8,
    ], True)


if __name__ == "__main__":
    main()
