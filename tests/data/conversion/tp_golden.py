#!/usr/bin/env python3
"""Golden files of the temperature and pressure recorder conversions, worked out from the
data-file, header, echo and out-of-range rules independently of the program.

Every case: one measurement a minute from 02.01.2024 12:00:00, creation time 04.03.2024 10:20:30,
sequence 2, dates dd.mm.yyyy, times hh:nn:ss, decimal point ".", TAB between fields.
Calibration: T = -5 + 0.01*count degC, P = 0.001*count bar unless a case says otherwise.
Run it to rewrite the case folders beside it."""
import decimal
import os
from decimal import Decimal, ROUND_HALF_UP, ROUND_HALF_EVEN

decimal.getcontext().prec = 60  # exact for every value worked out here

HERE = os.path.dirname(os.path.abspath(__file__))
CREATED = "04.03.2024 10:20:30"
CRLF = "\r\n"
TAB = "\t"


def fixed(value, decimals):
    """A value with a fixed number of decimals, halves away from zero."""
    q = Decimal(1).scaleb(-decimals)
    return str(Decimal(value).quantize(q, rounding=ROUND_HALF_UP))


def stamp(n, seconds_per_measurement=60):
    """Date and time of measurement n (from 1)."""
    s = (n - 1) * seconds_per_measurement
    h, m, sec = 12 + s // 3600, (s // 60) % 60, s % 60
    return "02.01.2024 %02d:%02d:%02d" % (h, m, sec)


def stamp_text(n, seconds_per_measurement=60):
    """The conversion's own date-time text of measurement n: two-digit year."""
    return stamp(n, seconds_per_measurement).replace(".2024 ", ".24 ")


def temperature(count):
    return Decimal(-5) + Decimal("0.01") * count


def pressure(count):
    return Decimal("0.001") * count


def nibble_record(low, high):
    """Three raw values holding a low and a high 12-bit count."""
    return [low & 255, high & 255, (low >> 8) | ((high >> 8) << 4)]


def write(folder, name, text, encoding="cp1252"):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(text.encode(encoding) if isinstance(text, str) else text)


def dad(values):
    return "".join("%d\r\n" % v for v in values)


# ---- data sets (written by the data-set writer at the end of a conversion) ----

def data_set(chart, model, serial, meta, rows, stamps, extra_meta=()):
    """rows: lists of formatted values; stamps: date-time text of each row. The writer puts
    every axis line before the series lines, and meta lines of other kinds (extra_meta) after
    the chart line."""
    lines = ["#B\tCreated:\t" + CREATED, "##\tVersion\tVelmora\t1.0", "#5\tField separation:\t0",
             "#2\tDate & Time:\t1", "#6\tDecimal point:\t.", "#7\tDate def.:\tdd/mm/yyyy\t.", "#8\tTime def.:\t:"]
    lines += meta
    lines += ["##\tRecorder\t2\t%s\t%d" % (model, serial), "##\tChart\t%s\t" % chart]
    lines += list(extra_meta)
    # The "#D" line times the first and last row without milliseconds; no rows, no times.
    if rows:
        lines.append("#D\tData:\t%d\t%s\t%s" % (len(rows), stamps[0][:19], stamps[-1][:19]))
    else:
        lines.append("#D\tData:\t0")
    for (n, values), st in zip(rows, stamps):
        lines.append(TAB.join([str(n), st] + values))
    return CRLF.join(lines) + CRLF


def axis(i, caption, colour, inverted="FALSE"):
    return TAB.join(["##", "Axis", str(i), caption, colour, inverted])


def series(i, caption, colour, axis_id, column, decimals):
    return TAB.join(["##", "Series", str(i), caption, colour, str(axis_id), column, str(decimals)])


# ---- conversion headers of the text files ----

def frame(first, recorder, columns, channels):
    lines = [first + "\tDate-time:\t" + CREATED, "#1\tRecorder:\t" + recorder, "#2\tFile type:\t1",
             "#3\tColumns:\t%d" % columns]
    if channels is not None:
        lines.append("#4\tChannels:\t%d" % channels)
    lines += ["#5\tField separation:\t0", "#6\tDecimal point:\t1", "#7\tDate def.:\t0\t0", "#8\tTime def.:\t0"]
    return lines


def channel(prefix, caption, column, decimals, orientation):
    return TAB.join([prefix, caption, column, str(decimals), str(orientation)])


def width5(text):
    return text.rjust(5)


# ---- raw echo (.DAC) ----

class Echo:
    """The raw echo: one line per five measurements, led by the first measurement's number and
    the raw values read so far; records echoed as four blanks and three-character values."""

    def __init__(self, per_line=5):
        self.text = "------------  1  -----------------------------------" + CRLF
        self.last = 0
        self.per_line = per_line

    @staticmethod
    def prefix(meas, read):
        return "\t%5d %7d" % (meas, read)

    @staticmethod
    def record(values):
        return "    " + " ".join("%3d" % v for v in values)

    def after_record(self, meas, read, values, prefix_first=True):
        echo = self.record(values)
        head = ""
        if meas == 1 or (meas == 0 and self.last != 1):
            self.last = 1
            head = self.prefix(meas, read)
        if meas > self.last and (meas - self.last) % self.per_line == 0:
            self.text += CRLF + self.prefix(meas, read) + echo
            self.last = meas
        else:
            self.text += head + echo


# ---- out-of-range log ----

def oor(name, blocks):
    rule = "\t" + "-" * 60
    lines = ["\tFilename               : @DIR@/%s.OOR" % name, "\tTime of Conversion     : " + CREATED,
             "\tDV OOR detection method: Full Scale (1-4094)", "\tDV correction method   : No correction",
             "\tUV correction method   : No correction", "", "     \t              Measurement",
             "\tMeas.Nr. Time&Date         Type    Value  OOR   CORR.-Value", rule, rule]
    for i, title in enumerate(blocks):
        if title != "Temperature OORS":
            lines.append("")
        lines += ["\t" + title] + ["\t%s:  0" % label for label in
                                   ["DV-OORS detected ", "DV-OORS corrected", "UV-OORS detected ", "UV-OORS corrected"]]
    return CRLF.join(lines) + CRLF


# ---- cases ----

def model3_temperature_only():
    """Model 3 (QBX Wisk), sub-type active, sensor mode 1: each record two temperatures, the high
    count first. The temperature-only section gives DAT and DAB data sets."""
    folder, name, serial = "model3_t", "U77", 77
    pairs = [(1500, 1510), (1600, 1620), (2000, 1990), (2500, 2490), (700, 705), (3000, 3001)]
    raw, echo, counts = [], Echo(), []
    for k, (first, second) in enumerate(pairs, 1):
        values = nibble_record(second, first)
        raw += values
        counts += [first, second]
        echo.after_record(2 * k, 3 * k, values)
    write(folder, name + ".DAD", dad(raw))
    stamps = [stamp(n) for n in range(1, len(counts) + 1)]
    write(folder, name + ".DAT", data_set(name + "DAT", "QBX Wisk", serial,
                                          [axis(0, "Temperature(°C)", "clRed"),
                                           series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3)],
                                          [(n, [fixed(temperature(c), 3)]) for n, c in enumerate(counts, 1)], stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", "QBX Wisk", serial,
                                          [axis(0, "Temp-bin", "clRed"), series(0, "Tbin", "clRed", 0, "Temp", 0)],
                                          [(n, [str(c)]) for n, c in enumerate(counts, 1)], stamps))
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


