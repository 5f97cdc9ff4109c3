#!/usr/bin/env python3
"""Golden files of the activity recorders, worked out from the record layouts, the tilt rules of
one accelerometer sample, the activity summary rules (invalid Singles, the AvgEA and MaxEA
correction, the categories), the burst time rules and the echo rules, independently of the
program.

Every case as in tp_golden.py: one measurement a minute from 02.01.2024 12:00:00, creation time
04.03.2024 10:20:30, sequence 2, dates dd.mm.yyyy, times hh:nn:ss (these models add
milliseconds), decimal point, TAB. T = -5 + 0.01*count degC with 3 decimals. Tilt: every axis
midpoint 4096 and span 2000 (1000 counts a g), external-acceleration limit 100 mg, no angle
corrections. Activity levels 20000, 1000, 5. Run it to rewrite the folders."""
import math
import os
import struct
import sys
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tp_golden import CRLF, axis, dad, data_set, oor, safe_fixed, series, write  # noqa: E402
from tilt_golden import a90_header, a90_line  # noqa: E402
from heart_golden import (BURST_CLOSE, Dac, burst_groups, burst_sampling, group_samples, hat_header,  # noqa: E402
                          hat_lines, rqi)

D = Decimal
G = D("9.80665")
LINE1 = "------------  1  -----------------------------------" + CRLF
NULL = "____"
LEVELS = [20000, 1000, 5]
EAL = 100


# ---- data-set layouts of the recorder-files setup ----

def layout(entries):
    """entries: ("A", id, caption, colour) or ("S", id, caption, colour, axis, column, decimals); the
    writer puts every axis line before the series lines."""
    axes = [axis(e[1], e[2], e[3]) for e in entries if e[0] == "A"]
    return axes + [series(*e[1:]) for e in entries if e[0] == "S"]


def dat_meta(heart):
    e = [("A", 0, "Temperature(°C)", "clRed"), ("S", 0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3),
         ("A", 1, "VAR(Minute)", "clMaroon"), ("S", 1, "VAR(Minute)", "clMaroon", 1, "VAR(Minute)", 0),
         ("A", 2, "ACT", "clFuchsia"), ("S", 2, "ACT", "clFuchsia", 2, "ACT", 0),
         ("A", 3, "EA(mg)", "clBlack"), ("S", 3, "MinEA(mg)", "clBlack", 3, "MinEA(mg)", 0),
         ("S", 4, "MaxEA(mg)", "clBlue", 3, "MaxEA(mg)", 0), ("S", 5, "AvgEA(mg)", "clGreen", 3, "AvgEA(mg)", 0),
         ("A", 4, "Moments", "clOlive"), ("S", 6, "Skew", "clOlive", 4, "Skew", 2),
         ("S", 7, "Kurt", "clPurple", 4, "Kurt", 2)]
    if heart:
        e += [("A", 5, "Heart rate(bpm)", "clBlue"), ("S", 8, "Heart rate(bpm)", "clBlue", 5, "HR(bpm)", 0),
              ("A", 6, "QI", "clGreen"), ("S", 9, "QI", "clGreen", 6, "QI", 0)]
    return layout(e)


DAT_DECIMALS = [3, 0, 0, 0, 0, 0, 2, 2, 0, 0]


def dab_meta(heart):
    e = [("A", 0, "Temp-bin", "clRed"), ("S", 0, "Tbin", "clRed", 0, "Temp", 0),
         ("A", 1, "VAR", "clMaroon"), ("S", 1, "VAR(Minute)", "clMaroon", 1, "VAR", 0),
         ("A", 2, "EA-bin", "clBlack"), ("S", 2, "MinEA", "clBlack", 2, "MinEA", 0),
         ("S", 3, "MaxEA", "clBlue", 2, "MaxEA", 0), ("S", 4, "AvgEA", "clGreen", 2, "AvgEA", 0),
         ("A", 3, "Moments", "clOlive"), ("S", 5, "Skew", "clOlive", 3, "Skew", 0),
         ("S", 6, "Kurt", "clPurple", 3, "Kurt", 0),
         ("A", 4, "Tilt-bin", "clGreen"), ("S", 7, "X-tilt-bin", "clGreen", 4, "X-tilt", 0),
         ("S", 8, "Y-tilt-bin", "$00404080", 4, "Y-tilt", 0), ("S", 9, "Z-tilt-bin", "$00FF0080", 4, "Z-tilt", 0)]
    if heart:
        e += [("A", 5, "Heart rate", "clBlue"), ("S", 10, "HR", "clBlue", 5, "HR", 0)]
    return layout(e)


TNR_META = layout([("A", 0, "Length(mg)", "clGreen"), ("S", 0, "gn", "clGreen", 0, "gn", 0),
                   ("S", 1, "gr", "$00404080", 0, "gr", 0), ("A", 1, "Axis(mg)", "clBlue"),
                   ("S", 2, "Xn", "clBlue", 1, "Xn", 0), ("S", 3, "Yn", "clRed", 1, "Yn", 0),
                   ("S", 4, "Zn", "clOlive", 1, "Zn", 0), ("A", 2, "Axis(count)", "clBlack"),
                   ("S", 5, "Xr", "clBlack", 2, "Xr", 0), ("S", 6, "Yr", "$00FF0080", 2, "Yr", 0),
                   ("S", 7, "Zr", "$004080FF", 2, "Zr", 0)])
ACC_META = layout([("A", 0, "Acceleration(g)", "clGreen"), ("S", 0, "G", "clGreen", 0, "G", 3),
                   ("S", 1, "Xacc", "clBlue", 0, "Xacc", 3), ("S", 2, "Yacc", "clRed", 0, "Yacc", 3),
                   ("S", 3, "Zacc", "clOlive", 0, "Zacc", 3)])
