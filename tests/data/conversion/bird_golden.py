#!/usr/bin/env python3
"""Golden files of the temperature-and-light recorder (model 18, firmware 10) without its
primary/secondary scheme: a first record of three values (temperature 500, light 100), then a
record of four 10-bit samples (0x312, 0x234, 0x156, 0x078) read as two combined measurements.

As in tp_golden.py: one measurement a minute from 02.01.2024 12:00:00, sequence 2, dates
dd.mm.yyyy, times hh:nn:ss, decimal point, TAB. T = -5 + 0.01*count degC with 3 decimals;
light = 0.5*count lux (no temperature correction) with 1 decimal. Run it to rewrite model18_bird."""
import os
import sys
from decimal import Decimal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tp_golden import Echo, axis, dad, data_set, fixed, oor, series, stamp, temperature, write  # noqa: E402


def light(count):
    return Decimal("0.5") * count


def samples(record):
    """The four 10-bit samples of a five-value record: the fifth value holds their high bits."""
    return [record[i] + ((record[4] >> (6 - 2 * i)) & 3) * 256 for i in range(4)]


def main():
    folder, name, serial = "model18_bird", "W40", 40
    first = [0xF4, 0x64, 0x01]
    second = [0x12, 0x34, 0x56, 0x78, 0xE4]
    s = samples(second)
    rows = [(500, 100), (s[0], s[1]), (s[2], s[3])]  # combined: (temperature, light) pairs
    echo = Echo()
    echo.after_record(1, 3, first)
    echo.after_record(3, 8, second)
    write(folder, name + ".DAD", dad(first + second))
    stamps = [stamp(n) for n in range(1, len(rows) + 1)]
    write(folder, name + ".DAT", data_set(name + "DAT", "QBX bird", serial,
                                          [axis(0, "Temperature(°C)", "clRed"), axis(1, "Light(Lux)", "clBlack"),
                                           series(0, "Temp(°C)", "clRed", 0, "Temp(°C)", 3),
                                           # the program's template: the long unit for the axis and
                                           # the legend, the short one for the column
                                           series(1, "Light(Lux)", "clBlack", 1, "Light(lx)", 1)],
                                          [(n, [fixed(temperature(t), 3), fixed(light(l), 1)])
                                           for n, (t, l) in enumerate(rows, 1)], stamps))
    write(folder, name + ".DAB", data_set(name + "DAB", "QBX bird", serial,
                                          [axis(0, "Temp-bin", "clRed"), axis(1, "Light-bin", "clBlack"),
                                           series(0, "Tbin", "clRed", 0, "Temp", 0),
                                           series(1, "Lbin", "clBlack", 1, "Light", 0)],
                                          [(n, [str(t), str(l)]) for n, (t, l) in enumerate(rows, 1)], stamps))
    write(folder, name + ".DAC", echo.text)
    write(folder, name + ".OOR", oor(name, ["Temperature OORS"]))


if __name__ == "__main__":
    main()