def model3_pressure_only_with_reference():
    """Model 3 pressure-only, corrected with the fixed reference temperature of 20 degC: the
    sensor's calibration temperature is T(1500) = 10 degC (first constant of the correction set
    1500, 2.0), so every count is corrected by 2.0 * (10 - 20) = -20 before the polynomial."""
    folder, name = "model3_p_ref", "U81"
    pairs = [(1100, 1200), (2234, 2345), (4000, 3999), (30, 40)]
    raw, echo, counts = [], Echo(), []
    for k, (first, second) in enumerate(pairs, 1):
        values = nibble_record(first, second)
        raw += values
        counts += [first, second]
        echo.after_record(2 * k, 3 * k, values)
    write(folder, name + ".DAD", dad(raw))
    recorder = "2-" + name
    dat = frame("#0", recorder, 3, 1) + [
        channel("#9\tChannel 1:", "Pressure(Bar)", "Press(Bar)", 3, 1), "#11\tReconvertion:\t0",
        "#15\tTemperature Referance:\t1\t20.000", "#19\tLine color:\t2\t2\t3\t4",
        "#30\tTrend Type Number:\t1"]
    dab = frame("#B", recorder, 3, 1) + [
        channel("#9\tChannel 1:", "Pressure", "Press", 0, 1), "#19\tLine color:\t2\t2\t3\t4",
        "#30\tTrend Type Number:\t1"]
    for n, c in enumerate(counts, 1):
        dat.append(TAB.join([str(n), stamp_text(n), fixed(pressure(c - 20), 3)]))
        dab.append(TAB.join([str(n), stamp_text(n), str(c)]))
    write(folder, name + ".DAT", CRLF.join(dat) + CRLF)
    write(folder, name + ".DAB", CRLF.join(dab) + CRLF)
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Pressure OORS"]))


def model3_reconversion_range():
    """The model-3 temperature-only data reconverted for measurements 2 to 5 only: the first
    record writes its second measurement alone, the third its first alone, and the pass stops
    after the record that reaches measurement 5 (its echo is the last)."""
    folder, name, serial = "model3_t_range", "U79", 79
    pairs = [(1500, 1510), (1600, 1620), (2000, 1990), (2500, 2490), (700, 705), (3000, 3001)]
    raw, echo, counts = [], Echo(), []
    for k, (first, second) in enumerate(pairs, 1):
        values = nibble_record(second, first)
        raw += values
        counts += [first, second]
        if 2 * k - 1 <= 5:
            echo.after_record(2 * k, 3 * k, values)
    write(folder, name + ".DAD", dad(raw))
    kept = [(n, c) for n, c in enumerate(counts, 1) if 2 <= n <= 5]
    stamps = [stamp(n) for n, _ in kept]
    write(folder, name + ".DAT", data_set(name + "DAT", "QBX Wisk", serial,
                                          [axis(0, "Temperature(°C)", "clRed"),
                                           series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3)],
                                          [(n, [fixed(temperature(c), 3)]) for n, c in kept], stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", "QBX Wisk", serial,
                                          [axis(0, "Temp-bin", "clRed"), series(0, "Tbin", "clRed", 0, "Temp", 0)],
                                          [(n, [str(c)]) for n, c in kept], stamps))
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


def model3_fw30():
    """Model 3 from firmware 30 in sensor mode 1: one 16-bit temperature count per record (low
    byte first), T = -5 + 0.001 * count; the first value of the file is a block marker that is
    neither a value nor echoed nor counted."""
    folder, name, serial = "model3_fw30", "U80", 80
    counts = [10000, 20000, 30000, 40000, 50000, 12345, 4096]
    raw, echo = [0xAA], Echo()
    for n, c in enumerate(counts, 1):
        values = [c & 255, c >> 8]
        raw += values
        echo.after_record(n, 2 * n, values)
    write(folder, name + ".DAD", dad(raw))
    temperature_data_sets(folder, name, "QBX Wisk", serial, counts, temperature16)
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


def model3_pressure_only():
    """Model 3, sub-type active, sensor mode 2: each record two pressures, the low count first; no
    temperature correction (the measured temperature is the calibration temperature). The data
    files are the text files with their conversion headers."""
    folder, name = "model3_p", "U78"
    pairs = [(100, 200), (1234, 2345), (4000, 3999), (10, 11), (2500, 5), (20, 4000)]
    raw, echo, counts = [], Echo(), []
    for k, (first, second) in enumerate(pairs, 1):
        values = nibble_record(first, second)
        raw += values
        counts += [first, second]
        echo.after_record(2 * k, 3 * k, values)
    write(folder, name + ".DAD", dad(raw))
    recorder = "2-" + name
    dat = frame("#0", recorder, 3, 1) + [
        channel("#9\tChannel 1:", "Pressure(Bar)", "Press(Bar)", 3, 1), "#11\tReconvertion:\t0",
        "#15\tTemperature Referance:\t0\t" + width5("0.000"), "#19\tLine color:\t2\t2\t3\t4",
        "#30\tTrend Type Number:\t1"]
    dab = frame("#B", recorder, 3, 1) + [
        channel("#9\tChannel 1:", "Pressure", "Press", 0, 1), "#19\tLine color:\t2\t2\t3\t4",
        "#30\tTrend Type Number:\t1"]
    for n, c in enumerate(counts, 1):
        dat.append(TAB.join([str(n), stamp_text(n), fixed(pressure(c), 3)]))
        dab.append(TAB.join([str(n), stamp_text(n), str(c)]))
    write(folder, name + ".DAT", CRLF.join(dat) + CRLF)
    write(folder, name + ".DAB", CRLF.join(dab) + CRLF)
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Pressure OORS"]))


def temperature_data_sets(folder, name, model, serial, counts, convert=temperature):
    """DAT and DAB data sets of a one-channel temperature recorder."""
    stamps = [stamp(n) for n in range(1, len(counts) + 1)]
    write(folder, name + ".DAT", data_set(name + "DAT", model, serial,
                                          [axis(0, "Temperature(°C)", "clRed"),
                                           series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3)],
                                          [(n, [fixed(convert(c), 3)]) for n, c in enumerate(counts, 1)], stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", model, serial,
                                          [axis(0, "Temp-bin", "clRed"), series(0, "Tbin", "clRed", 0, "Temp", 0)],
                                          [(n, [str(c)]) for n, c in enumerate(counts, 1)], stamps))


