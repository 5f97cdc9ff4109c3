#!/usr/bin/env python3
"""Golden files of the tilt and compass recorders, worked out from the record layouts, the tilt
and heading rules, the burst and activity-minute rules and the data-file and echo rules,
independently of the program.

Every case as in tp_golden.py: one measurement a minute from 02.01.2024 12:00:00, creation time
04.03.2024 10:20:30, sequence 2, dates dd.mm.yyyy, times hh:nn:ss, decimal point, TAB.
Tilt calibration: every axis has its midpoint at 2000 and a span of 1000 counts (500 counts are
1 g); the external-acceleration limit is 100 mg. Angles with one decimal. Run it to rewrite the
case folders beside it."""
import math
import os
import sys
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tp_golden import (CREATED, CRLF, Echo, axis, dad, data_set, fixed, nibble_record, oor, pressure,  # noqa: E402
                       safe_fixed, series, stamp, temperature, write)
from ctd_golden import UsbEcho, bpd_set, le, tlc  # noqa: E402

D = Decimal
DEG = 57.295779513082320877
G0 = 9.80665
MID, SPAN, EAL = 2000, 1000, 100


# ---- the tilt of one sample ----

def round_even(v):
    return int(round(v))


def clamp_unit(v):
    return max(-1.0, min(1.0, v))


class Tilt:
    """The conversion's tilt of a pass, without the 90-degree sum, quiescent and offset steps
    (all off in these cases); keeps the roll hold from sample to sample."""

    def __init__(self, invert_y=False, invert_z=False):
        self.invert_y, self.invert_z = invert_y, invert_z
        self.roll_hold = 1000.0

    def sample(self, x, y, z):
        cx, cy, cz = x - MID, y - MID, z - MID
        if self.invert_y:
            cy = -cy
        if self.invert_z:
            cz = -cz
        r = {"raw_length": round_even(math.sqrt(cx * cx + cy * cy + cz * cz))}
        gx, gy, gz = cx * 2.0 / SPAN, cy * 2.0 / SPAN, cz * 2.0 / SPAN
        length = math.sqrt(gx * gx + gy * gy + gz * gz)
        r["length_mg"] = round_even(length * 1000)
        r["deviation"] = abs(r["length_mg"] - 1000)
        r["eal"] = 1 if r["deviation"] >= EAL else 0
        r["round"] = (round_even(cx), round_even(cy), round_even(cz))
        r["axis_mg"] = (round_even(gx * 1000), round_even(gy * 1000), round_even(gz * 1000))
        r["acc"] = (length * G0, gx * G0, gy * G0, gz * G0)
        roll = math.atan2(-gy, gz) * DEG
        pitch = math.atan2(-gx, math.sqrt(gy * gy + gz * gz)) * DEG
        if abs(pitch) <= 65 or self.roll_hold == 1000.0:
            self.roll_hold = roll
        else:
            roll = self.roll_hold
        r["roll"] = roll

        def angle(v, a, b, sign):
            q = a * a + b * b
            if q == 0:
                return sign * math.asin(clamp_unit(v)) * 180 / math.pi
            return sign * math.atan(v / math.sqrt(q)) * 180 / math.pi

        r["angles"] = (angle(gx, gy, gz, -1), angle(gy, gx, gz, -1), angle(gz, gx, gy, 1))
        r["sum"] = sum(abs(a) for a in r["angles"])
        return r


def f1(v):
    """An angle with one decimal; the cases keep away from ties. A zero has no sign."""
    return safe_fixed(D(repr(v + 0.0)), 1)


def f3(v):
    return safe_fixed(D(repr(v + 0.0)), 3)


def a90_header(recorder):
    """The 90-degree tilt file: raw angles, corrected angles (the same here: no 90-degree sum
    step) and their sums, one decimal."""
    prefixes = ["#9\tChannel 1:", "#10\tChannel 2:", "#14\tChannel 3:", "#18\tChannel 4:", "#22\tChannel 5:",
                "#23\tChannel 6:", "#24\tChannel 7:", "#25\tChannel 8:"]
    channels = [("XYZ(°)", "X(°)"), ("XYZ(°)", "Y(°)"), ("XYZ(°)", "Z(°)"), ("XYZc(°)", "Xc(°)"),
                ("XYZc(°)", "Yc(°)"), ("XYZc(°)", "Zc(°)"), ("Sum(°)", "Sum(°)"), ("Sum(°)", "SumCor(°)")]
    lines = ["#0\tDate-time:\t" + CREATED, "#1\tRecorder:\t2-" + recorder, "#2\tFile type:\t1",
             "#3\tColumns:\t10", "#4\tChannels:\t8", "#5\tField separation:\t0", "#6\tDecimal point:\t.",
             "#7\tDate def.:\t.", "#8\tTime def.:\t:"]
    lines += ["%s\t%s\t%s\t1\t1" % (p, a, h) for p, (a, h) in zip(prefixes, channels)]
    lines += ["#19\tLine color:\t1\t2\t3\t4", "#30\tTrend Type Number:\t90"]
    return CRLF.join(lines) + CRLF


def a90_line(n, when, r):
    a = [f1(v) for v in r["angles"]]
    return "\t".join([str(n), when] + a + a + [f1(r["sum"]), f1(r["sum"])]) + CRLF


