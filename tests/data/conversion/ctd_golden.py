#!/usr/bin/env python3
"""Golden files of the CTD recorders and the USB recorder line, worked out from the record
layouts, the conductivity, salinity (PSS-78) and sound speed (Mackenzie 1981) formulas, the
burst and zero-correction rules, the data-file and echo rules, independently of the program.

Every case as in tp_golden.py: one measurement a minute from 02.01.2024 12:00:00, creation time
04.03.2024 10:20:30, sequence 2, dates dd.mm.yyyy, times hh:nn:ss, decimal point, TAB.
Salinity and conductivity with 3 decimals, sound speed with 2. Run it to rewrite the folders."""
import os
import sys
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tp_golden import (CRLF, TAB, Echo, axis, channel, dad, data_set, fixed, frame, half_even, nibble_record, oor,  # noqa: E402
                       safe_fixed, series, stamp, stamp_text, write)

D = Decimal
METERS_PER_BAR = D("10.197162129779283")
SEAWATER_C = D("42.914")
LINE1 = "------------  1  -----------------------------------" + CRLF


# ---- formulas ----

def pss78(p, t, r):
    """Practical salinity of conductivity ratio r at t degC and p dbar (UNESCO 1983), limited to
    0..100."""
    a = [D("0.0080"), D("-0.1692"), D("25.3851"), D("14.0941"), D("-7.0261"), D("2.7081")]
    b = [D("0.0005"), D("-0.0056"), D("-0.0066"), D("-0.0375"), D("0.0636"), D("-0.0144")]
    k = D("0.0162")
    c = [D("0.6766097"), D("2.00564e-2"), D("1.104259e-4"), D("-6.9698e-7"), D("1.0031e-9")]
    d = [D("3.426e-2"), D("4.464e-4"), D("4.215e-1"), D("-3.107e-3")]
    e = [D("2.070e-5"), D("-6.370e-10"), D("3.989e-15")]
    p = abs(p)
    rp = 1 + p * (e[0] + e[1] * p + e[2] * p * p) / (1 + d[0] * t + d[1] * t * t + (d[2] + d[3] * t) * r)
    rt_ = c[0] + c[1] * t + c[2] * t ** 2 + c[3] * t ** 3 + c[4] * t ** 4
    rt = r / (rp * rt_)
    if rt < 0:
        return D(0)
    h = rt.sqrt()
    powers = [D(1), h, rt, rt * h, rt * rt, rt * rt * h]
    s = sum(ai * x for ai, x in zip(a, powers))
    s += (t - 15) / (1 + k * (t - 15)) * sum(bi * x for bi, x in zip(b, powers))
    return min(max(s, D(0)), D(100))


def mackenzie(t, s, z):
    ds = s - 35
    return (D("1448.96") + D("4.591") * t - D("5.304e-2") * t ** 2 + D("2.374e-4") * t ** 3 + D("1.340") * ds +
            D("1.630e-2") * z + D("1.675e-7") * z ** 2 - D("1.025e-2") * t * ds - D("7.139e-13") * t * z ** 3)


TLC_LEVEL_1 = D("0.0022125")


def tlc(bar, t, calibration_t=D(0)):
    """The temperature load correction of the USB line's pressure sensors: level 1 (no level in
    the image); the calibration temperature is the pressure calibration temperature, 0 when the
    image holds none valid, except in the temperature-and-pressure step, which takes the
    temperature polynomial at the reference count 0 as it stands (-5 degC here)."""
    return bar * (1 - (calibration_t - t) * TLC_LEVEL_1)


def conductivity(n, t_a, t_b, ref, set_a, set_b, low, high, slope):
    """The corrected count x of raw count n (correction sets: coefficient of the first power
    only), its rounded value and difference, and the conductivity slope * x (mS/cm)."""
    c_a = n + set_a * (ref - t_a)
    c_b = n + set_b * (ref - t_b)
    q = (c_b - c_a) / (high - low)
    x = c_a + q * (n - low)
    return x, half_even(x), half_even(x - n), max(slope * x, D(0))