def model0_basic():
    """Model 0 (Tarvik Zell) below firmware 22: each record two temperatures, the high count
    first (a record 10, 20, 58 gives 788 and then 2570). The identity reply holds a valid extra
    temperature (count 2345): it closes the data as one more measurement."""
    folder, name, serial = "model0_fw21", "T500", 500
    pairs = [(788, 2570), (1500, 1499), (3000, 3210), (1234, 4000), (2222, 2223), (401, 402)]
    raw, echo, counts = [], Echo(), []
    for k, (first, second) in enumerate(pairs, 1):
        values = nibble_record(second, first)
        raw += values
        counts += [first, second]
        echo.after_record(2 * k, 3 * k, values)
    assert raw[:3] == [10, 20, 58]
    write(folder, name + ".DAD", dad(raw))
    temperature_data_sets(folder, name, "Tarvik Zell", serial, counts + [2345])
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS"]))


def temperature16(count):
    return Decimal(-5) + Decimal("0.001") * count


def model0_fw22():
    """Model 0 from firmware 22: one 16-bit temperature count per record (low byte first);
    the echo starts a new line every ten measurements."""
    folder, name, serial = "model0_fw22", "T501", 501
    # 16-bit counts use the whole word: full scale is 0..65535, so none is out of range;
    # T = -5 + 0.001 * count.
    counts = [10000, 10001, 20470, 20480, 256, 40000, 33333, 4095, 4096, 59999, 18000, 19000, 5000]
    raw, echo = [], Echo(per_line=10)
    for n, c in enumerate(counts, 1):
        values = [c & 255, c >> 8]
        raw += values
        echo.after_record(n, 2 * n, values)
    write(folder, name + ".DAD", dad(raw))
    temperature_data_sets(folder, name, "Tarvik Zell", serial, counts, temperature16)
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS"]))


def tp_record(t, p):
    """A temperature-and-pressure record: the temperature in the low count."""
    return nibble_record(t, p)


def tp_data_sets(folder, name, model, serial, rows, stamps, bpd_stamps=None):
    """DAT, DAB and BPD data sets of a temperature-and-depth recorder; rows: (n, t, p)."""
    bpd_stamps = bpd_stamps or stamps
    dat_meta = [axis(0, "Temperature(°C)", "clRed"), axis(1, "Pressure(Bar)", "clBlue"),
                series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3),
                series(1, "Press(Bar)", "clBlue", 1, "Press(Bar)", 3)]
    write(folder, name + ".DAT", data_set(name + "DAT", model, serial, dat_meta,
                                          [(n, [fixed(temperature(t), 3), fixed(pressure(p), 3)]) for n, t, p in rows],
                                          stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", model, serial,
                                          [axis(0, "Temp-bin", "clRed"), axis(1, "Press-bin", "clBlue"),
                                           series(0, "Tbin", "clRed", 0, "Temp", 0),
                                           series(1, "Pbin", "clBlue", 1, "Press", 0)],
                                          [(n, [str(t), str(p)]) for n, t, p in rows], stamps))
    write(folder, name + ".BPD", data_set(name + "BPD", model, serial,
                                          [axis(0, "Press-bin", "clBlue"), axis(1, "Press-diff", "clGreen"),
                                           series(0, "Pcbin", "clBlue", 0, "Pcbin", 0),
                                           series(1, "Pdiff", "clGreen", 1, "Pdiff", 0)],
                                          [(n, [str(p), "0"]) for n, t, p in rows], bpd_stamps))


def model7_blocks():
    """Model 7 (QBX logic), a block recorder: the first record stands alone (sub-step 8); then
    each block header announces by its bits which of the next eight measurement steps hold a
    record. An absent step moves the clock on without a row. The echo runs on without line
    ends; each header gets a line of its own followed by the prefix of the last measurement."""
    folder, name, serial = "model7_blocks", "L700", 700
    first = (1500, 100)
    blocks = [(0x0D, [(1600, 2000), (1700, 4000), (1800, 1234)]),
              (0xFF, [(2000 + 10 * i, 300 + i) for i in range(8)]),
              (0x81, [(900, 50), (901, 51)])]
    raw, rows = [], []
    echo = "------------  1  -----------------------------------" + CRLF
    meas, read = 1, 3
    raw += tp_record(*first)
    rows.append((1, *first))
    echo += Echo.prefix(1, 3) + Echo.record(tp_record(*first))
    for header, records in blocks:
        raw.append(header)
        read += 1
        echo += CRLF + "\t    %3d" % header + CRLF + Echo.prefix(meas, read)
        it = iter(records)
        for bit in range(8):
            meas += 1
            if header & (1 << bit):
                t, p = next(it)
                values = tp_record(t, p)
                raw += values
                read += 3
                rows.append((meas, t, p))
                echo += Echo.record(values)
    write(folder, name + ".DAD", dad(raw))
    tp_data_sets(folder, name, "QBX logic", serial, rows, [stamp(n) for n, _, _ in rows])
    write(folder, name + ".DAC", echo)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


def half_even(value):
    """A count rounded to the nearest whole number, halves to even; the cases keep away from
    halves, where the program's binary fractions would decide."""
    fraction = value - value.to_integral_value(rounding="ROUND_FLOOR")
    assert abs(fraction - Decimal("0.5")) > Decimal("1e-9"), value
    return int(value.quantize(Decimal(1), rounding=ROUND_HALF_EVEN))


def safe_fixed(value, decimals):
    """fixed() for a value that must not lie at a rounding tie (binary fractions would decide it)."""
    scaled = value * Decimal(10) ** decimals
    fraction = scaled - scaled.to_integral_value(rounding="ROUND_FLOOR")
    assert abs(fraction - Decimal("0.5")) > Decimal("1e-9"), value
    return fixed(value, decimals)