def tnr_values(r):
    return [str(r["length_mg"]), str(r["raw_length"])] + [str(v) for v in r["axis_mg"]] + [str(v) for v in r["round"]]


def acc_values(r):
    return [f3(v) for v in r["acc"]]


NULL = "____"

TNR_META = [axis(0, "Length(mg)", "clGreen"), series(0, "gn", "clGreen", 0, "gn", 0),
            series(1, "gr", "$00404080", 0, "gr", 0), axis(1, "Axis(mg)", "clBlue"),
            series(2, "Xn", "clBlue", 1, "Xn", 0), series(3, "Yn", "clRed", 1, "Yn", 0),
            series(4, "Zn", "clOlive", 1, "Zn", 0), axis(2, "Axis(count)", "clBlack"),
            series(5, "Xr", "clBlack", 2, "Xr", 0), series(6, "Yr", "$00FF0080", 2, "Yr", 0),
            series(7, "Zr", "$004080FF", 2, "Zr", 0)]
ACC_META = [axis(0, "Acceleration(g)", "clGreen"), series(0, "G", "clGreen", 0, "G", 3),
            series(1, "Xacc", "clBlue", 0, "Xacc", 3), series(2, "Yacc", "clRed", 0, "Yacc", 3),
            series(3, "Zacc", "clOlive", 0, "Zacc", 3)]
TILT_DAB_META = [axis(0, "Temp-bin", "clRed"), series(0, "Tbin", "clRed", 0, "Temp", 0),
                 axis(1, "Press-bin", "clBlue"), series(1, "Pbin", "clBlue", 1, "Press", 0),
                 axis(2, "Tilt-bin", "clGreen"), series(2, "X-tilt-bin", "clGreen", 2, "X-tilt", 0),
                 series(3, "Y-tilt-bin", "$00404080", 2, "Y-tilt", 0),
                 series(4, "Z-tilt-bin", "$00FF0080", 2, "Z-tilt", 0)]
TILT_DAT_META = [axis(0, "Temperature(°C)", "clRed"), series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3),
                 axis(1, "Pressure(Bar)", "clBlue"), series(1, "Press(Bar)", "clBlue", 1, "Press(Bar)", 3),
                 axis(2, "Angle(°)", "clGreen"), series(2, "Tilt-X(°)", "clGreen", 2, "Tilt-X(°)", 1),
                 series(3, "Tilt-Y(°)", "$00404080", 2, "Tilt-Y(°)", 1),
                 series(4, "Tilt-Z(°)", "$00FF0080", 2, "Tilt-Z(°)", 1),
                 axis(3, "EAL", "clSkyBlue"), series(5, "EAL", "clSkyBlue", 3, "EAL", 0)]


def usb_t(count):
    return D(-5) + D("0.001") * count


def usb_p(t_count, p_count):
    """The pressure of the USB line with its temperature load correction (see ctd_golden.py)."""
    return tlc(D("0.001") * p_count, usb_t(t_count), D(-5))


def axes_bytes(x, y, z):
    return le(y) + le(x) + le(z)


class UsbTiltCase:
    """Rows of the USB tilt and compass recorders as they come."""

    def __init__(self, invert_y=False, invert_z=False):
        self.tilt = Tilt(invert_y, invert_z)
        self.raw, self.read = [], 0
        self.echo = UsbEcho(0)
        self.dat, self.dab, self.tnr, self.acc, self.bpd = [], [], [], [], []
        self.a90 = ""

    def record(self, n, values, block=None):
        self.raw += values + (block or [])
        self.read += len(values) + len(block or [])
        if block is None:
            self.echo.add(n, self.read, values)
            return
        # A record and the block read after it: one echo line, each led by four blanks.
        head = Echo.prefix(n, self.read) + ("" if n == 1 else "    ")
        self.echo.text += head + Echo.record(values) + Echo.record(block) + CRLF

    def tilt_rows(self, n, when, x, y, z, single=True):
        r = self.tilt.sample(x, y, z)
        # The conversion's own date text (two-digit year); a single measurement's time has no
        # milliseconds.
        text = when.replace(".2024 ", ".24 ")
        self.a90 += a90_line(n, text[:-4] if single else text, r)
        self.tnr.append((n, when, tnr_values(r)))
        self.acc.append((n, when, acc_values(r)))
        return r


def rows(entries):
    return [(n, v) for n, _, v in entries], [w for _, w, _ in entries]


def write_tilt_case(folder, name, model, serial, raw, echo, sets, bpd, a90, extra_meta=None):
    """The files every tilt case writes: raw values, echo, data sets, pressure bins, out-of-range
    log and 90-degree tilt file."""
    write(folder, name + ".DAD", dad(raw))
    write(folder, name + ".DAC", echo)
    write_sets(folder, name, model, serial, sets, extra_meta)
    body, stamps = rows(bpd)
    write(folder, name + ".BPD", bpd_set(name, model, serial, body, stamps))
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))
    write(folder, name + ".A90", a90_header(name) + a90)


def write_sets(folder, name, model, serial, sets, extra_meta=None):
    for ext, meta, entries in sets:
        # The writer puts every axis line before the series lines.
        meta = [m for m in meta if m.startswith("##\tAxis")] + [m for m in meta if not m.startswith("##\tAxis")]
        body, stamps = rows(entries)
        extra = (extra_meta or {}).get(ext, ())
        write(folder, name + "." + ext, data_set(name + ext, model, serial, meta, body, stamps, extra))