ACT_META = layout([("A", 0, "Temperature(°C)", "clRed"), ("S", 0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3),
                   ("A", 1, "VAR(Minute)", "clMaroon"), ("S", 1, "VAR(Minute)", "clMaroon", 1, "VAR(Minute)", 0),
                   ("A", 2, "ACT", "clFuchsia"), ("S", 2, "ACT", "clFuchsia", 2, "ACT", 0),
                   ("A", 3, "Axis(mg)", "clBlue"), ("S", 3, "Xn", "clBlue", 3, "Xn", 0),
                   ("S", 4, "Yn", "clRed", 3, "Yn", 0), ("S", 5, "Zn", "clOlive", 3, "Zn", 0),
                   ("A", 4, "EA(mg)", "clBlack"), ("S", 6, "EA(mg)", "clBlack", 4, "EA(mg)", 0),
                   ("A", 5, "EAL", "clSkyBlue"), ("S", 7, "EAL", "clSkyBlue", 5, "EAL", 0)])
ACT_DECIMALS = [3, 0, 0, 0, 0, 0, 0, 0]


# ---- values ----

def temperature(count):
    return D(-5) + D("0.01") * count


def single_bytes(v):
    return list(struct.pack("<f", v))


def single_value(v):
    """What a stored Single becomes: NaN and values beyond the 32-bit range read as 0."""
    f = struct.unpack("<f", struct.pack("<f", v))[0]
    if math.isnan(f) or f < -2147483648 or f > 2147483647:
        return D(0)
    return D(f)


def word_bytes(w):
    return [w & 255, (w >> 8) & 255]


def category(v):
    for i, level in enumerate(LEVELS):
        if v > level:
            return len(LEVELS) - i
    return 0


def block_bytes(var, min_ea, max_ea, avg_ea, skew, kurt):
    return (single_bytes(var) + word_bytes(min_ea) + word_bytes(max_ea) + word_bytes(avg_ea) + single_bytes(skew) +
            single_bytes(kurt))


def block_values(var, min_ea, max_ea, avg_ea, skew, kurt, burst=None):
    """The summary's DAB and DAT values; the correction applies with bursts of 30 or more."""
    if burst is not None and burst >= 30:
        s = min(20, min_ea)
        avg_ea = avg_ea - s if avg_ea > s else avg_ea
        max_ea = max_ea - s if max_ea > s else max_ea
    var, skew, kurt = single_value(var), single_value(skew), single_value(kurt)
    trunc = lambda v: str(int(v))  # toward zero
    dab = [trunc(var), str(min_ea), str(max_ea), str(avg_ea), trunc(skew), trunc(kurt)]
    dat = [safe_fixed(var, 0), str(category(var)), str(min_ea), str(max_ea), str(avg_ea), safe_fixed(skew, 2),
           safe_fixed(kurt, 2)]
    return dab, dat, [safe_fixed(var, 0), str(category(var))]


def sample_bytes(x, y, z, y_first=False):
    """A sample of signed axis counts as three stored words."""
    first, second = (y, x) if y_first else (x, y)
    return word_bytes(first & 0xFFFF) + word_bytes(second & 0xFFFF) + word_bytes(z & 0xFFFF)


def tilt(x, y, z):
    """TNR, ACC and activity-tilt values of a sample of signed counts (the counts less the
    midpoint 4096 of the stored-plus-4096 axis counts); the cases use whole lengths."""
    raw_length = D(x * x + y * y + z * z).sqrt()
    assert raw_length == raw_length.to_integral_value(), (x, y, z)
    gx, gy, gz = D(x) / 1000, D(y) / 1000, D(z) / 1000
    length = (gx * gx + gy * gy + gz * gz).sqrt()
    length_mg = int(length * 1000)
    deviation = abs(length_mg - 1000)
    eal = 1 if deviation >= EAL else 0
    tnr = [str(length_mg), str(int(raw_length)), str(x), str(y), str(z), str(x), str(y), str(z)]
    acc = [safe_fixed(length * G, 3), safe_fixed(gx * G, 3), safe_fixed(gy * G, 3), safe_fixed(gz * G, 3)]
    act = [str(x), str(y), str(z), str(deviation), str(eal)]
    return tnr, acc, act


def a90(n, when, x, y, z, mirror_x=False):
    """The 90-degree tilt line of a sample of signed counts at `when` (date text, a blank, time
    text): no 90-degree sum step, so the corrected angles are the raw ones. The first-generation
    recorders mirror the X angle."""
    gx, gy, gz = x / 1000, y / 1000, z / 1000

    def angle(v, a, b, sign):
        q = a * a + b * b
        if q == 0:
            return sign * math.asin(max(-1.0, min(1.0, v))) * 180 / math.pi
        return sign * math.atan(v / math.sqrt(q)) * 180 / math.pi

    angles = [angle(gx, gy, gz, -1), angle(gy, gx, gz, -1), angle(gz, gx, gy, 1)]
    if mirror_x:
        angles[0] = -angles[0]
    return a90_line(n, when, {"angles": angles, "sum": sum(abs(a) for a in angles)})


def a90_when(minute, second=0, ms=None):
    h, m = 12 + minute // 60, minute % 60
    text = "02.01.24 %02d:%02d:%02d" % (h, m, second)
    return text if ms is None else text + ".%03d" % ms


def axis_counts(x, y, z):
    return [str(x + 4096), str(y + 4096), str(z + 4096)]


def stamp_at(minute, second=0, ms=0):
    h, m = 12 + minute // 60, minute % 60
    return "02.01.2024 %02d:%02d:%02d.%03d" % (h, m, second, ms)


def write_activity_case(folder, name, model, serial, metas, rows, raw, dac, a90_lines, hat=None, rqi_lines=None):
    """The files of an activity case: its data sets (`rows` holds (n, values, stamp) by kind;
    the data set writes a null for every column a row has no value for), raw values, echo,
    out-of-range log and 90-degree tilt file, and with `hat` the heart-rate files."""
    for kind, meta in metas.items():
        columns = sum(1 for line in meta if line.startswith("##\tSeries"))
        data = [(n, values + [NULL] * (columns - len(values))) for n, values, _ in rows[kind]]
        stamps = [st for _, _, st in rows[kind]]
        extra = ["##\tHistogram Setting\t5"] if kind == "DAT" else []
        if hat is not None and kind in ("DAT", "DAB"):
            extra += burst_sampling(HZ)
        write(folder, name + "." + kind, data_set(name + kind, model, serial, meta, data, stamps, extra))
    write(folder, name + ".DAD", dad(raw))
    write(folder, name + ".DAC", dac)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS"]))
    write(folder, name + ".A90", a90_header(name) + a90_lines)
    if hat is not None:
        write(folder, name + ".HAT", CRLF.join(hat) + CRLF)
        write(folder, name + ".RQI", rqi(rqi_lines))