def model26_ti_compensated():
    """Model 26 (Tarvik ES): each record of three (temperatures, pressures, inner temperatures)
    holds two compensated samples, the high counts first. The sets, as stored:
    Ttic (0, 0.5), Ptic (0, 1), Ti (-5, 0.01), Paine p0..p8 (0, 0, 0, 0, 0, 100, 0, 0.1, 0),
    T2ohm (900, 0.1), P2volt (0, 0.001), Pt1000 (-250, 0.25), Pcor doubles (0.01, 0.002).
    Per sample:
      T0 = Pt1000(raw T) as a count polynomial; Ti = -5 + 0.01 * raw Ti
      Nt = raw T + 0.5 * (T0 - Ti); Np = raw P + 1 * (T0 - Ti)
      R = 900 + 0.1 * Nt; T = -250 + 0.25 * R (degC); U = 0.001 * Np
      theta = T in degF; psi = 0.1 * theta + 100 * U; bar = psi / 14.5037744
      correction c = 0.01 + 0.002 * bar; corrected bar = bar + c (serial above 5, bar correction on)."""
    folder, name, serial = "model26_ti", "O606", 606
    samples = [  # (raw T, raw P, raw Ti): first and second sample of each record
        ((1100, 500, 2001), (1120, 700, 2013)),
        ((1200, 1500, 2107), (1210, 1512, 2153)),
        ((1300, 2999, 2609), (1001, 1003, 1507)),
    ]
    raw, rows = [], []
    echo = "------------  1  -----------------------------------" + CRLF
    meas = 0
    for k, (a, b) in enumerate(samples, 1):
        values = []
        for kind in range(3):
            values += nibble_record(b[kind], a[kind])
        raw += values
        for rawT, rawP, rawTi in (a, b):
            meas += 1
            t0 = Decimal(-250) + Decimal("0.25") * rawT
            ti = Decimal(-5) + Decimal("0.01") * rawTi
            nt = rawT + Decimal("0.5") * (t0 - ti)
            np_ = rawP + (t0 - ti)
            r = Decimal(900) + Decimal("0.1") * nt
            t = Decimal(-250) + Decimal("0.25") * r
            u = Decimal("0.001") * np_
            theta = t * 9 / 5 + 32
            psi = Decimal("0.1") * theta + 100 * u
            bar = psi / Decimal("14.5037744")
            c = Decimal("0.01") + Decimal("0.002") * bar
            ptc, tc = half_even(np_), half_even(nt)
            rows.append(dict(n=meas, t=t, p=bar + c, ti=ti, rawT=rawT, rawP=rawP, rawTi=rawTi, ptc=ptc,
                             r=r, u=u, c=c, tc=tc))
        # One echo line per record, each after the first led by its prefix and four blanks.
        text = "    " + " ".join("%3d" % v for v in values[:3]) + "".join(
            "    " + " ".join("%3d" % v for v in values[i:i + 3]) for i in (3, 6))
        echo += Echo.prefix(meas, 9 * k) + "    " + text + CRLF
    write(folder, name + ".DAD", dad(raw))
    stamps = [stamp(x["n"]) for x in rows]
    model = "Tarvik ES"
    write(folder, name + ".DAT", data_set(name + "DAT", model, serial, [
        axis(0, "Temperature(°C)", "clRed"), axis(1, "Pressure(Bar)", "clBlue"), axis(2, "Temp.In(°C)", "$004080FF"),
        series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3), series(1, "Press(Bar)", "clBlue", 1, "Press(Bar)", 3),
        series(2, "Temp.In(°C)", "$004080FF", 2, "Ti(°C)", 3)],
        [(x["n"], [safe_fixed(x["t"], 3), safe_fixed(x["p"], 3), safe_fixed(x["ti"], 3)]) for x in rows], stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", model, serial, [
        axis(0, "Temp-bin", "clRed"), axis(1, "Press-bin", "clBlue"), axis(2, "Ti-bin", "$004080FF"),
        series(0, "Tbin", "clRed", 0, "Temp", 0), series(1, "Pbin", "clBlue", 1, "Press", 0),
        series(2, "Tibin", "$004080FF", 2, "Ti", 0)],
        [(x["n"], [str(x["rawT"]), str(x["rawP"]), str(x["rawTi"])]) for x in rows], stamps))
    write(folder, name + ".BPD", data_set(name + "BPD", model, serial, [
        axis(0, "Press-bin", "clBlue"), axis(1, "Press-diff", "clGreen"),
        series(0, "Pcbin", "clBlue", 0, "Pcbin", 0), series(1, "Pdiff", "clGreen", 1, "Pdiff", 0)],
        [(x["n"], [str(x["ptc"]), str(x["ptc"] - x["rawP"])]) for x in rows], stamps))
    write(folder, name + ".UPD", data_set(name + "UPD", model, serial, [
        axis(0, "Pressure(bar)", "clBlue"), axis(1, "Correction(bar)", "clGreen"),
        series(0, "Corrected(bar)", "clBlue", 0, "Pcor(bar)", 3),
        series(1, "Correction(bar)", "clGreen", 1, "Pcorr(bar)", 3)],
        [(x["n"], [safe_fixed(x["p"], 3), safe_fixed(x["c"], 3)]) for x in rows], stamps))
    write(folder, name + ".VOH", data_set(name + "VOH", model, serial, [
        axis(0, "Resistance(Ohm)", "clRed"), axis(1, "Transducer(V)", "clBlue"),
        series(0, "Resistance(Ohm)", "clRed", 0, "R(Ohm)", 2), series(1, "Transducer(V)", "clBlue", 1, "U(V)", 6)],
        [(x["n"], [safe_fixed(x["r"], 2), safe_fixed(x["u"], 6)]) for x in rows], stamps))
    btd = frame("#B", "2-" + name, 4, 2) + [
        channel("#9\tChannel 1:", "Tcorbin", "Tcbin", 0, 1), channel("#10\tChannel 2:", "Tcorbin-Tbin", "Tdiff", 0, 1),
        "#30\tTrend Type Number:\t24"]
    btd += [TAB.join([str(x["n"]), stamp_text(x["n"]), str(x["tc"]), str(x["tc"] - x["rawT"])]) for x in rows]
    write(folder, name + ".BTD", CRLF.join(btd) + CRLF)
    write(folder, name + ".DAC", echo)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