# The roll channel of the tilt recorders whose mask has it, after their EAL axis.
ROLL_META = [axis(4, "Roll(°)", "$00404080"), series(6, "Roll(°)", "$00404080", 4, "Roll(°)", 1)]


def model35(folder, name, serial, new_firmware):
    """Model 35 (Tarvik tilt): T = -5 + 0.001 * count degC, P = 0.001 * count bar with the
    temperature load correction. Slot 1 has burst option 1 of 4 samples and the sensor code
    4 (older firmware: axes-only records of 6 bytes, Y X Z) or 6 (newer firmware: depth-and-axes
    records of 8 bytes, the pressure first). The first record is a full record of 10 bytes; two
    bursts follow, each a clock step, their samples at .000, .250, .500 and .750. The Y count is
    inverted for this model. Its channel mask (temperature, pressure, tilt, roll) gives the DAT
    data set a seventh series, the roll of every row."""
    case = UsbTiltCase(invert_y=True)
    t0, p0 = 20000, 1500
    first = (2000, 2000, 2500)  # level: gravity along +Z
    samples = [(2250, 2000, 2433), (2000, 2250, 2433), (1750, 2000, 2433), (2000, 1750, 2433),
               (2100, 2100, 2450), (1900, 2050, 2460), (2400, 2000, 2300), (2000, 2000, 2700)]
    pressures = [1600, 1610, 1620, 1630, 1700, 1710, 1720, 1730]
    values = le(t0) + le(p0) + axes_bytes(*first)
    case.record(1, values)
    when = stamp(1) + ".000"
    r = case.tilt_rows(1, when, *first)
    case.dat.append((1, when, [fixed(usb_t(t0), 3), safe_fixed(usb_p(t0, p0), 3)] + [f1(a) for a in r["angles"]] +
                     [str(r["eal"]), f1(r["roll"])]))
    case.dab.append((1, when, [str(t0), str(p0)] + [str(v) for v in first]))
    case.bpd.append((1, when, p0))
    n = 1
    for k, (xyz, p) in enumerate(zip(samples, pressures)):
        n += 1
        when = stamp(2 + k // 4) + ".%03d" % (k % 4 * 250)
        values = (le(p) if new_firmware else []) + axes_bytes(*xyz)
        case.record(n, values)
        r = case.tilt_rows(n, when, *xyz, single=False)
        angles = [f1(a) for a in r["angles"]] + [str(r["eal"]), f1(r["roll"])]
        if new_firmware:
            case.dat.append((n, when, [NULL, safe_fixed(usb_p(t0, p), 3)] + angles))
            case.dab.append((n, when, [NULL, str(p)] + [str(v) for v in xyz]))
            case.bpd.append((n, when, p))
        else:
            case.dat.append((n, when, [NULL, NULL] + angles))
            case.dab.append((n, when, [NULL, NULL] + [str(v) for v in xyz]))
    write_tilt_case(folder, name, "Tarvik tilt", serial, case.raw, case.echo.text,
                    [("DAT", TILT_DAT_META + ROLL_META, case.dat), ("DAB", TILT_DAB_META, case.dab),
                     ("TNR", TNR_META, case.tnr), ("ACC", ACC_META, case.acc)], case.bpd, case.a90)


SIXTEEN_POINTS = [(12, 33, 23), (34, 56, 45), (57, 78, 68), (79, 101, 90), (102, 123, 113), (124, 146, 135),
                  (147, 168, 157), (169, 191, 180), (192, 213, 203), (214, 236, 225), (237, 258, 248),
                  (259, 281, 270), (282, 303, 293), (304, 326, 315), (327, 348, 338)]


def sixteen_points(heading):
    for low, high, point in SIXTEEN_POINTS:
        if low <= heading <= high:
            return point
    return 0


def signed_bytes(v):
    return le(v & 0xFFFF)


# The compass columns after the tilt columns: heading, compass point, inclination and field.
COMPASS_DAT_META = TILT_DAT_META + [
    axis(4, "Compass", "$004080FF"), series(6, "Comp.Head(°)", "$004080FF", 4, "Comp.H(°)", 0),
    series(7, "Comp.4p(°)", "$00FF80FF", 4, "Comp.4p(°)", 0),
    series(8, "Inclination(°)", "clOlive", 4, "Inc.(°)", 0), axis(5, "Mag.vec(nT)", "clBlack"),
    series(9, "Mag.vec(nT)", "clBlack", 5, "F(nT)", 1)]
# The magnetometer's counts after the tilt counts.
COMPASS_DAB_META = TILT_DAB_META + [
    axis(3, "Compass", "$004080FF"), series(5, "Comp.U-bin", "$004080FF", 3, "Comp.U", 0),
    series(6, "Comp.V-bin", "$00FF80FF", 3, "Comp.V", 0), series(7, "Comp.W-bin", "clOlive", 3, "Comp.W", 0)]


def model39(folder, name, serial):
    """Model 39 (Tarvik compass), no bursts: each measurement is a full record of 10 bytes
    (temperature, pressure, Y, X, Z) and the compass block of 20 bytes the recorder computed
    (U, V, W, the compensated acceleration in 1/1024 g, heading, pitch and roll in tenths of a
    degree, the inner temperature count; all signed). Sixteen compass points; the heading
    adjustment off, so a negative heading stays negative and has no compass point. The Z count is
    inverted for this model."""
    case = UsbTiltCase(invert_z=True)
    measurements = [
        (20000, 1500, (2000, 2000, 1500), (100, -200, 300, 0, 0, -1024, 1234, 15, -25, 777)),
        (20100, 1510, (2100, 1950, 1520), (110, -210, 310, 512, -512, -1000, 3550, -300, 455, 778)),
        (20200, 1520, (1900, 2050, 1540), (-120, 220, -320, 100, 200, -1030, -50, 0, 0, 779)),
    ]
    dat_meta = [axis(0, "Temperature(°C)", "clRed"), series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3),
                axis(1, "Pressure(Bar)", "clBlue"), series(1, "Press(Bar)", "clBlue", 1, "Press(Bar)", 3),
                axis(2, "P&R(°)", "clGreen"), series(2, "Pitch(°)", "clGreen", 2, "Pitch(°)", 1),
                series(3, "Roll(°)", "$00404080", 2, "Roll(°)", 1), axis(3, "Compass", "$004080FF"),
                series(4, "Comp.Head(°)", "$004080FF", 3, "Comp.H(°)", 0),
                series(5, "Comp.16p(°)", "$00FF80FF", 3, "Comp.16p(°)", 0)]
    dab_meta = COMPASS_DAB_META + [
        axis(4, "Compass X/Y/Z", "clNavy"), series(8, "CompX", "clNavy", 4, "CompX", 0),
        series(9, "CompY", "clTeal", 4, "CompY", 0), series(10, "CompZ", "clPurple", 4, "CompZ", 0),
        axis(5, "Raw angles", "clGray"), series(11, "HeadingRaw", "clGray", 5, "HeadingRaw", 0),
        series(12, "PitchRaw", "clGreen", 5, "PitchRaw", 0), series(13, "RollRaw", "$00404080", 5, "RollRaw", 0),
        axis(6, "Ti-bin", "$004080FF"), series(14, "TiRaw", "$004080FF", 6, "Ti", 0)]
    dax = []  # the tilt of each measurement beside its temperature and pressure
    for n, (t, p, xyz, block) in enumerate(measurements, 1):
        full = le(t) + le(p) + axes_bytes(*xyz)
        block_bytes = sum((signed_bytes(v) for v in block), [])
        case.record(n, full, block_bytes)
        when = stamp(n) + ".000"
        r = case.tilt_rows(n, when, *xyz)
        dax.append((n, when, [fixed(usb_t(t), 3), safe_fixed(usb_p(t, p), 3)] + [f1(a) for a in r["angles"]] +
                    [str(r["eal"])]))
        u, v, w, cx, cy, cz, heading, pitch, roll, ti = block
        mg = [int((D(c) / 1024 * 1000).quantize(D(1), rounding="ROUND_HALF_EVEN")) for c in (cx, cy, cz)]
        h = D(heading) / 10
        case.dat.append((n, when, [fixed(usb_t(t), 3), safe_fixed(usb_p(t, p), 3), fixed(D(pitch) / 10, 1),
                                   fixed(D(roll) / 10, 1), fixed(h, 0), str(sixteen_points(int(h)))]))
        case.dab.append((n, when, [str(t), str(p)] + [str(c) for c in xyz] + [str(u), str(v), str(w)] +
                         [str(c) for c in mg] + [str(heading), str(pitch), str(roll), str(ti)]))
        case.bpd.append((n, when, p))
    write_tilt_case(folder, name, "Tarvik compass", serial, case.raw, case.echo.text,
                    [("DAT", dat_meta, case.dat), ("DAB", dab_meta, case.dab), ("TNR", TNR_META, case.tnr),
                     ("ACC", ACC_META, case.acc), ("DAX", TILT_DAT_META, dax)], case.bpd, case.a90)