# ---- files ----

def bcd(name, rows):
    """rows: (n, conversion date-time text, corrected count, difference)."""
    lines = frame("#B", "2-" + name, 4, 2) + [
        channel("#9\tChannel 1:", "Ccorbin", "Ccor", 0, 1), channel("#10\tChannel 2:", "Ccorbin-Cbin", "Cdiff", 0, 1),
        "#30\tTrend Type Number:\t21"]
    lines += [TAB.join([str(n), text, str(x), str(diff)]) for n, text, x, diff in rows]
    return CRLF.join(lines) + CRLF


def bpd_set(name, model, serial, rows, stamps):
    return data_set(name + "BPD", model, serial, [
        axis(0, "Press-bin", "clBlue"), axis(1, "Press-diff", "clGreen"),
        series(0, "Pcbin", "clBlue", 0, "Pcbin", 0), series(1, "Pdiff", "clGreen", 1, "Pdiff", 0)],
        [(n, [str(p), "0"]) for n, p in rows], stamps)


CTD_DAT_META = [axis(0, "Temperature(°C)", "clRed"), axis(1, "Pressure(Bar)", "clBlue"),
                axis(2, "Salinity(psu)", "clGreen"), axis(3, "Conductivity(mS/cm)", "$00FF80FF"),
                axis(4, "Sound Velocity(m/sec)", "$00404080"),
                series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3), series(1, "Press(Bar)", "clBlue", 1, "Press(Bar)", 3),
                series(2, "Salinity(psu)", "clGreen", 2, "Salinity(psu)", 3),
                series(3, "Conduct(mS/cm)", "$00FF80FF", 3, "Conduct(mS/cm)", 3),
                series(4, "Sound Velocity(m/sec)", "$00404080", 4, "Velocity(m/sec)", 2)]
CTD_DAB_META = [axis(0, "Temp-bin", "clRed"), axis(1, "Press-bin", "clBlue"), axis(2, "Conductivity", "clGreen"),
                series(0, "Tbin", "clRed", 0, "Temp", 0), series(1, "Pbin", "clBlue", 1, "Press", 0),
                series(2, "Conduct", "clGreen", 2, "Conduct", 0)]


class QbxCtd:
    """Models 5 and 8: T = -5 + 0.01 * count degC, P = 0.001 * count bar; the conductivity
    reference temperature is T(0) = -5 degC, the count ranges the defaults (1500, 2500)."""

    def __init__(self, set_a, set_b, slope):
        self.set_a, self.set_b, self.slope = set_a, set_b, slope
        self.dat, self.dab, self.bpd, self.bcd, self.stamps = [], [], [], [], []

    def measurement(self, n, t_count, p_count, c_count, t_b_count):
        t = D(-5) + D("0.01") * t_count
        t_b = D(-5) + D("0.01") * t_b_count
        bar = D("0.001") * p_count
        x, rounded, diff, coe = conductivity(D(c_count), t, t_b, D(-5), self.set_a, self.set_b, 1500, 2500, self.slope)
        se = pss78(bar * 10, t, coe / SEAWATER_C)
        sound = mackenzie(t, se, bar * METERS_PER_BAR)
        self.dat.append((n, [fixed(t, 3), fixed(bar, 3), safe_fixed(se, 3), safe_fixed(coe, 3), safe_fixed(sound, 2)]))
        self.dab.append((n, [str(t_count), str(p_count), str(c_count)]))
        self.bpd.append((n, p_count))
        self.stamps.append(stamp(n))
        self.bcd.append((n, stamp_text(n), rounded, diff))

    def write(self, folder, name, model, serial):
        write(folder, name + ".DAT", data_set(name + "DAT", model, serial, CTD_DAT_META, self.dat, self.stamps))
        write(folder, name + ".DAB", data_set(name + "DAB", model, serial, CTD_DAB_META, self.dab, self.stamps))
        write(folder, name + ".BPD", bpd_set(name, model, serial, self.bpd, self.stamps))
        write(folder, name + ".BCD", bcd(name, self.bcd))
        write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS", "Conductivity OORS"]))