def model1_version1():
    """Model 1 (Tarvik GT) with firmware 1: each group of three records (temperatures,
    pressures, inner temperatures) holds two samples, the high counts first. T = -5 + 0.01 *
    count, Ti = -5 + 0.02 * count (degC), P = 0.001 * count bar, corrected with the inner
    temperature by a correction set of zeros (no change). The model's setup section gives DAT and
    DAB data sets of temperature, pressure and inner temperature, the BPD data set and a VOH
    data set that this firmware leaves empty (it has no volts and ohms). Out-of-range lines are
    written: one inner temperature lies above 55 degC."""
    folder, name, serial = "model1_fw1", "P111", 111
    samples = [  # (raw T, raw P, raw Ti)
        ((1500, 100, 1000), (1510, 200, 1010)),
        ((1600, 1234, 3300), (1620, 2345, 1500)),
        ((2000, 4000, 2000), (1990, 3999, 2001)),
    ]
    raw, rows, lines = [], [], []
    echo = "------------  1  -----------------------------------" + CRLF
    meas = 0
    for k, (a, b) in enumerate(samples, 1):
        values = []
        for kind in range(3):
            values += nibble_record(b[kind], a[kind])
        raw += values
        for rawT, rawP, rawTi in (a, b):
            meas += 1
            rows.append((meas, rawT, rawP, rawTi))
            ti = Decimal(-5) + Decimal("0.02") * rawTi
            if ti > 55:
                lines.append(TAB.join(["", str(meas), stamp_text(meas), "Ti", fixed(ti, 3), "UV-max  ", ""]))
        text = "    " + " ".join("%3d" % v for v in values[:3]) + "".join(
            "    " + " ".join("%3d" % v for v in values[i:i + 3]) for i in (3, 6))
        echo += Echo.prefix(meas, 9 * k) + "    " + text + CRLF
    write(folder, name + ".DAD", dad(raw))
    model, stamps = "Tarvik GT", [stamp(r[0]) for r in rows]
    write(folder, name + ".DAT", data_set(name + "DAT", model, serial, [
        axis(0, "Temperature(°C)", "clRed"), axis(1, "Pressure(Bar)", "clBlue"), axis(2, "Temp.In(°C)", "$004080FF"),
        series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3), series(1, "Press(Bar)", "clBlue", 1, "Press(Bar)", 3),
        series(2, "Temp.In(°C)", "$004080FF", 2, "Ti(°C)", 3)],
        [(n, [fixed(temperature(t), 3), fixed(pressure(p), 3), fixed(Decimal(-5) + Decimal("0.02") * ti, 3)])
         for n, t, p, ti in rows], stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", model, serial, [
        axis(0, "Temp-bin", "clRed"), axis(1, "Press-bin", "clBlue"), axis(2, "Ti-bin", "$004080FF"),
        series(0, "Tbin", "clRed", 0, "Temp", 0), series(1, "Pbin", "clBlue", 1, "Press", 0),
        series(2, "Tibin", "$004080FF", 2, "Ti", 0)],
        [(n, [str(t), str(p), str(ti)]) for n, t, p, ti in rows], stamps))
    write(folder, name + ".BPD", data_set(name + "BPD", model, serial, [
        axis(0, "Press-bin", "clBlue"), axis(1, "Press-diff", "clGreen"),
        series(0, "Pcbin", "clBlue", 0, "Pcbin", 0), series(1, "Pdiff", "clGreen", 1, "Pdiff", 0)],
        [(n, [str(p), "0"]) for n, t, p, ti in rows], stamps))
    write(folder, name + ".VOH", data_set(name + "VOH", model, serial, [
        axis(0, "Resistance(Ohm)", "clRed"), axis(1, "Transducer(V)", "clBlue"),
        series(0, "Resistance(Ohm)", "clRed", 0, "R(Ohm)", 2), series(1, "Transducer(V)", "clBlue", 1, "U(V)", 6)],
        [], []))
    write(folder, name + ".DAC", echo)
    log = oor(name, ["Temperature OORS", "Pressure OORS"])
    rule = "\t" + "-" * 60 + CRLF
    head, tail = log.split(rule + rule)
    write(folder, name + ".OOR", head + rule + "".join(l + CRLF for l in lines) + rule + tail)


def model31_load_cell(unit):
    """Model 31 (Tarvik LC): each record two load counts, the high count first; load =
    0.01 * count kg (LCCC 0, 0.01), in pounds divided by 0.45359237. No out-of-range tests."""
    folder, name, serial = "model31_" + unit, "SLL31" + ("0" if unit == "kg" else "1"), 310 if unit == "kg" else 311
    pairs = [(1000, 1001), (0, 4095), (2500, 2400), (123, 3210), (4000, 1), (777, 778)]
    raw, echo, counts = [], Echo(), []
    for k, (first, second) in enumerate(pairs, 1):
        values = nibble_record(second, first)
        raw += values
        counts += [first, second]
        echo.after_record(2 * k, 3 * k, values)
    write(folder, name + ".DAD", dad(raw))

    def load(c):
        kg = Decimal("0.01") * c
        return kg if unit == "kg" else kg / Decimal("0.45359237")

    stamps = [stamp(n) for n in range(1, len(counts) + 1)]
    write(folder, name + ".DAT", data_set(name + "DAT", "Tarvik LC", serial,
                                          [axis(0, "Load(%s)" % unit, "clBlue"),
                                           series(0, "Load(%s)" % unit, "clBlue", 0, "Load(%s)" % unit, 3)],
                                          [(n, [safe_fixed(load(c), 3)]) for n, c in enumerate(counts, 1)], stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", "Tarvik LC", serial,
                                          [axis(0, "Load-bin", "clBlue"), series(0, "LCbin", "clBlue", 0, "Load", 0)],
                                          [(n, [str(c)]) for n, c in enumerate(counts, 1)], stamps))
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS"]))


# The program's template of the QBX Ulvo's temperature and pressure channels: its setup section
# holds "<New>" for DAT and DAB, so the data sets take the template and are written as data sets.
def model4_dat_meta(temperature_caption, pressure_caption, inverted, t_decimals, p_decimals):
    return [axis(0, "Temperature(%s)" % temperature_caption, "clRed"), axis(1, pressure_caption, "clBlue", inverted),
            series(0, "Temp(%s)" % temperature_caption, "clRed", 0, "Temp(%s)" % temperature_caption, t_decimals),
            series(1, pressure_caption.replace("Pressure", "Press"), "clBlue", 1,
                   pressure_caption.replace("Pressure", "Press"), p_decimals)]


MODEL4_DAB_META = [axis(0, "Temp-bin", "clRed"), axis(1, "Press-bin", "clBlue"),
                   series(0, "Tbin", "clRed", 0, "Temp", 0), series(1, "Pbin", "clBlue", 1, "Press", 0)]


def model4_burst():
    """Model 4 (QBX Ulvo), temperature and depth with bursts of 4 measurements a step: the first
    record is a plain measurement; from the second on every step opens a burst whose rows are
    timed .000, .250, .500, .750 after the step's time. The DAT and DAB data sets follow the
    program's template of the model's channels; like every data set of this model they time
    their rows to the millisecond, the BPD's at the step's plain time."""
    folder, name, serial = "model4_burst", "C400", 400
    tp = [(1500, 100), (1510, 200), (1520, 300), (1530, 400), (1540, 500), (1600, 1000), (1610, 1100),
          (1620, 1200), (1630, 1300), (1700, 2000)]
    raw, echo = [], Echo()
    rows = []  # (n, plain time text, row time text, t, p)
    step, position = 0, 0
    for n, (t, p) in enumerate(tp, 1):
        values = tp_record(t, p)
        raw += values
        echo.after_record(n, 3 * n, values)
        if n == 1:
            step += 1
            row_time = None
        else:
            if position == 0:
                step += 1
            row_time = ".%03d" % int(position * 1000 / 4 + 0.5)
            position = (position + 1) % 4
        plain = stamp(step)
        rows.append((n, plain, plain + (row_time or ".000"), t, p))
    write(folder, name + ".DAD", dad(raw))
    stamps = [timed for _, _, timed, _, _ in rows]
    write(folder, name + ".DAT", data_set(name + "DAT", "QBX Ulvo", serial,
                                          model4_dat_meta("°C", "Pressure(Bar)", "FALSE", 3, 3),
                                          [(n, [fixed(temperature(t), 3), fixed(pressure(p), 3)])
                                           for n, _, _, t, p in rows], stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", "QBX Ulvo", serial, MODEL4_DAB_META,
                                          [(n, [str(t), str(p)]) for n, _, _, t, p in rows], stamps))
    write(folder, name + ".BPD", data_set(name + "BPD", "QBX Ulvo", serial, [
        axis(0, "Press-bin", "clBlue"), axis(1, "Press-diff", "clGreen"),
        series(0, "Pcbin", "clBlue", 0, "Pcbin", 0), series(1, "Pdiff", "clGreen", 1, "Pdiff", 0)],
        [(n, [str(p), "0"]) for n, _, _, _, p in rows], [plain + ".000" for _, plain, _, _, _ in rows]))
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