class DacLines:
    """The raw echo of a model with `per_line` measurements a line: a line starts with the
    prefix of its first measurement; measurement 1 always takes a prefix."""

    def __init__(self, per_line):
        self.text = "------------  1  -----------------------------------" + CRLF
        self.per_line, self.last = per_line, 0

    def write(self, meas, read, echo):
        if meas == 1:
            self.last = 1
            self.text += Echo.prefix(meas, read) + echo
        elif meas > self.last and (meas - self.last) % self.per_line == 0:
            self.text += CRLF + Echo.prefix(meas, read) + echo
            self.last = meas
        else:
            self.text += echo


def variance(values):
    mean = D(sum(values)) / len(values)
    return sum((D(v) - mean) ** 2 for v in values) / (len(values) - 1)


def category(v):
    return 3 if v > 20000 else 2 if v > 1000 else 1 if v > 5 else 0


def model14():
    """Model 14 (QBX tilt), firmware 5: T = -5 + 0.01 * count degC, P = 0.001 * count bar, two
    12-bit counts in three values; then the accelerometer record of six values (X, Y, Z low byte
    first). Slot 1 has burst option 1 of 4 samples: from the second measurement on, each
    measurement's accelerometer sample is followed by three more, numbered on, at .250, .500 and
    .750; their TNR, ACC and ACT rows carry the time of the burst's first sample. The external
    acceleration of every sample goes into its minute; the first value of a later minute closes
    the minute: its sample variance and activity category go to the minute's last ACT row."""
    folder, name, serial = "model14_bursts", "H140", 140
    tilt = Tilt()
    measurements = [
        (1500, 1000, [(2000, 2000, 2500)]),
        (1510, 1010, [(2000, 2000, 2550), (2000, 2000, 2600), (2250, 2000, 2433), (2000, 2000, 2450)]),
        (1520, 1020, [(2000, 2250, 2433), (2000, 2000, 2500), (1800, 2000, 2500), (2000, 2000, 2400)]),
        (1530, 1030, [(2000, 2000, 2500), (2000, 2000, 2510), (2000, 2000, 2520), (2000, 2000, 2530)]),
    ]
    raw, read, dac = [], 0, DacLines(2)
    dat, dab, tnr, acc, act, bpd, a90 = [], [], [], [], [], [], ""
    minute_values, minute_rows = [], []  # the open minute's deviations; its ACT rows
    n = 0
    for step, (t, p, samples) in enumerate(measurements, 1):
        tp = nibble_record(t, p)
        raw += tp
        read += 3
        n += 1
        dac.write(n, read, Echo.record(tp))
        first_when = stamp(step) + ".000"
        burst = len(samples) > 1
        echo = ""
        # The first value of this minute closes the last one.
        if len(minute_values) > 1:
            v = variance(minute_values)
            act[minute_rows[-1]][2][1] = fixed(v, 0)
            act[minute_rows[-1]][2][2] = str(category(v))
        minute_values, minute_rows = [], []
        for k, (x, y, z) in enumerate(samples):
            values = le(x) + le(y) + le(z)
            raw += values
            read += 6
            echo += Echo.record(values)
            if k > 0:
                n += 1
            when = stamp(step) + ".%03d" % (k * 250)
            text = when.replace(".2024 ", ".24 ")
            r = tilt.sample(x, y, z)
            a90 += a90_line(n, text if burst else text[:-4], r)
            angles = [f1(a) for a in r["angles"]] + [str(r["eal"])]
            if k == 0:
                dat.append((n, when, [fixed(temperature(t), 3), fixed(pressure(p), 3)] + angles + [f1(r["roll"])]))
                dab.append((n, when, [str(t), str(p), str(x), str(y), str(z)]))
                bpd.append((n, when, p))
            else:
                dat.append((n, when, [NULL, NULL] + angles + [NULL]))
                dab.append((n, when, [NULL, NULL, str(x), str(y), str(z)]))
            tnr.append((n, first_when, tnr_values(r)))
            acc.append((n, first_when, acc_values(r)))
            act.append((n, first_when, [NULL, NULL, NULL] + [str(v) for v in r["axis_mg"]] +
                        [str(r["deviation"]), str(r["eal"])]))
            minute_values.append(r["deviation"])
            minute_rows.append(len(act) - 1)
        dac.write(n, read, echo)
    model = "QBX tilt"
    dat_meta = TILT_DAT_META + ROLL_META
    act_meta = [axis(0, "Temperature(°C)", "clRed"), series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3),
                axis(1, "VAR(Minute)", "clMaroon"), series(1, "VAR(Minute)", "clMaroon", 1, "VAR(Minute)", 0),
                axis(2, "ACT", "clFuchsia"), series(2, "ACT", "clFuchsia", 2, "ACT", 0),
                axis(3, "Axis(mg)", "clBlue"), series(3, "Xn", "clBlue", 3, "Xn", 0),
                series(4, "Yn", "clRed", 3, "Yn", 0), series(5, "Zn", "clOlive", 3, "Zn", 0),
                axis(4, "EA(mg)", "clBlack"), series(6, "EA(mg)", "clBlack", 4, "EA(mg)", 0),
                axis(5, "EAL", "clSkyBlue"), series(7, "EAL", "clSkyBlue", 5, "EAL", 0)]
    write_tilt_case(folder, name, model, serial, raw, dac.text,
                    [("DAT", dat_meta, dat), ("DAB", TILT_DAB_META, dab), ("TNR", TNR_META, tnr),
                     ("ACC", ACC_META, acc), ("ACT", act_meta, act)], bpd, a90)