def ctd_frame(t1, p1, t2, p2, c1, c2):
    """The three records of a frame: (T1, P1), (T2, P2), then C1 in the low and C2 in the high count."""
    return [nibble_record(t1, p1), nibble_record(t2, p2), [c2 & 255, c1 & 255, (c1 >> 8) | ((c2 >> 8) << 4)]]


def model5_ctd():
    """Model 5 without its sub-type (firmware 5: six conductivity constants, one correction set,
    here zero, so the corrected count is the raw count; conductivity = 0.02 * count mS/cm). Three
    frames of two measurements; a fourth frame cut off after its first record is completed by
    the identity reply's conductivity (count 2100) as a closing row from the frame's first
    temperature and pressure. The echo ends a line after every third record."""
    folder, name, serial = "model5_ctd", "S500", 500
    frames = [(1500, 1000, 1510, 1100, 2000, 2010), (1600, 2000, 1620, 2100, 2200, 2250),
              (2000, 500, 1990, 520, 1800, 1750)]
    closing = (1700, 3000)
    ctd = QbxCtd(D(0), D(0), D("0.02"))
    raw, records = [], []
    n = 0
    for t1, p1, t2, p2, c1, c2 in frames:
        records += ctd_frame(t1, p1, t2, p2, c1, c2)
        ctd.measurement(n + 1, t1, p1, c1, t1)
        ctd.measurement(n + 2, t2, p2, c2, t1)
        n += 2
    records.append(nibble_record(*closing))
    ctd.measurement(n + 1, closing[0], closing[1], 2100, closing[0])
    echo, meas, read = LINE1, 0, 0
    for i, values in enumerate(records, 1):
        raw += values
        read += 3
        if i % 3 == 0:
            meas += 2
        text = Echo.record(values)
        if i == 1:
            text = Echo.prefix(meas, read) + text
        echo += text
        if (read // 3) % 3 == 0:
            echo += CRLF + Echo.prefix(meas, read)
    write(folder, name + ".DAD", dad(raw))
    write(folder, name + ".DAC", echo)
    ctd.write(folder, name, "QBX CTD", serial)


def model5_ct():
    """Model 5 with its conductivity-temperature sub-type: each record a temperature (low count)
    and a conductivity (high count); salinity at the fixed depth 0, conductivity = 0.02 * count
    mS/cm, no correction. The echo ends a line after every third record."""
    folder, name, serial = "model5_ct", "S501", 501
    pairs = [(1500, 2000), (1520, 2050), (1600, 1900), (1400, 2100), (1700, 2200)]
    raw, echo = [], LINE1
    dat, dab, stamps, bcd_rows = [], [], [], []
    for n, (t_count, c_count) in enumerate(pairs, 1):
        values = nibble_record(t_count, c_count)
        raw += values
        text = Echo.record(values)
        if n == 1:
            text = Echo.prefix(1, 3) + text
        echo += text
        if n % 3 == 0:
            echo += CRLF + Echo.prefix(n, 3 * n)
        t = D(-5) + D("0.01") * t_count
        x, rounded, diff, coe = conductivity(D(c_count), t, t, D(-5), D(0), D(0), 1500, 2500, D("0.02"))
        se = pss78(D(0), t, coe / SEAWATER_C)
        sound = mackenzie(t, se, D(0))
        dat.append((n, [fixed(t, 3), safe_fixed(se, 3), safe_fixed(coe, 3), safe_fixed(sound, 2)]))
        dab.append((n, [str(t_count), str(c_count)]))
        stamps.append(stamp(n))
        bcd_rows.append((n, stamp_text(n), rounded, diff))
    write(folder, name + ".DAD", dad(raw))
    write(folder, name + ".DAC", echo)
    model = "QBX CTD"
    write(folder, name + ".DAT", data_set(name + "DAT", model, serial, [
        axis(0, "Temperature(°C)", "clRed"), axis(1, "Salinity(psu)", "clGreen"),
        axis(2, "Conductivity(mS/cm)", "$00FF80FF"), axis(3, "Sound Velocity(m/sec)", "$00404080"),
        series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3), series(1, "Salinity(psu)", "clGreen", 1, "Salinity(psu)", 3),
        # The program's template of the conductivity channels (the setup text's CT entry says
        # "Conduc", which the template replaces).
        series(2, "Conduct(mS/cm)", "$00FF80FF", 2, "Conduct(mS/cm)", 3),
        series(3, "Sound Velocity(m/sec)", "$00404080", 3, "Velocity(m/sec)", 2)], dat, stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", model, serial, [
        axis(0, "Temp-bin", "clRed"), axis(1, "Conductivity", "clGreen"),
        series(0, "Tbin", "clRed", 0, "Temp", 0), series(1, "Conduct", "clGreen", 1, "Conduct", 0)], dab, stamps))
    write(folder, name + ".BCD", bcd(name, bcd_rows))
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Conductivity OORS"]))