def model4_formats():
    """Model 4 with the other data-file choices: degF with 2 decimals, depth in metres with 2
    decimals (1 bar = 10.197162129779283 m), decimal comma, month first with "/", date and time
    in separate columns. The text files write the choice numbers in their headers; the BPD
    data set writes the formats themselves and its rows to the millisecond."""
    folder, name, serial = "model4_formats", "C401", 401
    tp = [(1500, 100), (2000, 1234), (2500, 4000), (700, 1), (3456, 2222), (1001, 3001), (2222, 50)]
    raw, echo = [], Echo()
    for n, (t, p) in enumerate(tp, 1):
        values = tp_record(t, p)
        raw += values
        echo.after_record(n, 3 * n, values)
    write(folder, name + ".DAD", dad(raw))

    def comma(text):
        return text.replace(".", ",")

    # The data sets write the formats themselves: "mm/dd/yyyy" with "/", date and time apart,
    # the decimal comma also before the milliseconds.
    head = ["#B\tCreated:\t03/04/2024 10:20:30", "##\tVersion\tVelmora\t1.0", "#5\tField separation:\t0",
            "#2\tDate & Time:\t0", "#6\tDecimal point:\t,", "#7\tDate def.:\tmm/dd/yyyy\t/", "#8\tTime def.:\t:"]

    def us_data_set(kind, meta, values):
        lines = head + [m for m in meta if m.startswith("##\tAxis")] + [m for m in meta if m.startswith("##\tSeries")]
        lines += ["##\tRecorder\t2\tQBX Ulvo\t%d" % serial, "##\tChart\t%s%s\t" % (name, kind),
                  "#D\tData:\t%d\t01/02/2024 12:00:00\t01/02/2024 %s" % (len(tp), stamp(len(tp))[11:])]
        for n, row in enumerate(values, 1):
            lines.append(TAB.join([str(n), "01/02/2024", stamp(n)[11:] + ",000"] + row))
        return CRLF.join(lines) + CRLF

    dat, dab = [], []
    for t, p in tp:
        fahrenheit = temperature(t) * 9 / 5 + 32
        metres = pressure(p) * Decimal("10.197162129779283")
        dat.append([comma(safe_fixed(fahrenheit, 2)), comma(safe_fixed(metres, 2))])
        dab.append([str(t), str(p)])
    write(folder, name + ".DAT", us_data_set("DAT", model4_dat_meta("°F", "Depth(m)", "TRUE", 2, 2), dat))
    write(folder, name + ".DAB", us_data_set("DAB", MODEL4_DAB_META, dab))
    bpd = ["#B\tCreated:\t03/04/2024 10:20:30", "##\tVersion\tVelmora\t1.0", "#5\tField separation:\t0",
           "#2\tDate & Time:\t0", "#6\tDecimal point:\t,", "#7\tDate def.:\tmm/dd/yyyy\t/", "#8\tTime def.:\t:",
           axis(0, "Press-bin", "clBlue"), axis(1, "Press-diff", "clGreen"),
           series(0, "Pcbin", "clBlue", 0, "Pcbin", 0), series(1, "Pdiff", "clGreen", 1, "Pdiff", 0),
           "##\tRecorder\t2\tQBX Ulvo\t%d" % serial, "##\tChart\t%sBPD\t" % name,
           "#D\tData:\t%d\t01/02/2024 12:00:00\t01/02/2024 %s" % (len(tp), stamp(len(tp))[11:])]
    for n, (t, p) in enumerate(tp, 1):
        bpd.append(TAB.join([str(n), "01/02/2024", stamp(n)[11:] + ",000", str(p), "0"]))
    write(folder, name + ".BPD", CRLF.join(bpd) + CRLF)
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


def model2_closing_rows():
    """Model 2 whose identity reply holds a valid extra temperature (count 2345) and a valid
    extra pressure (count 1500): after the records they close the data as two more
    measurements, the temperature with an empty pressure cell, the pressure with an empty
    temperature cell and its BPD row."""
    folder, name, serial = "model2_closing", "M126", 126
    tp = [(1500, 100), (1600, 200), (1700, 300), (1800, 400)]
    raw, echo = [], Echo()
    for n, (t, p) in enumerate(tp, 1):
        values = tp_record(t, p)
        raw += values
        echo.after_record(n, 3 * n, values)
    write(folder, name + ".DAD", dad(raw))
    null = "____"
    rows_dat = [(n, [fixed(temperature(t), 3), fixed(pressure(p), 3)]) for n, (t, p) in enumerate(tp, 1)]
    rows_dab = [(n, [str(t), str(p)]) for n, (t, p) in enumerate(tp, 1)]
    rows_bpd = [(n, [str(p), "0"]) for n, (t, p) in enumerate(tp, 1)]
    rows_dat += [(5, [fixed(temperature(2345), 3), null]), (6, [null, fixed(pressure(1500), 3)])]
    rows_dab += [(5, ["2345", null]), (6, [null, "1500"])]
    rows_bpd += [(6, ["1500", "0"])]
    stamps = [stamp(n) for n in range(1, 7)]
    write(folder, name + ".DAT", data_set(name + "DAT", "QBX Vessa", serial, [
        axis(0, "Temperature(°C)", "clRed"), axis(1, "Pressure(Bar)", "clBlue"),
        series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3), series(1, "Press(Bar)", "clBlue", 1, "Press(Bar)", 3)],
        rows_dat, stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", "QBX Vessa", serial, [
        axis(0, "Temp-bin", "clRed"), axis(1, "Press-bin", "clBlue"),
        series(0, "Tbin", "clRed", 0, "Temp", 0), series(1, "Pbin", "clBlue", 1, "Press", 0)],
        rows_dab, stamps))
    write(folder, name + ".BPD", data_set(name + "BPD", "QBX Vessa", serial, [
        axis(0, "Press-bin", "clBlue"), axis(1, "Press-diff", "clGreen"),
        series(0, "Pcbin", "clBlue", 0, "Pcbin", 0), series(1, "Pdiff", "clGreen", 1, "Pdiff", 0)],
        rows_bpd, stamps[:4] + [stamp(6)]))
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