FOUR_POINTS = [(46, 135, 90), (136, 225, 180), (226, 315, 270)]


def four_points(heading):
    for low, high, point in FOUR_POINTS:
        if low <= heading <= high:
            return point
    return 0


def heading_rule_a(h1, h2):
    if h1 == 0:
        return 270.0 if h2 > 0 else 90.0 if h2 < 0 else 0.0
    if h1 < 0:
        return 180 - math.atan(h2 / h1) * DEG
    if h2 > 0:
        return 360 - math.atan(h2 / h1) * DEG
    if h2 < 0:
        return -math.atan(h2 / h1) * DEG
    return 0.0


MAG_CENTER, MAG_SPAN, FIELD_CAL = 20000, 10000, 50000


class HeadingHold:
    """The heading of a sample after the first turned into 0..360; a full turn (0 or 360) takes
    the side of the heading before it."""

    def __init__(self):
        self.previous = None

    def held(self, heading):
        if self.previous is None:
            self.previous = heading
            return heading
        heading = heading - 360 if heading > 360 else heading + 360 if heading < 0 else heading
        if heading >= 360 or heading <= 0:
            heading = 0 if self.previous < 180 else 360
        self.previous = heading
        return heading


class Magnetometer(HeadingHold):
    """Types 16 and 17 from their counts, firmware 8 and above (no 12-bit offsets, W as
    stored), the newer register layout with the temperature correction on (zero correction
    sets: the midpoints stay), no tilt compensation and no hold rules, four compass points, no
    boundary band. The field reference is the recorder's calibration field."""

    def __init__(self, geomagnetic=None):
        # geomagnetic: (c0, c1) of the field polynomial every axis shares (the geomagnetic
        # recorder, older register layout): each field value is c0 + c1 * count.
        super().__init__()
        self.geomagnetic = geomagnetic

    def sample(self, u_count, v_count, w_count, tilt):
        k = 2.0 / MAG_SPAN
        offsets = [u_count - MAG_CENTER, -(v_count - MAG_CENTER), w_count - MAG_CENTER]
        u, v, w = offsets
        a, b, c = u * k, v * k, w * k
        r = {"offsets": offsets, "corrected_offsets": [0, 0, 0]}
        r["raw_length"] = round_even(math.sqrt(u * u + v * v + w * w))
        d = math.sqrt(a * a + b * b + c * c)
        r["vector_milli"] = round_even(d * 1000)
        field = [a * FIELD_CAL, b * FIELD_CAL, c * FIELD_CAL, d * FIELD_CAL]
        r["field"] = d * FIELD_CAL
        if self.geomagnetic:
            # The calibrated field of each axis from its count (zero temperature sets leave the
            # counts as they are); the field column carries their length.
            c0, c1 = self.geomagnetic
            field = [c0 + c1 * u_count, c0 + c1 * v_count, c0 + c1 * w_count]
            field.append(math.sqrt(sum(v * v for v in field)))
            r["field"] = field[3]
        r["texts"] = [safe_fixed(D(repr(float(field[3]))), 0), safe_fixed(D(repr(float(field[0]))), 0),
                      safe_fixed(D(repr(float(field[1]))), 0), safe_fixed(D(repr(float(field[2]))), 0)]
        mx, my, mz = tilt["axis_mg"]
        if mz < 0:
            c, b = -c, -b
        h1, h2 = a, b
        g = math.sqrt(h1 * h1 + h2 * h2)
        r["horizontal_milli"] = round_even(g * 1000)
        dip = round_even(math.acos(g / d) * DEG) if d != 0 and d >= g else 0
        r["dip"] = -dip if c < 0 else dip
        heading = self.held(round_even(heading_rule_a(h1, h2)))
        r["heading"], r["sector"] = heading, four_points(heading)
        r["counts"] = [round_even(u), round_even(v), round_even(w)]
        r["scaled"] = [round_even(a * 1000), round_even(b * 1000), round_even(c * 1000)]
        r["horizontal"] = [round_even(h1 * 1000), round_even(h2 * 1000)]
        return r