def model8_blocks():
    """Model 8 (QBX logic CTD), a block recorder: twelve conductivity constants (conductivity =
    0.02 * count mS/cm) and two equal correction sets of 2 counts per degC. Frame 1: its first
    record stands alone (sub-step 8), then header 0x05: sub-step 1 holds records 2 and 3, sub-step
    2 is absent (a clock step), sub-step 3 holds the first record of frame 2; sub-steps 4 to 8 are
    absent; header 0x01: records 2 and 3 of frame 2. The first measurement of a frame keeps the
    number and time of its first record; the second follows the number reached. Its conductivity
    is corrected with the second temperature in set A and the first in set B."""
    folder, name, serial = "model8_blocks", "K800", 800
    f1 = (1500, 1000, 1500, 1100, 2000, 2010)
    f2 = (1600, 2000, 1650, 2100, 2200, 2250)
    ctd = QbxCtd(D(2), D(2), D("0.02"))
    r1, r2 = ctd_frame(*f1), ctd_frame(*f2)
    raw = r1[0] + [0x05] + r1[1] + r1[2] + r2[0] + [0x01] + r2[1] + r2[2]
    ctd.measurement(1, f1[0], f1[1], f1[4], f1[0])
    ctd.measurement(2, f1[2], f1[3], f1[5], f1[0])
    ctd.measurement(4, f2[0], f2[1], f2[4], f2[0])
    ctd.measurement(10, f2[2], f2[3], f2[5], f2[0])
    echo = LINE1 + Echo.prefix(1, 3) + Echo.record(r1[0])
    echo += CRLF + "\t    %3d" % 0x05 + CRLF + Echo.prefix(1, 4) + Echo.record(r1[1]) + Echo.record(r1[2])
    echo += Echo.record(r2[0])
    echo += CRLF + "\t    %3d" % 0x01 + CRLF + Echo.prefix(9, 14) + Echo.record(r2[1]) + Echo.record(r2[2])
    write(folder, name + ".DAD", dad(raw))
    write(folder, name + ".DAC", echo)
    ctd.write(folder, name, "QBX logic CTD", serial)


# ---- the USB line ----

def le(count):
    return [count & 255, count >> 8]


class UsbEcho:
    """One line a record: the first led by the prefix, the others by the prefix and four blanks."""

    def __init__(self, bytes_per_record, prefix_each=True):
        self.text = LINE1
        self.size = bytes_per_record
        self.prefix_each = prefix_each
        self.echo = Echo()

    def add(self, meas, read, values):
        if not self.prefix_each:
            self.echo.after_record(meas, read, values)
            return
        head = Echo.prefix(meas, read) + ("" if meas == 1 else "    ")
        self.text += head + Echo.record(values) + CRLF


