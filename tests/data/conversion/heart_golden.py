#!/usr/bin/env python3
"""Golden files of the heart-rate recorder conversions, worked out from the record layout, the
ECG group and burst rules, the .HAT sample lines, the .RQI list, the quality filter, the echo
and data-file rules, independently of the program.

Every case as in tp_golden.py: one measurement a minute from 02.01.2024 12:00:00, creation time
04.03.2024 10:20:30, sequence 2, dates dd.mm.yyyy, times hh:nn:ss, decimal point, TAB.
T = -5 + 0.01*count degC. Run it to rewrite the folders."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tp_golden import (CRLF, CREATED, TAB, axis, channel, dad, data_set, fixed, frame, oor, series, stamp,  # noqa: E402
                       temperature, write)

NULL = "____"
BURST_CLOSE = "----------------------"


def heart_record(t, hr, qi):
    """A normal record: the temperature count in the low nibble, the heart word in the high."""
    word = hr | (qi << 10)
    return [t & 255, word & 255, (t >> 8) | ((word >> 8) << 4)], word


def secondary_record(first, second, kind):
    """A temperature-only record; kind 13 keeps the first sample in the low nibble, kind 14 in
    the high one."""
    low, high = (first, second) if kind == 13 else (second, first)
    return [low & 255, high & 255, (low >> 8) | ((high >> 8) << 4)]


def burst_groups(count, seed):
    """Five-value groups of made-up ECG values."""
    groups = []
    for g in range(count):
        values = [(seed + 7 * g + 13 * i) % 256 for i in range(4)]
        groups.append(values + [(seed * 3 + 29 * g) % 256])
    return groups


def group_samples(group):
    """Four 10-bit samples of a group in the written order s4, s3, s2, s1."""
    b1, b2, b3, b4, h = group
    return [b4 + 256 * (h & 3), b3 + 256 * ((h >> 2) & 3), b2 + 256 * ((h >> 4) & 3), b1 + 256 * ((h >> 6) & 3)]


def sample_time(meas, index, hz):
    """Time of sample `index` of the burst of measurement `meas`, to the millisecond (the
    frequencies here give whole milliseconds)."""
    ms = ((meas - 1) * 60 + 12 * 3600) * 1000 + index * 1000 // hz
    assert (index * 1000) % hz == 0
    return "%02d:%02d:%02d.%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


class Dac:
    """The raw echo: five measurements a line, each line led by its first measurement's number
    and the values read so far; the bursts in frames of their own."""

    def __init__(self):
        self.text = "------------  1  -----------------------------------" + CRLF
        self.last = 0
        self.pending = ""  # echo of values read but not yet written

    @staticmethod
    def prefix(meas, read):
        return "\t%5d %7d" % (meas, read)

    def read(self, values):
        self.pending += "    " + " ".join("%3d" % v for v in values)

    def echo(self, meas, read):
        head = ""
        if meas == 1 or (meas == 0 and self.last != 1):
            self.last = 1
            head = self.prefix(meas, read)
        if meas > self.last and (meas - self.last) % 5 == 0:
            self.text += CRLF + self.prefix(meas, read) + self.pending
            self.last = meas
        else:
            self.text += head + self.pending
        self.pending = ""

    def burst(self, meas, groups):
        self.text += CRLF + "  Burst-%d ---------------" % meas + CRLF
        for at in range(0, len(groups), 5):
            self.text += "".join("    " + " ".join("%3d" % v for v in g) for g in groups[at:at + 5]) + CRLF
        self.text += BURST_CLOSE + CRLF


def hat_header(name, hz, version):
    ms = 25000 if version == 1 else int(600 / hz * 1000 + 0.5)
    lines = frame("#B", "2-" + name, 3, 1) + [
        channel("#9\tChannel 1:", "Bin ECG", "Bin ECG", 0, 1), "#19\tLine color:\t1\t2\t3\t4",
        "#30\tTrend Type Number:\t1", "#34\tHeart Burst\t600", "#35\tMS interval\t%d" % ms, "#36\tFrequency Hz\t%d" % hz]
    return lines


def burst_sampling(hz):
    """The heart-rate data sets (DAT, DAB) carry the burst's length in milliseconds and its
    frequency after their other meta lines: 600 samples at hz Hz, rounded."""
    return ["#35\tMS interval\t%d" % int(600 / hz * 1000 + 0.5), "#36\tFrequency Hz\t%d" % hz]


def hat_lines(meas, groups, hz):
    lines, index = [], 0
    for g in groups:
        for s in group_samples(g):
            lines.append(TAB.join([str(meas), "02.01.24 " + sample_time(meas, index, hz), str(s)]))
            index += 1
    return lines


def rqi(lines):
    return CRLF.join(["Rnr\tHR\tQI", "-" * 33] + lines) + CRLF


def heart_data_sets(folder, name, model, serial, dat_rows, dab_rows, hz):
    stamps = [stamp(n) for n, _ in dat_rows]
    write(folder, name + ".DAT", data_set(name + "DAT", model, serial, [
        axis(0, "Temperature(°C)", "clRed"), axis(1, "Heart rate(bpm)", "clBlue"), axis(2, "QI", "clGreen"),
        series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3), series(1, "Heart rate(bpm)", "clBlue", 1, "HR(bpm)", 0),
        series(2, "QI", "clGreen", 2, "QI", 0)], dat_rows, stamps, ["##\tHistogram Setting\t5"] + burst_sampling(hz)))
    write(folder, name + ".DAB", data_set(name + "DAB", model, serial, [
        axis(0, "Temp-bin", "clRed"), axis(1, "Heart rate", "clBlue"),
        series(0, "Tbin", "clRed", 0, "Temp", 0), series(1, "Heart rate", "clBlue", 1, "HR", 0)], dab_rows, stamps,
        burst_sampling(hz)))


def model19_old_firmware_bursts():
    """Model 19 with firmware 4: slot 1 stores ECG bursts, read after every normal record from the
    second on (150 groups, 200 Hz). The third heart word is 0xFFF: heart rate 1023, QI 3. No
    filter on this firmware."""
    folder, name, serial, hz = "model19_fw4", "UHL190", 190, 200
    records = [(1500, 60, 0), (1510, 72, 1), (1520, 1023, 3)]
    raw, dac, read = [], Dac(), 0
    dat_rows, dab_rows, hat, rqi_lines = [], [], hat_header(name, hz, 4), []
    for meas, (t, hr, qi) in enumerate(records, 1):
        values, word = heart_record(t, hr, qi)
        raw += values
        read += 3
        dac.read(values)
        dat_rows.append((meas, [fixed(temperature(t), 3), str(hr), str(qi)]))
        dab_rows.append((meas, [str(t), str(word)]))
        dac.echo(meas, read)
        if meas > 1:
            rqi_lines.append(TAB.join([str(meas), str(hr), str(qi)]))
            groups = burst_groups(150, meas * 11)
            for g in groups:
                raw += g
            read += 750
            dac.burst(meas, groups)
            hat += hat_lines(meas, groups, hz)
    write(folder, name + ".DAD", dad(raw))
    heart_data_sets(folder, name, "QBX Wisk-HRT", serial, dat_rows, dab_rows, hz)
    write(folder, name + ".HAT", CRLF.join(hat) + CRLF)
    write(folder, name + ".RQI", rqi(rqi_lines))
    write(folder, name + ".DAC", dac.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS"]))


def model22_reconversion():
    """Model 22 (kind 14) reconverted with the quality filter on ("QI=3", remove): slot 1 has
    primary/secondary on with every second measurement primary (N = 3), stores long bursts
    (375 groups, 500 Hz) before its primary records. The records: the first (always normal),
    a temperature-only record (measurements 2, 3), a burst and a normal record with QI 3
    (measurement 4: heart rate and QI removed from the data, kept raw in the .RQI), and a last
    temperature-only record whose second sample is the memory's 0xFFF filler (measurement 5
    only)."""
    folder, name, serial, hz = "model22_recon", "UHT220", 220, 500
    raw, dac, read = [], Dac(), 0
    dat_rows, dab_rows, hat, rqi_lines = [], [], hat_header(name, hz, 10), []

    values, word = heart_record(1500, 61, 0)  # measurement 1
    raw += values
    read += 3
    dac.read(values)
    dat_rows.append((1, [fixed(temperature(1500), 3), "61", "0"]))
    dab_rows.append((1, ["1500", str(word)]))
    dac.echo(1, read)

    values = secondary_record(1600, 1610, 14)  # measurements 2, 3
    raw += values
    read += 3
    dac.read(values)
    for meas, t in [(2, 1600), (3, 1610)]:
        dat_rows.append((meas, [fixed(temperature(t), 3), NULL, NULL]))
        dab_rows.append((meas, [str(t), NULL]))
    dac.echo(3, read)

    groups = burst_groups(375, 5)  # measurement 4
    for g in groups:
        raw += g
    read += 1875
    dac.burst(4, groups)
    hat += hat_lines(4, groups, hz)
    values, word = heart_record(1700, 75, 3)
    raw += values
    read += 3
    dac.read(values)
    dat_rows.append((4, [fixed(temperature(1700), 3), NULL, NULL]))
    dab_rows.append((4, ["1700", str(word)]))
    rqi_lines.append("4\t75\t3")
    dac.echo(4, read)

    values = secondary_record(1800, 0xFFF, 14)  # measurement 5; 6 is the filler
    raw += values
    read += 3
    dac.read(values)
    dat_rows.append((5, [fixed(temperature(1800), 3), NULL, NULL]))
    dab_rows.append((5, ["1800", NULL]))
    dac.echo(6, read)

    write(folder, name + ".DAD", dad(raw))
    heart_data_sets(folder, name, "QBX WiskRF-HRT", serial, dat_rows, dab_rows, hz)
    write(folder, name + ".HAT", CRLF.join(hat) + CRLF)
    write(folder, name + ".RQI", rqi(rqi_lines))
    write(folder, name + ".DAC", dac.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS"]))


def main():
    model19_old_firmware_bursts()
    model22_reconversion()


if __name__ == "__main__":
    main()