def model37_word_counts():
    """Model 37 (QBX Dremo): records of four values, a 16-bit temperature and a 16-bit pressure
    count, low bytes first; T = -5 + 0.001 * count degC, P = 0.001 * count bar. Full scale of
    both counts is the whole word."""
    folder, name, serial = "model37_td", "DTL370", 370
    tp = [(10000, 100), (20000, 4096), (30000, 60000), (40000, 12345), (4095, 4095), (50000, 30000)]
    raw, echo = [], Echo()
    for n, (t, p) in enumerate(tp, 1):
        values = [t & 255, t >> 8, p & 255, p >> 8]
        raw += values
        echo.after_record(n, 4 * n, values)
    write(folder, name + ".DAD", dad(raw))
    rows = [(n, t, p) for n, (t, p) in enumerate(tp, 1)]
    stamps = [stamp(n) for n in range(1, len(tp) + 1)]
    model = "QBX Dremo"
    write(folder, name + ".DAT", data_set(name + "DAT", model, serial, [
        axis(0, "Temperature(°C)", "clRed"), axis(1, "Pressure(Bar)", "clBlue"),
        series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3), series(1, "Press(Bar)", "clBlue", 1, "Press(Bar)", 3)],
        [(n, [fixed(temperature16(t), 3), fixed(pressure(p), 3)]) for n, t, p in rows], stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", model, serial, [
        axis(0, "Temp-bin", "clRed"), axis(1, "Press-bin", "clBlue"),
        series(0, "Tbin", "clRed", 0, "Temp", 0), series(1, "Pbin", "clBlue", 1, "Press", 0)],
        [(n, [str(t), str(p)]) for n, t, p in rows], stamps))
    write(folder, name + ".BPD", data_set(name + "BPD", model, serial, [
        axis(0, "Press-bin", "clBlue"), axis(1, "Press-diff", "clGreen"),
        series(0, "Pcbin", "clBlue", 0, "Pcbin", 0), series(1, "Pdiff", "clGreen", 1, "Pdiff", 0)],
        [(n, [str(p), "0"]) for n, t, p in rows], stamps))
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


def model37_temperature_only():
    """Model 37 with its sub-type active in sensor mode 1: one 16-bit temperature a record."""
    folder, name, serial = "model37_t", "DTL371", 371
    counts = [10000, 20000, 30000, 40000, 4095, 50000, 123]
    raw, echo = [], Echo()
    for n, c in enumerate(counts, 1):
        values = [c & 255, c >> 8]
        raw += values
        echo.after_record(n, 2 * n, values)
    write(folder, name + ".DAD", dad(raw))
    temperature_data_sets(folder, name, "QBX Dremo", serial, counts, temperature16)
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


def model2_dive_shift():
    """Model 2 measuring every second with slot 1 alone and the temperature dive shift on (shift
    2, measurement numbers 1 to 4 as the temperature step counts them, that is the measurements
    2 to 5): the second pass takes each of those temperatures 2 measurements later, never
    beyond the last one, and rewrites every output."""
    folder, name, serial = "model2_diveshift", "M124", 124
    tp = [(1500, 100), (1600, 200), (1700, 300), (1800, 400), (1900, 500), (2000, 600), (2100, 700)]
    shift, first, last = 2, 1, 4
    raw, echo, rows = [], Echo(), []
    counts = [t for t, _ in tp]
    for n, (t, p) in enumerate(tp, 1):
        values = tp_record(t, p)
        raw += values
        echo.after_record(n, 3 * n, values)
        m = n - 1  # the measurement number the temperature step is given
        if first <= m <= last:
            t = counts[min(m + shift, len(counts) - 1)]
        rows.append((n, t, p))
    write(folder, name + ".DAD", dad(raw))
    stamps = [stamp(n, 1) for n, _, _ in rows]
    write(folder, name + ".DAT", data_set(name + "DAT", "QBX Vessa", serial, [
        axis(0, "Temperature(°C)", "clRed"), axis(1, "Pressure(Bar)", "clBlue"),
        series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3), series(1, "Press(Bar)", "clBlue", 1, "Press(Bar)", 3)],
        [(n, [fixed(temperature(t), 3), fixed(pressure(p), 3)]) for n, t, p in rows], stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", "QBX Vessa", serial, [
        axis(0, "Temp-bin", "clRed"), axis(1, "Press-bin", "clBlue"),
        series(0, "Tbin", "clRed", 0, "Temp", 0), series(1, "Pbin", "clBlue", 1, "Press", 0)],
        [(n, [str(t), str(p)]) for n, t, p in rows], stamps))
    write(folder, name + ".BPD", data_set(name + "BPD", "QBX Vessa", serial, [
        axis(0, "Press-bin", "clBlue"), axis(1, "Press-diff", "clGreen"),
        series(0, "Pcbin", "clBlue", 0, "Pcbin", 0), series(1, "Pdiff", "clGreen", 1, "Pdiff", 0)],
        [(n, [str(p), "0"]) for n, t, p in rows], stamps))
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


# ---- the pasteurisation variant: model 2 in the pasteurisation edition ----
#
# T = 20 + count/64 degC (exact in binary, so 60 degC is exactly 60), P = 0.001 * count bar.
# A measurement at or above the limit of 60 degC adds 1.393^(T - 60) * interval / 60 PU and its
# interval to the time above the limit; CO2 = exp(2617.25 / (T + 273.15) - 10.73797) *
# (P + 1.013) * 10 g/l. PU and CO2 with 2 decimals.

PU_LIMIT = Decimal(60)


def pu_temperature(count):
    return Decimal(20) + Decimal(count) / 64


def pu_increment(t, seconds=60):
    if t < PU_LIMIT:
        return Decimal(0)
    return (Decimal("1.393").ln() * (t - 60)).exp() * seconds / 60


def co2(t, p):
    return (Decimal("2617.25") / (t + Decimal("273.15")) - Decimal("10.73797")).exp() * (p + Decimal("1.013")) * 10


def clear_fixed(value, decimals):
    """fixed(), for a value that lies clearly away from a rounding tie (the program computes in
    binary floating point)."""
    scaled = Decimal(value).scaleb(decimals)
    frac = abs(scaled - scaled.to_integral_value(rounding=decimal.ROUND_FLOOR))
    assert abs(frac - Decimal("0.5")) > Decimal("1e-9"), value
    return fixed(value, decimals)


def pu_settings(total, minutes, max_co2):
    return "##\tPU Settings\t60\t%s\t%s\t%s" % (total, minutes, max_co2)