def magnetic_header(name, base, channels, colours, trend):
    prefixes = ["#9\tChannel 1:", "#10\tChannel 2:", "#14\tChannel 3:", "#18\tChannel 4:", "#22\tChannel 5:",
                "#23\tChannel 6:", "#24\tChannel 7:", "#25\tChannel 8:"]
    lines = ["#B\tDate-time:\t" + CREATED, "#1\tRecorder:\t2-" + name, "#2\tFile type:\t1",
             "#3\tColumns:\t%d" % base, "#4\tChannels:\t%d" % len(channels), "#5\tField separation:\t0",
             "#6\tDecimal point:\t1", "#7\tDate def.:\t0\t0", "#8\tTime def.:\t0"]
    for i, (caption, column, decimals) in enumerate(channels):
        lines.append("%s\t%s\t%s\t%d\t1" % (prefixes[i], caption, column, decimals))
        if i + 1 == 4 or (len(channels) < 5 and i + 1 == len(channels)):
            lines.append(colours)
    lines.append(trend)
    return CRLF.join(lines) + CRLF


PLAIN_COLOURS = "#19\tLine color:\t1\t2\t3\t4"


class FieldFiles:
    """The field files of the magnetic recorders, a line a measurement: the field vector and
    counts (.MNR), the horizontal field (.MHN) and the field in nT (.MAG)."""

    def __init__(self):
        self.mnr, self.mhn, self.mag = "", "", ""

    def add(self, n, text, m):
        lead = "%d\t%s" % (n, text)
        self.mnr += "\t".join([lead, str(m["vector_milli"]), str(m["raw_length"])] + [str(v) for v in m["scaled"]] +
                              [str(v) for v in m["counts"]]) + CRLF
        self.mhn += "\t".join([lead, str(m["horizontal_milli"])] + [str(v) for v in m["horizontal"]]) + CRLF
        self.mag += "\t".join([lead] + m["texts"]) + CRLF

    def write(self, folder, name):
        fn = [(c, c, 0) for c in ["Fn", "Fr", "Un", "Vn", "Wn", "Ur", "Vr", "Wr"]]
        hn = [("Hn", "Hn", 0), ("Uhn", "Uhn", 0), ("Vhn", "Vhn", 2)]
        nt = [("Mag. vector(nT)", "F", 2), ("Axes U,V,W (nT)", "U", 2), ("Axes U,V,W (nT)", "V", 2),
              ("Axes U,V,W (nT)", "W", 2)]
        write(folder, name + ".MNR",
              magnetic_header(name, 10, fn, PLAIN_COLOURS, "#30\tTrend Type Number:\t7") + self.mnr)
        write(folder, name + ".MHN",
              magnetic_header(name, 5, hn, PLAIN_COLOURS, "#30\tTrend Type Number:\t2") + self.mhn)
        write(folder, name + ".MAG", magnetic_header(name, 6, nt, "#19\tLine color:\t9\t3\t4\t5",
                                                     "#30\tTrend Type Number:\t9") + self.mag)