def burst_times(records, burst):
    """Measurement numbers and row times of consecutive records: the first a single measurement,
    then bursts of `burst` measurements, one a clock step, the k-th at k * 1000 / burst ms."""
    out, step, position = [], 0, 0
    for n in range(1, records + 1):
        if n == 1:
            step += 1
            out.append((n, stamp(step) + ".000"))
            continue
        if position == 0:
            step += 1
        ms = int(D(position * 1000) / burst + D("0.5"))
        out.append((n, stamp(step) + ".%03d" % ms))
        position = (position + 1) % burst
    return out


def model27_bursts():
    """Model 27 (Tarvik TD): four bytes a record, temperature and pressure low byte first;
    T = -5 + 0.001 * count degC, P = 0.001 * count bar. Slot 1 has burst option 1 of 5
    measurements: after the first record every clock step opens a burst timed .000 to .800.
    Binary zero correction on: a count of 0 takes its channel's last count (records 4 and 8).
    The pressure carries the temperature load correction. Skipping invalid measurements on:
    record 10 is erased memory and gives no row, its
    measurement number and time pass all the same."""
    folder, name, serial = "model27_burst", "D270", 270
    tp = [(20000, 1000), (20100, 1010), (20200, 1020), (0, 1030), (20400, 1040), (20500, 1050), (30000, 2000),
          (30100, 0), (30200, 2020), (65535, 65535), (30400, 2040)]
    raw, echo, rows = [], UsbEcho(4), []
    last_t = last_p = 0
    times = burst_times(len(tp), 5)
    for (n, when), (t, p) in zip(times, tp):
        values = le(t) + le(p)
        raw += values
        echo.add(n, 4 * n, values)
        t = t if t != 0 or last_t == 0 else last_t
        p = p if p != 0 or last_p == 0 else last_p
        last_t, last_p = t, p
        if values != [255] * 4:
            rows.append((n, when, t, p))
    write(folder, name + ".DAD", dad(raw))
    write(folder, name + ".DAC", echo.text)
    model, stamps = "Tarvik TD", [when for _, when, _, _ in rows]
    write(folder, name + ".DAT", data_set(name + "DAT", model, serial, [
        axis(0, "Temperature(°C)", "clRed"), axis(1, "Pressure(Bar)", "clBlue"),
        series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3), series(1, "Press(Bar)", "clBlue", 1, "Press(Bar)", 3)],
        [(n, [fixed(D(-5) + D("0.001") * t, 3), safe_fixed(tlc(D("0.001") * p, D(-5) + D("0.001") * t, D(-5)), 3)])
         for n, _, t, p in rows], stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", model, serial, [
        axis(0, "Temp-bin", "clRed"), axis(1, "Press-bin", "clBlue"),
        series(0, "Tbin", "clRed", 0, "Temp", 0), series(1, "Pbin", "clBlue", 1, "Press", 0)],
        [(n, [str(t), str(p)]) for n, _, t, p in rows], stamps))
    write(folder, name + ".BPD", bpd_set(name, model, serial, [(n, p) for n, _, _, p in rows], stamps))
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


def model42_zell_usb():
    """Model 42 (Tarvik Zell USB): two bytes a record, low byte first, T = -5 + 0.001 * count degC,
    no bursts. Skipping invalid measurements on: record 4 is erased memory (255, 255) and gives no
    row. The echo runs five measurements a line."""
    folder, name, serial = "model42_usb", "LTL420", 420
    counts = [10000, 20000, 30000, 65535, 40000, 12345, 50000]
    raw, echo, rows = [], Echo(), []
    for n, c in enumerate(counts, 1):
        values = le(c)
        raw += values
        echo.after_record(n, 2 * n, values)
        if c != 65535:
            rows.append((n, c))
    write(folder, name + ".DAD", dad(raw))
    write(folder, name + ".DAC", echo.text)
    model, stamps = "Tarvik Zell USB", [stamp(n) + ".000" for n, _ in rows]
    write(folder, name + ".DAT", data_set(name + "DAT", model, serial, [
        axis(0, "Temperature(°C)", "clRed"), series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3)],
        [(n, [fixed(D(-5) + D("0.001") * c, 3)]) for n, c in rows], stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", model, serial, [
        axis(0, "Temp-bin", "clRed"), series(0, "Tbin", "clRed", 0, "Temp", 0)],
        [(n, [str(c)]) for n, c in rows], stamps))
    write(folder, name + ".OOR", oor(name, ["Temperature OORS"]))