def pu_report_section(total, minutes, max_co2):
    """Section 2 of the conversion report (UTF-8, as the report's text is built)."""
    dash46 = "\t" + "-" * 46
    dash20 = "\t" + "-" * 20
    lines = ["\t#Pasteurisation data", dash20, "\tPasteurisation total value(PU)       :\t" + total,
             "\tPasteurisation time above 60(°C)(min):\t" + minutes,
             "\tPasteurisation Temperature Ref.(°C)  :\t60", dash46, ""]
    if max_co2 is not None:
        lines += ["\t#Co2 data", dash20, "\tMax Co2 (g/l)                  : " + max_co2, dash46, ""]
    return CRLF.join(lines) + CRLF


def model2_pasteurisation():
    """Model 2, temperature and pressure: the DAT data set carries the running PU total and the
    CO2 of each measurement; the PU settings line holds the limit, the total, the minutes above
    the limit and the largest CO2 text. 60 degC for a minute adds exactly 1 PU, 66.92 degC about
    10."""
    folder, name, serial = "model2_pu", "M130", 130
    tp = [(640, 1000), (2560, 1500), (3003, 2000), (2880, 2500), (2688, 1200), (2496, 1000), (1920, 800)]
    raw, echo = [], Echo()
    total, above, max_co2, max_text = Decimal(0), 0, Decimal(0), ""
    rows_dat = []
    for n, (t, p) in enumerate(tp, 1):
        values = tp_record(t, p)
        raw += values
        echo.after_record(n, 3 * n, values)
        temp, press = pu_temperature(t), pressure(p)
        total += pu_increment(temp)
        above += 60 if temp >= PU_LIMIT else 0
        c = co2(temp, press)
        c_text = clear_fixed(c, 2)
        if c > max_co2:
            max_co2, max_text = c, c_text
        rows_dat.append((n, [clear_fixed(temp, 3), fixed(press, 3), clear_fixed(total, 2), c_text]))
    assert rows_dat[1][1][2] == "1.00" and 9.9 < float(pu_increment(pu_temperature(3003))) < 10
    write(folder, name + ".DAD", dad(raw))
    total_text, minutes = clear_fixed(total, 2), width5(fixed(Decimal(above) / 60, 1))
    stamps = [stamp(n) for n in range(1, len(tp) + 1)]
    model = "QBX Vessa PU"
    write(folder, name + ".DAT", data_set(name + "DAT", model, serial, [
        axis(0, "Temperature(°C)", "clRed"), axis(1, "Pressure(Bar)", "clBlue"),
        axis(2, "Pasteurisation(PU)", "clGreen"), axis(3, "Co2(g/l)", "clFuchsia"),
        series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3), series(1, "Press(Bar)", "clBlue", 1, "Press(Bar)", 3),
        series(2, "Pasteur(PU)", "clGreen", 2, "Pasteur(PU)", 2), series(3, "Co2(g/l)", "clFuchsia", 3, "Co2(g/l)", 2)],
        rows_dat, stamps, [pu_settings(total_text, minutes, max_text)]))
    write(folder, name + ".DAB", data_set(name + "DAB", model, serial, [
        axis(0, "Temp-bin", "clRed"), axis(1, "Press-bin", "clBlue"),
        series(0, "Tbin", "clRed", 0, "Temp", 0), series(1, "Pbin", "clBlue", 1, "Press", 0)],
        [(n, [str(t), str(p)]) for n, (t, p) in enumerate(tp, 1)], stamps))
    write(folder, name + ".BPD", data_set(name + "BPD", model, serial, [
        axis(0, "Press-bin", "clBlue"), axis(1, "Press-diff", "clGreen"),
        series(0, "Pcbin", "clBlue", 0, "Pcbin", 0), series(1, "Pdiff", "clGreen", 1, "Pdiff", 0)],
        [(n, [str(p), "0"]) for n, (t, p) in enumerate(tp, 1)], stamps))
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))
    write(folder, "pasteurisation.CIT", pu_report_section(total_text, minutes, max_text), "utf-8")


def model2_pasteurisation_temperature_only():
    """Model 2 with its temperature-only sub-type: records of two temperatures, the high count
    first; the DAT data set holds temperature and PU (no CO2), the DAB data set follows the
    program's template of the temperature-only channels (temperature alone), and its BPD data set
    stays empty."""
    folder, name, serial = "model2_pu_t", "M131", 131
    pairs = [(2560, 2624), (2752, 2496), (1280, 2600), (3000, 1000)]
    raw, echo, counts = [], Echo(), []
    for k, (first, second) in enumerate(pairs, 1):
        values = nibble_record(second, first)
        raw += values
        counts += [first, second]
        echo.after_record(2 * k, 3 * k, values)
    write(folder, name + ".DAD", dad(raw))
    total, above, rows_dat = Decimal(0), 0, []
    for n, c in enumerate(counts, 1):
        temp = pu_temperature(c)
        total += pu_increment(temp)
        above += 60 if temp >= PU_LIMIT else 0
        rows_dat.append((n, [clear_fixed(temp, 3), clear_fixed(total, 2)]))
    total_text, minutes = clear_fixed(total, 2), width5(fixed(Decimal(above) / 60, 1))
    stamps = [stamp(n) for n in range(1, len(counts) + 1)]
    model = "QBX Vessa PU"
    write(folder, name + ".DAT", data_set(name + "DAT", model, serial, [
        axis(0, "Temperature(°C)", "clRed"), axis(1, "Pasteurisation(PU)", "clGreen"),
        series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3), series(1, "Pasteur(PU)", "clGreen", 1, "Pasteur(PU)", 2)],
        rows_dat, stamps, [pu_settings(total_text, minutes, "")]))
    write(folder, name + ".DAB", data_set(name + "DAB", model, serial, [
        axis(0, "Temp-bin", "clRed"), series(0, "Tbin", "clRed", 0, "Temp", 0)],
        [(n, [str(c)]) for n, c in enumerate(counts, 1)], stamps))
    write(folder, name + ".BPD", data_set(name + "BPD", model, serial, [
        axis(0, "Press-bin", "clBlue"), axis(1, "Press-diff", "clGreen"),
        series(0, "Pcbin", "clBlue", 0, "Pcbin", 0), series(1, "Pdiff", "clGreen", 1, "Pdiff", 0)], [], []))
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS", "Pressure OORS"]))


def main():
    model3_temperature_only()
    model3_pressure_only()
    model3_reconversion_range()
    model3_pressure_only_with_reference()
    model3_fw30()
    model0_basic()
    model0_fw22()
    model7_blocks()
    model26_ti_compensated()
    model1_version1()
    model31_load_cell("kg")
    model31_load_cell("lb")
    model4_burst()
    model4_formats()
    model2_dive_shift()
    model2_closing_rows()
    model37_word_counts()
    model37_temperature_only()
    model2_pasteurisation()
    model2_pasteurisation_temperature_only()


if __name__ == "__main__":
    main()