def magnetometer_records(raw, dac, read, n, t, p, xyz, counts):
    """Measurement n's temperature-and-pressure record (an echo of its own), then its
    accelerometer and magnetometer records (one echo); the values read so far."""
    tp = nibble_record(t, p)
    raw += tp
    read += 3
    dac.write(n, read, Echo.record(tp))
    values = le(xyz[0]) + le(xyz[1]) + le(xyz[2])
    magnetometer = sum((le(c) for c in counts), [])
    raw += values + magnetometer
    read += len(values) + len(magnetometer)
    dac.write(n, read, Echo.record(values) + Echo.record(magnetometer))
    return read


def model16():
    """Model 16 (QBX magnetic), firmware 8, newer register layout, temperature correction of
    the magnetometer on: each measurement a temperature-and-pressure record (two 12-bit counts),
    an accelerometer record and a magnetometer record (U, V, W, low byte first); magnetometer
    midpoints 20000, spans 10000, calibration field 50000 nT. The .MNR, .MHN, .MAG and .BMD
    files get a line a measurement; one echo line a measurement."""
    magnetic("model16_magnetic", "J160", 160, "QBX magnetic", None)


def model17():
    """Model 17 (QBX GeoMag), firmware 8, the older register layout, temperature correction of
    the magnetometer on (zero sets): records as model 16. Each axis's field value is
    -20000 + 1.5 * count nT; the field column carries the length of the three, rounded. Its data
    file has no roll column and no histogram setting."""
    magnetic("model17_geomagnetic", "E170", 170, "QBX GeoMag", (-20000, 1.5))


def magnetic(folder, name, serial, model, geomagnetic):
    tilt, mag = Tilt(), Magnetometer(geomagnetic)
    measurements = [
        (1500, 1000, (2000, 2000, 2500), (24000, 20000, 23000)),
        (1510, 1010, (2100, 2000, 2490), (20000, 16000, 23000)),
        (1520, 1020, (2000, 1900, 2490), (17000, 21000, 24000)),
    ]
    raw, read, dac = [], 0, DacLines(1)
    dat, dab, tnr, acc, bpd, a90 = [], [], [], [], [], ""
    fields, bmd = FieldFiles(), ""
    for n, (t, p, xyz, uvw) in enumerate(measurements, 1):
        read = magnetometer_records(raw, dac, read, n, t, p, xyz, uvw)
        when = stamp(n)
        text = when.replace(".2024 ", ".24 ")
        r = tilt.sample(*xyz)
        a90 += a90_line(n, text, r)
        tnr.append((n, when, tnr_values(r)))
        acc.append((n, when, acc_values(r)))
        m = mag.sample(*uvw, r)
        dat.append((n, when, [fixed(temperature(t), 3), fixed(pressure(p), 3)] + [f1(a) for a in r["angles"]] +
                    [str(r["eal"]), str(m["heading"]), str(m["sector"]), str(m["dip"]),
                     fixed(D(round_even(m["field"])), 1)] + ([] if geomagnetic else [f1(r["roll"])])))
        dab.append((n, when, [str(t), str(p)] + [str(v) for v in xyz] + [str(v) for v in uvw]))
        bpd.append((n, when, p))
        fields.add(n, text, m)
        bmd += "\t".join(["%d\t%s" % (n, text)] + [str(v) for v in m["offsets"]] +
                          [str(v) for v in m["corrected_offsets"]]) + CRLF
    dat_meta = list(COMPASS_DAT_META)
    if not geomagnetic:
        dat_meta += [axis(6, "Roll(°)", "$00404080"), series(10, "Roll(°)", "$00404080", 6, "Roll(°)", 1)]
    # The magnetic recorders' data file carries its histogram setting.
    write_tilt_case(folder, name, model, serial, raw, dac.text,
                    [("DAT", dat_meta, dat), ("DAB", COMPASS_DAB_META, dab), ("TNR", TNR_META, tnr),
                     ("ACC", ACC_META, acc)], bpd, a90, {} if geomagnetic else {"DAT": ["##\tHistogram setting\t1"]})
    fields.write(folder, name)
    write(folder, name + ".BMD", magnetic_header(name, 8, [("UVWuncor", "Ur", 0), ("UVWuncor", "Vr", 0),
                                                           ("UVWuncor", "Wr", 0), ("UVWrcor-UVWr", "Ud", 0),
                                                           ("UVWrcor-UVWr", "Vd", 0), ("UVWrcor-UVWr", "Wd", 0)],
                                                 PLAIN_COLOURS, "#30\tTrend Type Number:\t22") + bmd)