def model21_ctd():
    """Model 21 (Tarvik CTD): eight bytes a record, temperature, pressure, conductivity and inner
    temperature, low bytes first; T and Ti = -5 + 0.001 * count degC, P = 0.001 * count bar with
    the temperature load correction,
    conductivity = 0.002 * count mS/cm, corrected (zero sets here) and turned into salinity at the
    inner temperature; the sound speed at the outer temperature. A raw conductivity below 200
    shows conductivity and salinity 0, and the sound speed follows from salinity 0. The echo
    prefix shows the raw-value position after the record, eight values a record."""
    folder, name, serial = "model21_ctd", "A210", 210
    records = [(20000, 1000, 20000, 21000), (21000, 1500, 20500, 22000), (22000, 2000, 150, 23000),
               (18000, 500, 19000, 20000)]
    raw, echo = [], LINE1
    dat, dab, bpd, stamps, bcd_rows = [], [], [], [], []
    for n, (t_count, p_count, c_count, ti_count) in enumerate(records, 1):
        values = le(t_count) + le(p_count) + le(c_count) + le(ti_count)
        raw += values
        echo += Echo.prefix(n, 8 * n) + ("" if n == 1 else "    ") + " ".join("%3d" % v for v in values) + CRLF
        t = D(-5) + D("0.001") * t_count
        ti = D(-5) + D("0.001") * ti_count
        bar = tlc(D("0.001") * p_count, t)
        x, rounded, diff, coe = conductivity(D(c_count), ti, ti, D(-5), D(0), D(0), 14200, 14201, D("0.002"))
        se = pss78(bar * 10, ti, coe / SEAWATER_C)
        if c_count < 200:
            coe = se = D(0)
        sound = mackenzie(t, se, bar * METERS_PER_BAR)
        dat.append((n, [fixed(t, 3), fixed(bar, 3), safe_fixed(se, 3), safe_fixed(coe, 3), safe_fixed(sound, 2),
                        fixed(ti, 3)]))
        dab.append((n, [str(t_count), str(p_count), str(c_count), str(ti_count)]))
        bpd.append((n, p_count))
        stamps.append(stamp(n))
        bcd_rows.append((n, stamp_text(n), rounded, diff))
    write(folder, name + ".DAD", dad(raw))
    write(folder, name + ".DAC", echo)
    model = "Tarvik CTD"
    write(folder, name + ".DAT", data_set(name + "DAT", model, serial, CTD_DAT_META[:5] + [
        axis(5, "Temp.In(°C)", "$004080FF")] + CTD_DAT_META[5:] + [
        series(5, "Tempin(°C)", "$004080FF", 5, "Tempin(°C)", 3)], dat, stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", model, serial, CTD_DAB_META[:3] + [
        axis(3, "Ti-bin", "$004080FF")] + CTD_DAB_META[3:] + [
        series(3, "TempIn-bin", "$004080FF", 3, "TempIn", 0)], dab, stamps))
    write(folder, name + ".BPD", bpd_set(name, model, serial, bpd, stamps))
    write(folder, name + ".BCD", bcd(name, bcd_rows))
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


def main():
    model21_ctd()
    model5_ctd()
    model5_ct()
    model8_blocks()
    model27_bursts()
    model42_zell_usb()


if __name__ == "__main__":
    main()
