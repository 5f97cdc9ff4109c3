#!/usr/bin/env python3
"""Measurement numbers and time stamps of a Tarvik TD whose interval sequence holds null steps
and a burst slot, worked out from the clock and burst rules alone (not from the program).

The recorder (firmware 13, which knows null intervals):
  slot 1: 10 s, 3 measurements, no burst
  slot 2: 1 min, 2 measurements, bursts of option 1 (5 measurements a burst)
  sequence: 1, 2, then twelve null steps
  start 13.12.2026 00:00:00, no start delay; 40 records in memory.

Clock: measurement 1 is the start; every later clock step adds the interval of the current
slot; the slot's count of measurements moves the sequence on, and with null-interval support
the steps of slot 0 are skipped (wrapping to step 1). Bursts: a record is a single measurement
unless the current slot has a burst option (the first record never is); the first record of a
burst steps the clock, the others add to the measurement number only; measurement k of a burst
of n is k * 1000 / n ms (rounded) after the burst's clock time.

Writes expected.txt: one line a row, "number<TAB>dd.mm.yyyy hh:mm:ss,mmm".
"""
import datetime
import math
import os

SECONDS = [10, 60, 0, 0, 0, 0, 0]
COUNTS = [3, 2, 0, 0, 0, 0, 0]
BURST_OPTION = [0, 1, 0, 0, 0, 0, 0]
BURST_COUNTS = [0, 5, 10, 20]  # measurements a burst, by option
SEQUENCE = [1, 2] + [0] * 12
NULL_SUPPORT = True
START = datetime.datetime(2026, 12, 13, 0, 0, 0)
RECORDS = 40
DECIMAL = ","  # the data files' decimal character as a new installation writes them


class Clock:
    def __init__(self):
        self.step = 1
        self.slot = SEQUENCE[0] if 1 <= SEQUENCE[0] <= 7 else 1
        self.count = 0
        self.time = None

    def next(self, n):
        if n == 1:
            self.time = START
            return
        step = SECONDS[self.slot - 1]
        self.count += 1
        if self.count == COUNTS[self.slot - 1]:
            self.count = 0
            self.step = self.step % 14 + 1
            new = SEQUENCE[self.step - 1]
            if new == 0 and NULL_SUPPORT:
                while new == 0 and self.step != 1:
                    self.step = self.step % 14 + 1
                    new = SEQUENCE[self.step - 1]
            self.slot = 1 if new == 0 or new > 7 else new
        self.time += datetime.timedelta(seconds=step)


def rows():
    clock = Clock()
    meas = 0
    in_burst, position, option = False, 0, 0
    for _ in range(RECORDS):
        burst = BURST_OPTION[clock.slot - 1]
        if not in_burst and (burst == 0 or meas <= 0):
            meas += 1
            clock.next(meas)
            ms = 0
        else:
            if position == 0:
                option = burst
                meas += 1
                clock.next(meas)
                in_burst = True
            else:
                meas += 1
            n = BURST_COUNTS[option]
            ms = math.trunc(position * 1000 / n + 0.5)
            position += 1
            if position >= n:
                position, in_burst = 0, False
        yield meas, clock.time.strftime("%d.%m.%Y %H:%M:%S") + DECIMAL + "%03d" % ms


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "expected.txt"), "w", newline="\n") as out:
        for number, stamp in rows():
            out.write(f"{number}\t{stamp}\n")