def heading_rule_b(h1, h2):
    if h1 == 0:
        return 270.0 if h2 < 0 else 90.0 if h2 > 0 else 0.0
    if h1 < 0:
        return math.atan(h2 / h1) * DEG + 180
    if h2 < 0:
        return math.atan(h2 / h1) * DEG + 360
    if h2 > 0:
        return math.atan(h2 / h1) * DEG
    return 0.0


REFERENCE_FIELD = 52379


class TwoAxisMagnetometer(HeadingHold):
    """Type 15: U and V only, firmware below the signed layout (the counts as stored, neither
    axis negated), no temperature correction, no tilt compensation, no hold rules, four compass
    points, no boundary band. The vertical component is what is left of a unit field,
    negative when the measurement's Z angle lies below -15 degrees; the field reference is the
    fixed 52379 nT."""

    def sample(self, u_count, v_count, tilt):
        k = 2.0 / MAG_SPAN
        u, v = u_count - MAG_CENTER, v_count - MAG_CENTER
        a, b = u * k, v * k
        c = math.sqrt(abs(1.0 - (a * a + b * b)))
        z_angle, z_count = tilt["angles"][2], tilt["round"][2]
        if z_angle < -15:
            c = -c
        w = c / k
        r = {"raw_length": round_even(math.sqrt(u * u + v * v + w * w))}
        d = math.sqrt(a * a + b * b + c * c)
        r["vector_milli"] = round_even(d * 1000)
        field = [a * REFERENCE_FIELD, b * REFERENCE_FIELD, c * REFERENCE_FIELD, d * REFERENCE_FIELD]
        r["texts"] = [safe_fixed(D(repr(field[3])), 0), safe_fixed(D(repr(field[0])), 0),
                      safe_fixed(D(repr(field[1])), 0), safe_fixed(D(repr(field[2])), 0)]
        h1, h2 = a, b
        g = math.sqrt(h1 * h1 + h2 * h2)
        r["horizontal_milli"] = round_even(g * 1000)
        dip = round_even(math.acos(min(1.0, g / d)) * DEG) if d != 0 and d >= g else 0
        r["dip"] = -dip if c < 0 and z_count >= 0 else dip
        heading = self.held(round_even(heading_rule_a(h1, h2) if c >= 0 else heading_rule_b(h1, h2)))
        r["heading"], r["sector"] = heading, four_points(heading)
        r["counts"] = [round_even(u), round_even(v), round_even(w)]
        r["scaled"] = [round_even(a * 1000), round_even(b * 1000), round_even(c * 1000)]
        r["horizontal"] = [round_even(h1 * 1000), round_even(h2 * 1000)]
        return r


def model15():
    """Model 15 (QBX comp-tilt), firmware 5: each measurement a temperature-and-pressure record
    (two 12-bit counts), an accelerometer record and a magnetometer record of U and V (four
    values, low bytes first); magnetometer midpoints 20000, spans 10000. The second measurement
    lies upside down: its vertical field component is negative and its heading takes the second
    quadrant rules. The data rows leave the dip and field columns empty, the raw rows the W
    column; the .MNR, .MHN and .MAG files get a line a measurement; one echo line a
    measurement."""
    folder, name, serial, model = "model15_compass_tilt", "I150", 150, "QBX comp-tilt"
    tilt, mag = Tilt(), TwoAxisMagnetometer()
    measurements = [
        (1500, 1000, (2000, 2000, 2500), (23000, 21000)),
        (1510, 1010, (2000, 2000, 1500), (18000, 22000)),
        (1520, 1020, (2100, 2000, 2490), (20000, 26000)),
    ]
    raw, read, dac = [], 0, DacLines(1)
    dat, dab, tnr, acc, bpd, a90 = [], [], [], [], [], ""
    fields = FieldFiles()
    for n, (t, p, xyz, uv) in enumerate(measurements, 1):
        read = magnetometer_records(raw, dac, read, n, t, p, xyz, uv)
        when = stamp(n)
        text = when.replace(".2024 ", ".24 ")
        r = tilt.sample(*xyz)
        a90 += a90_line(n, text, r)
        tnr.append((n, when, tnr_values(r)))
        acc.append((n, when, acc_values(r)))
        m = mag.sample(*uv, r)
        dat.append((n, when, [fixed(temperature(t), 3), fixed(pressure(p), 3)] + [f1(a) for a in r["angles"]] +
                    [str(r["eal"]), str(m["heading"]), str(m["sector"]), NULL, NULL]))
        dab.append((n, when, [str(t), str(p)] + [str(v) for v in xyz] + [str(v) for v in uv] + [NULL]))
        bpd.append((n, when, p))
        fields.add(n, text, m)
    write_tilt_case(folder, name, model, serial, raw, dac.text,
                    [("DAT", COMPASS_DAT_META, dat), ("DAB", COMPASS_DAB_META, dab), ("TNR", TNR_META, tnr),
                     ("ACC", ACC_META, acc)], bpd, a90)
    fields.write(folder, name)


def main():
    model15()
    model16()
    model17()
    model14()
    model35("model35_bursts", "SXL350", 350, False)
    model35("model35_depth_bursts", "SXL351", 351, True)
    model39("model39_compass", "SCL390", 390)


if __name__ == "__main__":
    main()