class Sets:
    """The rows of the five data sets and the echo of one case."""

    def __init__(self, heart=False):
        self.rows = {k: [] for k in ("DAB", "DAT", "TNR", "ACC", "ACT")}
        self.dac = LINE1
        self.read = 0
        self.raw = []
        self.heart = heart
        self.hat = []
        self.rqi = []
        self.a90 = ""

    def add(self, kind, n, values, st):
        self.rows[kind].append(((n, values), st))

    def record(self, n, values):
        self.raw += values
        self.read += len(values)
        echo = "    " + " ".join("%3d" % v for v in values)
        if self.heart:
            # The heart-rate kinds: a line a record, only the first led by its number and position.
            self.dac += ("\t%5d %7d" % (n, self.read) if n == 1 else "") + echo + CRLF
        else:
            self.dac += "\t%5d %7d  " % (n, self.read) + echo + CRLF

    def burst(self, n, groups, pending=()):
        """An ECG burst of measurement n (a blank line first: the echo before it ended its line);
        the values of the record read before it lead its first line."""
        self.raw += list(pending) + sum(groups, [])
        self.read += len(pending) + 5 * len(groups)
        self.dac += CRLF + "  Burst-%d ---------------" % n + CRLF
        lead = "    " + " ".join("%3d" % v for v in pending) if pending else ""
        for at in range(0, len(groups), 5):
            self.dac += lead + "".join("    " + " ".join("%3d" % v for v in g) for g in groups[at:at + 5]) + CRLF
            lead = ""
        self.dac += BURST_CLOSE + CRLF
        self.hat += hat_lines(n, groups, HZ)

    def sample0(self, n, st, t, dab_act, dat_act, act_act, s, heart=None):
        tnr, acc, act = tilt(*s)
        self.a90 += a90(n, a90_when(n - 1), *s)
        self.add("DAB", n, [str(t)] + dab_act + axis_counts(*s) + ([str(heart[0])] if heart else []), st)
        self.add("DAT", n, [safe_fixed(temperature(t), 3)] + dat_act + ([str(heart[1]), str(heart[2])] if heart else []),
                 st)
        self.add("TNR", n, tnr, st)
        self.add("ACC", n, acc, st)
        self.add("ACT", n, [safe_fixed(temperature(t), 3)] + act_act + act, st)

    def further(self, n, st, s, when):
        tnr, acc, act = tilt(*s)
        self.a90 += a90(n, when, *s)
        self.add("DAB", n, [NULL] * 7 + axis_counts(*s), st)
        self.add("TNR", n, tnr, st)
        self.add("ACC", n, acc, st)
        self.add("ACT", n, [NULL] * 3 + act, st)

    def write(self, folder, name, model, serial):
        metas = {"DAB": dab_meta(self.heart), "DAT": dat_meta(self.heart), "TNR": TNR_META, "ACC": ACC_META,
                 "ACT": ACT_META}
        rows = {kind: [(n, values, st) for (n, values), st in entries] for kind, entries in self.rows.items()}
        write_activity_case(folder, name, model, serial, metas, rows, self.raw, self.dac, self.a90,
                            hat_header(name, HZ, 10) + self.hat if self.heart else None, self.rqi)


def first_record(sets, samples, block, t, y_first=False):
    """Measurement 1: four samples a quarter minute apart, the summary (never corrected) and T."""
    values = sum((sample_bytes(*s, y_first=y_first) for s in samples), []) + block_bytes(*block) + word_bytes(t)
    assert len(values) == 44
    sets.record(1, values)
    dab_act, dat_act, act_act = block_values(*block)
    sets.sample0(1, stamp_at(0), t, dab_act, dat_act, act_act, samples[0])
    for k in range(1, 4):
        sets.further(1, stamp_at(0, 15 * k), samples[k], a90_when(0, 15 * k))


def model36_buffers_and_secondaries():
    """QBX Vessa-ACT with primary and secondary measurements (N = 2: every other measurement is a
    secondary temperature) and bursts of 4 stored with the summary (activity register 0x81). The
    last buffer record ends with the input and is not converted."""
    folder, name, serial = "model36_act", "MXL360", 360
    s = Sets()
    first_record(s, [(0, 0, 1000), (600, 0, 800), (0, -600, 800), (300, 400, 1200)],
                 (1234.75, 10, 80, 40, -1.5, 3.25), 2000)

    def secondary(n, t):
        s.record(n, word_bytes(t))
        st = stamp_at(n - 1)
        s.add("DAB", n, [str(t)], st)
        s.add("DAT", n, [safe_fixed(temperature(t), 3)], st)
        s.add("ACT", n, [safe_fixed(temperature(t), 3)], st)

    def buffer(n, samples, block, t):
        values = sum((sample_bytes(*x) for x in samples), []) + block_bytes(*block) + word_bytes(t)
        assert len(values) == 44
        s.record(n, values)
        dab_act, dat_act, act_act = block_values(*block, burst=4)
        s.sample0(n, stamp_at(n - 1), t, dab_act, dat_act, act_act, samples[0])
        for k in range(1, 4):
            s.further(n, stamp_at(n - 1, 15 * k), samples[k], a90_when(n - 1, 15 * k))

    secondary(2, 2010)
    buffer(3, [(480, 600, 640), (-1000, 0, 0), (0, 0, -1000), (200, 300, 600)], (25000.25, 5, 900, 300, 0.75, -2.25),
           2100)
    secondary(4, 2110)
    buffer(5, [(100, 200, 200), (0, 1000, 0), (-1200, 0, 500), (0, 0, 1000)], (float("nan"), 0, 0, 0, 3.0e9, -7.9),
           1990)
    secondary(6, 1500)
    s.raw += [7, 8, 9, 10, 11, 12, 13, 14, 15, 16]  # the start of a buffer record
    s.write(folder, name, "QBX Vessa-ACT", serial)


def model36_fast_buffers():
    """QBX Vessa-ACT with bursts of 120 a minute stored with the summary (activity register
    0x86, no secondary measurements): a 740-value buffer record whose further samples lie
    (60000 div 120) x k = 500 k milliseconds into the measurement's minute, their 90-degree tilt
    times with milliseconds after the decimal point. The summary is corrected (bursts of 30 or
    more)."""
    folder, name, serial = "model36_fast", "MXL361", 361
    s = Sets()
    first_record(s, [(0, 0, 1000)] * 4, (6.0, 12, 50, 30, 0.0, 0.0), 2000)
    samples = [(0, 0, 1000) if k % 2 == 0 else (600, 0, 800) for k in range(120)]
    block, t = (1234.75, 10, 80, 40, -1.5, 3.25), 2010
    values = sum((sample_bytes(*x) for x in samples), []) + block_bytes(*block) + word_bytes(t)
    assert len(values) == 740
    s.record(2, values)
    dab_act, dat_act, act_act = block_values(*block, burst=120)
    s.sample0(2, stamp_at(1), t, dab_act, dat_act, act_act, samples[0])
    for k in range(1, 120):
        ms = 500 * k
        s.further(2, stamp_at(1, ms // 1000, ms % 1000), samples[k], a90_when(1, ms // 1000, ms % 1000))
    s.write(folder, name, "QBX Vessa-ACT", serial)


def model40_summaries():
    """QBX Wisk-ACT with firmware 3 (the first word of a sample is Y), bursts of 30 a minute
    without the stored burst (activity register 0x04): the AvgEA and MaxEA correction applies to
    every summary but the first record's."""
    folder, name, serial = "model40_act", "MWL400", 400
    s = Sets()
    first_record(s, [(600, 0, 800), (0, -600, 800), (480, 600, 640), (0, 0, 1000)], (6.0, 12, 50, 30, 0.0, 0.0), 1800,
                 y_first=True)
    summaries = [(1000.0, 12, 50, 30, 0.5, 1.25), (1000.75, 25, 50, 30, -0.25, 2.0), (3.0, 12, 40, 12, 0.0, 0.0),
                 (3.0e9, 0, 0, 0, float("nan"), -7.9)]
    for n, (block, t) in enumerate(zip(summaries, [1810, 1820, 1830, 1840]), 2):
        s.record(n, block_bytes(*block) + word_bytes(t))
        dab_act, dat_act, act_act = block_values(*block, burst=30)
        st = stamp_at(n - 1)
        s.add("DAB", n, [str(t)] + dab_act + [NULL] * 3, st)
        s.add("DAT", n, [safe_fixed(temperature(t), 3)] + dat_act, st)
        s.add("ACT", n, [safe_fixed(temperature(t), 3)] + act_act + [NULL] * 5, st)
    s.write(folder, name, "QBX Wisk-ACT", serial)


HZ = 200


def heart_word(hr, qi):
    return hr | (qi << 10)


def heart_first_record(sets, samples, block, t, hr, qi):
    """Measurement 1 of the heart-rate activity recorders: four samples, the summary (never
    corrected), T and the heart word sharing their high nibbles in the last byte."""
    word = heart_word(hr, qi)
    values = (sum((sample_bytes(*x) for x in samples), []) + block_bytes(*block) +
              [t & 255, word & 255, (t >> 8) | ((word >> 8) << 4)])
    assert len(values) == 45
    sets.record(1, values)
    dab_act, dat_act, act_act = block_values(*block)
    sets.sample0(1, stamp_at(0), t, dab_act, dat_act, act_act, samples[0], (word, hr, qi))
    for k in range(1, 4):
        sets.further(1, stamp_at(0, 15 * k), samples[k], a90_when(0, 15 * k))


def model38_mode(mode):
    """QBX Vessa-HRT ACT with interval type 1 in one mode: 3 heart records, 5 activity records
    without a heart word, 7 activity records with one, 65 temperature records; bursts of 30 a
    minute, not stored (activity register 0x04), no ECG bursts. Whatever the mode, the pass starts
    with the long first record. Conversion after a retrieval: the quality filter passes every
    heart rate."""
    folder, name, serial = "model38_mode%d" % mode, "MAL38%d" % (mode % 10), 380 + mode % 10
    s = Sets(heart=True)
    heart_first_record(s, [(0, 0, 1000), (600, 0, 800), (0, -600, 800), (480, 600, 640)],
                       (500.75, 8, 60, 25, 1.5, -0.5), 2000, 72, 1)
    temps = [2010, 2020, 2030]
    for n, t in enumerate(temps, 2):
        st = stamp_at(n - 1)
        temp = safe_fixed(temperature(t), 3)
        if mode == 3:
            hr, qi = [(80, 0), (530, 2), (1023, 3)][n - 2]
            word = heart_word(hr, qi)
            s.record(n, [t & 255, word & 255, (t >> 8) | ((word >> 8) << 4)])
            s.add("DAB", n, [str(t)] + [NULL] * 9 + [str(word)], st)
            s.add("DAT", n, [temp] + [NULL] * 7 + [str(hr), str(qi)], st)
        elif mode == 65:
            s.record(n, word_bytes(t))
            s.add("DAB", n, [str(t)], st)
            s.add("DAT", n, [temp], st)
        else:
            block = [(1000.25, 12, 50, 30, 0.5, 1.25), (20000.75, 25, 50, 30, -0.25, 2.0),
                     (2.0, 0, 40, 0, 0.0, 0.0)][n - 2]
            dab_act, dat_act, act_act = block_values(*block, burst=30)
            if mode == 5:
                s.record(n, block_bytes(*block) + word_bytes(t))
                heart = [NULL, NULL, NULL]
            else:
                hr, qi = [(95, 0), (120, 1), (60, 3)][n - 2]
                word = heart_word(hr, qi)
                s.record(n, block_bytes(*block) + [t & 255, word & 255, (t >> 8) | ((word >> 8) << 4)])
                heart = [str(word), str(hr), str(qi)]
            s.add("DAB", n, [str(t)] + dab_act + [NULL] * 3 + heart[:1], st)
            s.add("DAT", n, [temp] + dat_act + heart[1:], st)
            s.add("ACT", n, [temp] + act_act, st)
    s.write(folder, name, "QBX Vessa-HRT ACT", serial)


def model38_ecg(folder, name, serial, mode, act_buffer=False, long_burst=False):
    """QBX Vessa-HRT ACT with interval type 1 storing ECG bursts (the save buffer option) in mode 3
    (heart records) or 7 (activity and heart records): the long first record, then two records
    whose ECG burst lies between the activity values (mode 7) and the heart record. The burst
    echo begins on a line of its own after a blank line, the activity values read before it
    lead its first line; the heart record's echo follows the burst. Mode 7 without the stored
    accelerometer burst (bursts of 30 a minute, corrected summaries) adds no ACT row; with it
    (bursts of 4) sample 0 carries the measurement's rows and samples 1..3 their own at seconds
    15, 30 and 45. The raw heart rate and QI of every burst measurement go to the .RQI list."""
    s = Sets(heart=True)
    heart_first_record(s, [(0, 0, 1000), (600, 0, 800), (0, -600, 800), (480, 600, 640)],
                       (500.75, 8, 60, 25, 1.5, -0.5), 2000, 72, 1)
    hearts = [(95, 0), (530, 2)]
    blocks = [(1000.25, 12, 50, 30, 0.5, 1.25), (20000.75, 25, 50, 30, -0.25, 2.0)]
    bursts = [[(300, 400, 1200), (-1000, 0, 0), (0, 0, -1000), (200, 300, 600)],
              [(100, 200, 200), (0, 1000, 0), (0, 0, 1000), (600, 0, 800)]]
    for n, t in enumerate([2010, 2020], 2):
        st = stamp_at(n - 1)
        temp = safe_fixed(temperature(t), 3)
        hr, qi = hearts[n - 2]
        word = heart_word(hr, qi)
        pending = []
        if mode == 7:
            block = blocks[n - 2]
            samples = bursts[n - 2] if act_buffer else []
            pending = sum((sample_bytes(*x) for x in samples), []) + block_bytes(*block)
        s.burst(n, burst_groups(375 if long_burst else 150, n * 17), pending)
        s.record(n, [t & 255, word & 255, (t >> 8) | ((word >> 8) << 4)])
        s.rqi.append("%d\t%d\t%d" % (n, hr, qi))
        if mode == 3:
            s.add("DAB", n, [str(t)] + [NULL] * 9 + [str(word)], st)
            s.add("DAT", n, [temp] + [NULL] * 7 + [str(hr), str(qi)], st)
        elif not act_buffer:
            dab_act, dat_act, _ = block_values(*block, burst=30)
            s.add("DAB", n, [str(t)] + dab_act + [NULL] * 3 + [str(word)], st)
            s.add("DAT", n, [temp] + dat_act + [str(hr), str(qi)], st)
        else:
            dab_act, dat_act, act_act = block_values(*block, burst=4)
            s.sample0(n, st, t, dab_act, dat_act, act_act, samples[0], (word, hr, qi))
            for k in range(1, 4):
                s.further(n, stamp_at(n - 1, 15 * k), samples[k], a90_when(n - 1, 15 * k))
    s.write(folder, name, "QBX Vessa-HRT ACT", serial)


def g1_sample_bytes(x, y, z):
    """A first-generation sample: Y, X, Z as stored signed words."""
    return word_bytes(y & 0xFFFF) + word_bytes(x & 0xFFFF) + word_bytes(z & 0xFFFF)


def temperature_pair(first, second):
    """Three bytes: the second temperature's low byte, the first's, then both high nibbles (the
    first's in the high half)."""
    return [second & 255, first & 255, (second >> 8) | ((first >> 8) << 4)]


def variance(values):
    mean = sum(D(v) for v in values) / len(values)
    return sum((D(v) - mean) ** 2 for v in values) / (len(values) - 1)


def model34_full_pairs():
    """QBX Ulvo-ACT without primary and secondary measurements, a measurement every 15 seconds:
    the first record (one sample and its temperature; the record's second temperature belongs to
    no measurement), then records of two samples with their temperatures. The external
    accelerations of each minute (hh:mm:01 .. hh:mm+1:00) give its variance over n - 1 and its
    category, written to the minute's last DAT and ACT rows when the next minute's first value
    comes: measurement 1 (12:00:00) is alone in its minute; measurements 2..5 (12:00:15 ..
    12:01:00) close with measurement 6; 6 and 7 stay open at the end."""
    folder, name, serial = "model34_act", "CXL340", 340
    samples = [(0, 0, 1000), (0, 0, 1000), (300, 400, 1200), (200, 300, 600), (100, 200, 200), (600, 0, 800),
               (-1000, 0, 0)]
    temps = [2000, 2005, 2010, 2015, 2020, 2025, 2030]
    raw, dac, read = [], LINE1, 0
    records = [g1_sample_bytes(*samples[0]) + temperature_pair(temps[0], 4000)]
    for k in (1, 3, 5):
        records.append(g1_sample_bytes(*samples[k]) + g1_sample_bytes(*samples[k + 1]) +
                       temperature_pair(temps[k], temps[k + 1]))
    last_meas = [1, 3, 5, 7]
    for i, rec in enumerate(records):
        raw += rec
        read += len(rec)
        # One line a record; only measurement 1's line carries the number and position.
        dac += ("\t%5d %7d" % (1, read) if i == 0 else "") + "    " + " ".join("%3d" % v for v in rec) + CRLF
    rows = {k: [] for k in ("DAB", "DAT", "TNR", "ACC", "ACT")}
    deviations = []
    a90_lines = ""
    for n, (sm, t) in enumerate(zip(samples, temps), 1):
        sec = (n - 1) * 15
        st = "02.01.2024 %02d:%02d:%02d" % (12, sec // 60, sec % 60)
        a90_lines += a90(n, a90_when(sec // 60, sec % 60), *sm, mirror_x=True)
        tnr, acc, act = tilt(*sm)
        temp = safe_fixed(temperature(t), 3)
        rows["DAB"].append([n, [str(t)] + axis_counts(*sm), st])
        rows["DAT"].append([n, [temp, NULL, NULL, act[3]], st])
        rows["TNR"].append([n, tnr, st])
        rows["ACC"].append([n, acc, st])
        rows["ACT"].append([n, [temp, NULL, NULL] + act, st])
        deviations.append(int(act[3]))
    v = variance(deviations[1:5])
    for kind in ("DAT", "ACT"):
        rows[kind][4][1][1] = safe_fixed(v, 0)
        rows[kind][4][1][2] = str(category(v))
    metas = {
        "DAB": layout([("A", 0, "Temp-bin", "clRed"), ("S", 0, "Tbin", "clRed", 0, "Temp", 0),
                       ("A", 1, "Tilt-bin", "clGreen"), ("S", 1, "X-tilt-bin", "clGreen", 1, "X-tilt", 0),
                       ("S", 2, "Y-tilt-bin", "$00404080", 1, "Y-tilt", 0),
                       ("S", 3, "Z-tilt-bin", "$00FF0080", 1, "Z-tilt", 0)]),
        "DAT": layout([("A", 0, "Temperature(°C)", "clRed"), ("S", 0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3),
                       ("A", 1, "VAR(Minute)", "clMaroon"), ("S", 1, "VAR(Minute)", "clMaroon", 1, "VAR(Minute)", 0),
                       ("A", 2, "ACT", "clFuchsia"), ("S", 2, "ACT", "clFuchsia", 2, "ACT", 0),
                       ("A", 3, "EA(mg)", "clBlack"), ("S", 3, "EA(mg)", "clBlack", 3, "EA(mg)", 0)]),
        "TNR": TNR_META, "ACC": ACC_META, "ACT": ACT_META}
    write_activity_case(folder, name, "QBX Ulvo-ACT", serial, metas, rows, raw, dac, a90_lines)


def hr_act_dat_meta():
    return layout([("A", 0, "Temperature(°C)", "clRed"), ("S", 0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3),
                   ("A", 1, "Heart rate(bpm)", "clBlue"), ("S", 1, "Heart rate(bpm)", "clBlue", 1, "HR(bpm)", 0),
                   ("A", 2, "QI", "clGreen"), ("S", 2, "QI", "clGreen", 2, "QI", 0),
                   ("A", 3, "VAR(Minute)", "clMaroon"), ("S", 3, "VAR(Minute)", "clMaroon", 3, "VAR(Minute)", 0),
                   ("A", 4, "ACT", "clFuchsia"), ("S", 4, "ACT", "clFuchsia", 4, "ACT", 0),
                   ("A", 5, "EA(mg)", "clBlack"), ("S", 5, "EA(mg)", "clBlack", 5, "EA(mg)", 0)])


def hr_act_dab_meta():
    return layout([("A", 0, "Temp-bin", "clRed"), ("S", 0, "Tbin", "clRed", 0, "Temp", 0),
                   ("A", 1, "Heart rate", "clBlue"), ("S", 1, "Heart rate", "clBlue", 1, "HR", 0),
                   ("A", 2, "Tilt-bin", "clGreen"), ("S", 2, "X-tilt-bin", "clGreen", 2, "X-tilt", 0),
                   ("S", 3, "Y-tilt-bin", "$00404080", 2, "Y-tilt", 0),
                   ("S", 4, "Z-tilt-bin", "$00FF0080", 2, "Z-tilt", 0)])


class BurstDac(Dac):
    """The heart-rate echo of Dac, with a burst read while a record's echo is still pending: the
    pending values lead the burst's first line."""

    def burst(self, meas, groups):
        self.text += CRLF + "  Burst-%d ---------------" % meas + CRLF
        for at in range(0, len(groups), 5):
            self.text += self.pending + "".join("    " + " ".join("%3d" % v for v in g) for g in groups[at:at + 5]) + CRLF
            self.pending = ""
        self.text += BURST_CLOSE + CRLF


def burst_hat_lines(meas, groups, hz, seconds_of_day):
    """The .HAT lines of a burst of measurement `meas` taken at `seconds_of_day`."""
    lines, index = [], 0
    for g in groups:
        for v in group_samples(g):
            ms = seconds_of_day * 1000 + index * 1000 // hz
            assert (index * 1000) % hz == 0
            when = "%02d:%02d:%02d.%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)
            lines.append("\t".join([str(meas), "02.01.24 " + when, str(v)]))
            index += 1
    return lines


def model32_full_blocks():
    """QBX Ulvo-HRT ACT, a measurement every 15 seconds; interval type 1 with primary and
    secondary measurements of temperature and acceleration (mode 0x05), N = 3, storing short ECG
    bursts (150 groups, 200 Hz). The first record is a sample and a heart record (no burst, the
    quality filter started); every later block is one record of two samples with their
    temperatures (two measurements without heart word), then a sample, the burst and the heart
    record of the third measurement. The echo of a block holds its last sample and heart record;
    the sample's echo is still pending when the burst starts and leads its first line. The
    minutes as in model34_full_pairs; VAR(Minute) and ACT are the fourth and fifth DAT columns.
    Conversion after a retrieval: the filter passes every heart rate."""
    folder, name, serial, hz = "model32_hract", "CHL320", 320, 200
    samples = [(0, 0, 1000), (600, 0, 800), (0, -600, 800), (480, 600, 640), (300, 400, 1200), (200, 300, 600),
               (100, 200, 200)]
    temps = [2000, 2005, 2010, 2015, 2020, 2025, 2030]
    hearts = {1: (72, 1), 4: (80, 0), 7: (530, 2)}
    raw, dac, read = [], BurstDac(), 0
    hat, rqi_lines = hat_header(name, hz, 10), []

    def heart_bytes(t, hr, qi):
        word = heart_word(hr, qi)
        return [t & 255, word & 255, (t >> 8) | ((word >> 8) << 4)]

    def take(values, continued=False):
        nonlocal raw, read
        raw += values
        read += len(values)
        if not continued:
            dac.pending = ""
        dac.read(values)

    # Measurement 1.
    take(g1_sample_bytes(*samples[0]))
    take(heart_bytes(temps[0], *hearts[1]), True)
    dac.echo(1, read)
    for first in (1, 4):  # blocks of measurements 2..4 and 5..7
        a, b, c = first, first + 1, first + 2  # 0-based sample indexes
        take(g1_sample_bytes(*samples[a]) + g1_sample_bytes(*samples[b]) + temperature_pair(temps[a], temps[b]))
        take(g1_sample_bytes(*samples[c]))
        meas = c + 1
        groups = burst_groups(150, meas * 11)
        for g in groups:
            raw += g
        read += 750
        dac.burst(meas, groups)
        hat += burst_hat_lines(meas, groups, hz, 12 * 3600 + (meas - 1) * 15)
        rqi_lines.append("\t".join([str(meas), str(hearts[meas][0]), str(hearts[meas][1])]))
        take(heart_bytes(temps[c], *hearts[meas]), True)
        dac.echo(meas, read)

    rows = {k: [] for k in ("DAB", "DAT", "TNR", "ACC", "ACT")}
    deviations = []
    a90_lines = ""
    for n, (sm, t) in enumerate(zip(samples, temps), 1):
        sec = (n - 1) * 15
        st = "02.01.2024 %02d:%02d:%02d" % (12, sec // 60, sec % 60)
        a90_lines += a90(n, a90_when(sec // 60, sec % 60), *sm, mirror_x=True)
        tnr, acc, act = tilt(*sm)
        temp = safe_fixed(temperature(t), 3)
        if n in hearts:
            hr, qi = hearts[n]
            rows["DAB"].append([n, [str(t), str(heart_word(hr, qi))] + axis_counts(*sm), st])
            rows["DAT"].append([n, [temp, str(hr), str(qi), NULL, NULL, act[3]], st])
        else:
            rows["DAB"].append([n, [str(t), NULL] + axis_counts(*sm), st])
            rows["DAT"].append([n, [temp, NULL, NULL, NULL, NULL, act[3]], st])
        rows["TNR"].append([n, tnr, st])
        rows["ACC"].append([n, acc, st])
        rows["ACT"].append([n, [temp, NULL, NULL] + act, st])
        deviations.append(int(act[3]))
    v = variance(deviations[1:5])
    rows["DAT"][4][1][3], rows["DAT"][4][1][4] = safe_fixed(v, 0), str(category(v))
    rows["ACT"][4][1][1], rows["ACT"][4][1][2] = safe_fixed(v, 0), str(category(v))
    metas = {"DAB": hr_act_dab_meta(), "DAT": hr_act_dat_meta(), "TNR": TNR_META, "ACC": ACC_META, "ACT": ACT_META}
    write_activity_case(folder, name, "QBX Ulvo-HRT ACT", serial, metas, rows, raw, dac.text, a90_lines, hat, rqi_lines)


class HeartActivityCase:
    """A first-generation heart-rate activity case built measurement by measurement: the raw
    values with their echo (five measurements a line, the echo of a record pending until its
    decoder writes it), the rows of the five data sets, the 90-degree tilt lines, the bursts and
    the minutes of the external acceleration."""

    def __init__(self, interval):
        self.interval = interval
        self.raw, self.read, self.dac = [], 0, BurstDac()
        self.rows = {k: [] for k in ("DAB", "DAT", "TNR", "ACC", "ACT")}
        self.a90, self.hat, self.rqi = "", [], []
        self.minute, self.values = 0, []

    def seconds(self, n):
        return (n - 1) * self.interval

    def stamp(self, n):
        sec = self.seconds(n)
        return "02.01.2024 %02d:%02d:%02d" % (12 + sec // 3600, sec // 60 % 60, sec % 60)

    def take(self, values, continued=False):
        self.raw += values
        self.read += len(values)
        if not continued:
            self.dac.pending = ""
        self.dac.read(values)

    def echo(self, n):
        self.dac.echo(n, self.read)

    def burst(self, n, hz):
        groups = burst_groups(150, n * 13)
        self.raw += sum(groups, [])
        self.read += 750
        self.dac.burst(n, groups)
        self.hat += burst_hat_lines(n, groups, hz, 12 * 3600 + self.seconds(n))

    def add(self, kind, n, values):
        self.rows[kind].append([n, values, self.stamp(n)])

    def temperature_only(self, n, t, heart=None):
        temp = safe_fixed(temperature(t), 3)
        if heart:
            hr, qi = heart
            self.add("DAB", n, [str(t), str(heart_word(hr, qi))])
            self.add("DAT", n, [temp, str(hr), str(qi)])
        else:
            self.add("DAB", n, [str(t)])
            self.add("DAT", n, [temp])

    def sample(self, n, s, t=None, heart=None):
        """A measurement with a sample: full (t), with its heart word (heart) or acceleration only."""
        tnr, acc, act = tilt(*s)
        sec = self.seconds(n)
        self.a90 += a90(n, a90_when(sec // 60, sec % 60), *s, mirror_x=True)
        self.close_minute(n, sec, int(act[3]))
        temp = safe_fixed(temperature(t), 3) if t is not None else NULL
        word, hr, qi = (str(heart_word(*heart)), str(heart[0]), str(heart[1])) if heart else (NULL, NULL, NULL)
        self.add("DAB", n, [str(t) if t is not None else NULL, word] + axis_counts(*s))
        self.add("DAT", n, [temp, hr, qi, NULL, NULL, act[3]])
        self.add("TNR", n, tnr)
        self.add("ACC", n, acc)
        self.add("ACT", n, [temp, NULL, NULL] + act)

    def close_minute(self, n, sec, deviation):
        """The minute of a sample (hh:mm:01 .. hh:mm+1:00); the first sample of a later minute
        writes the variance over n - 1 and the category of the closed one to the DAT row of the
        measurement before it and to the last ACT row."""
        minute = (12 * 3600 + sec - 1) // 60
        if minute != self.minute:
            act_row = len(self.rows["ACT"]) - 1
            if act_row >= 0 and len(self.values) > 1:
                v = variance(self.values)
                self.rows["DAT"][n - 2][1][3:5] = [safe_fixed(v, 0), str(category(v))]
                self.rows["ACT"][act_row][1][1:3] = [safe_fixed(v, 0), str(category(v))]
            self.minute, self.values = minute, []
        self.values.append(deviation)

    def write(self, folder, name, serial, hz):
        metas = {"DAB": hr_act_dab_meta(), "DAT": hr_act_dat_meta(), "TNR": TNR_META, "ACC": ACC_META,
                 "ACT": ACT_META}
        write_activity_case(folder, name, "QBX Ulvo-HRT ACT", serial, metas, self.rows, self.raw, self.dac.text,
                            self.a90, hat_header(name, hz, 10) + self.hat, self.rqi)


def heart_record_bytes(t, hr, qi):
    word = heart_word(hr, qi)
    return [t & 255, word & 255, (t >> 8) | ((word >> 8) << 4)]


def hr_act_first(c, s, t, heart):
    """Measurement 1: a sample and a heart record, never a burst; echoed at once."""
    c.take(g1_sample_bytes(*s))
    c.take(heart_record_bytes(t, *heart), True)
    c.sample(1, s, t, heart)
    c.echo(1)


def model32_temperature_blocks():
    """QBX Ulvo-HRT ACT, a measurement a minute; interval type 1 with primary and secondary
    temperatures (mode 0x01), N = 3, storing short ECG bursts at 200 Hz. A block is one pair of
    temperatures (two temperature-only measurements), the burst and the heart record of the third
    measurement (a heart rate without sample, its raw values in the .RQI list); the pair's echo is
    still pending when the burst starts. The last block's pair ends the memory with the 0xFFF
    filler: its second measurement is counted but has no rows, and the block writes no echo."""
    folder, name, serial, hz = "model32_temp_blocks", "CHT320", 321, 200
    c = HeartActivityCase(60)
    hr_act_first(c, (0, 0, 1000), 2000, (72, 1))
    c.take(temperature_pair(2005, 2010))
    c.temperature_only(2, 2005)
    c.temperature_only(3, 2010)
    c.burst(4, hz)
    c.take(heart_record_bytes(2015, 95, 0), True)
    c.rqi.append("4\t95\t0")
    c.temperature_only(4, 2015, (95, 0))
    c.echo(4)
    c.take(temperature_pair(2020, 0xFFF))
    c.temperature_only(5, 2020)
    c.write(folder, name, serial, hz)


def model32_acceleration_blocks():
    """QBX Ulvo-HRT ACT, a measurement every 15 seconds; interval type 1 with primary and
    secondary accelerations (mode 0x04), N = 3, no bursts. A block is two samples alone, then a
    sample and a heart record: the echo holds only the block's last sample and heart record. The
    minutes as in model34_full_pairs: measurements 2..5 (one acceleration only) close with 6."""
    folder, name, serial, hz = "model32_acc_blocks", "CHA320", 322, 200
    c = HeartActivityCase(15)
    samples = [(0, 0, 1000), (600, 0, 800), (0, -600, 800), (480, 600, 640), (300, 400, 1200), (200, 300, 600),
               (100, 200, 200)]
    hr_act_first(c, samples[0], 2000, (72, 1))
    for first, t, heart in ((2, 2010, (80, 0)), (5, 2020, (120, 3))):
        for n in (first, first + 1):
            c.take(g1_sample_bytes(*samples[n - 1]))
            c.sample(n, samples[n - 1])
        c.take(g1_sample_bytes(*samples[first + 1]))
        c.take(heart_record_bytes(t, *heart), True)
        c.sample(first + 2, samples[first + 1], t, heart)
        c.echo(first + 2)
    c.write(folder, name, serial, hz)


def model32_alternate_records():
    """QBX Ulvo-HRT ACT, a measurement a minute; interval type 1 in mode 0x41: every record is a
    sample with two temperatures, the first a measurement of its own, the second with the
    sample (no heart word); echoed once a record."""
    folder, name, serial, hz = "model32_alternate", "CHR320", 323, 200
    c = HeartActivityCase(60)
    hr_act_first(c, (0, 0, 1000), 2000, (72, 1))
    for n, s, (t1, t2) in ((2, (600, 0, 800), (2005, 2010)), (4, (-1000, 0, 0), (2015, 2020))):
        c.take(g1_sample_bytes(*s) + temperature_pair(t1, t2))
        c.temperature_only(n, t1)
        c.sample(n + 1, s, t2)
        c.echo(n + 1)
    c.write(folder, name, serial, hz)


def main():
    model34_full_pairs()
    model32_full_blocks()
    model32_temperature_blocks()
    model32_acceleration_blocks()
    model32_alternate_records()
    model36_buffers_and_secondaries()
    model36_fast_buffers()
    model40_summaries()
    for mode in (3, 5, 7, 65):
        model38_mode(mode)
    model38_ecg("model38_mode3_ecg", "MAE383", 383, 3, long_burst=True)
    model38_ecg("model38_mode7_ecg", "MAE387", 387, 7)
    model38_ecg("model38_mode7_ecg_acc", "MAB387", 387, 7, act_buffer=True)


if __name__ == "__main__":
    main()
