#!/usr/bin/env python3
"""Works out the whole .NMS reports and .RDT summaries of calc_reports_test.cpp apart from the
program: the battery and memory simulation of each definition, measurement by measurement,
and every line of the files, from the rules alone.

The recorder lines, the satellite-tag block and the measurement-settings block come from
report_settings_lines.py beside this script; everything else is worked out here:

- the simulation: the clock starts at the start time, every pass adds the sleep share
  S = (ADecay + ASleep) x T / 3600 + H x AWake and one measurement of the model's family
  (two-interval models 0, 1, 26: a first pass storing M0, then C0 + S and C3 a measurement;
  the general family of model 3: both channels, a pair of secondary values stored together
  between G steps; the satellite tag 28: no first pass, C0 + S and M0 a measurement; the
  heart-rate family of models 22 and 44: a first pass holding only the initial measurement,
  then one temperature a pass (C3 on every even one) and, on Kind 0 or the G step, a heart-rate
  record with C4 + C1 + C7 (C1 + C7 and the ECG times 2.5 with the long buffer), the ECG (C5 and
  M2) when saved, the radio transmission C2 (22) or the acoustic ones, (r + 1) x 18 with r the
  retransmissions that fit in the interval (44)); the end
  of an interval pays C6 (not for 21, 27, 28, 35, 39, 42), records a row in cycles 1..4 and
  moves the step on, wrapping after step 14 (port-powered models and 21, 27, 28, 35, 39, 42)
  or after step 2 (two-interval models); the run stops when the energy used reaches the
  battery or the memory used the memory; the experiment period is noted once, with C7;
- the energy before the start: |start - now| in hours times the sleep current plus one
  wake-up a minute, rounded half to even, taken from the battery;
- the radio and acoustic recorders whose memory is full go on measuring and sending, without
  storing, until the battery is empty (model 22 pays C1 + C2 + C7 a transmission, model 44
  C1 + C7 and the acoustic ones);
- empty steps of a recorder with the null interval are skipped, wrapping into the next cycle;
- the texts: the cycle table, the "Battery ran out"/"Battery runs out", "Memory full",
  "Battery empty" (extra transmissions), "Experiment period" and "Tag popped up" blocks, with
  the column rules of each file kind.

Models and constants used (model table, charge table, per-model tables):
  0 Tarvik Zell: ADecay 3.425, ASleep 1.0, AWake 0.002, life 1020000, C 19.3 19.3 19.3 2.8
    2.8 2.8 8.8 8.8 (x1000), M 3 3 3; two-interval model; no channel counts.
  3 QBX Wisk: 0.059, 0.7, 0.002, life 22100 (firmware 9 on), C as model 0, M 1.5 1.5 1.5;
    port-powered; channel counts; null interval from firmware 31.
  28 PT Hessal: 6.044, 20.0, 0.000139, life 1870000, C 981 994 0 1 803468 571782 3
    110368248 (x1000), M 8 8 8; keeps UTC (the tests run in UTC).
  7 (logic): 0.411, 1.0, 0.002, life 153000, C 19.3 19.3 19.3 2.8 2.8 2.8 8.8 8.8 (x1000), M
    3.125 1 3; whatever the Kind, a measurement pays S + C0, the first of a phase stores M1 and
    pays C4 + C7, in water it stores M0 and pays C3 + C6 and counts as saved, on deck it pays
    C7; 100 - LTP in water, then LTP on deck. The same part of its report is worked out, with
    "Total meas. saved" after the memory-full totals; its .RDT adds the pressure logic limit
    (working level in registers 59..60, factory level in 324..325, high byte first; metres as
    Trunc(33 x bins / 1000 + 0.5)) and the share of time in water.
  8 (logic with conductivity): as 7, with C 317 317 317 2.8 2.8 2.8 8.8 8.8 (x1000), M 4.625 1
    4.5; its factory level is in registers 654..655 and its .RDT adds the salinity switch (bit 7
    of the settings flag byte, register 55).
  22 (heart rate by radio): 0.059, 0.6, 0.002, life 22100, C 9 182 75 9 119 185 1 1115
    (x1000), M 1.5 1.5 750; null interval from firmware 20, no continuous recording; below the
    continuous firmware (never for 22) the heart-rate charge C1 is scaled by 800 / F with F of
    the older table (setting 5: 201 Hz). Its golden holds the report from the estimate's title
    on (the recorder and settings lines of this model are not worked out here).
  44 (heart rate sent acoustically): 0.411, 0.7, 0.002, life 153000, C 13 233 220 13 152 816
    1 1280 (x1000), M 1.5 1.5 750; null interval and continuous firmware from 1, so C7 is 1.73
    and F comes from the newer table (setting 6: 298 Hz); no continuous recording offered. The
    same part of its report is worked out.
  40 (activity): 0.267, 1.0, 0.002, life 22100, C 13 1515 0 0 0 0 44 73 (x1000), M 2 18 6; a
    normal measurement or the G step of a temperature interval takes an activity record of t
    samples (burst list outside production mode, x10 from index 8) paying a(t) and storing t x
    M2 when saved; the save counter counts bytes and each 256 pays C6, 0.064 or 0.04 by the last
    t. The same part of its report is worked out.
  41 (heart rate with activity): 0.411, 1.0, 0.002, life 153000, C 13 1515 233 13 152 816 130
    1280 (x1000), M 3 18 6; null interval and continuous firmware from 1, so C7 is 1.73 and the
    heart-rate charge C2 is scaled with the newer table of models 38 and 41 (setting 6: 301 Hz);
    the save counter counts bytes and each 256 pays C6; activity samples from the burst list
    outside production mode; in the null-interval layout the rows show three counts of five
    and no counter. The same part of its report is worked out.
  23 (temperature sent by radio): 0.059, 0.6, 0.002, life 10200, C 13 13 100 23.3 23.3 23.3
    19.7 19.7 (x1000), M 1.5 1.5 1.5; no null interval, no channel counts: a measurement pays
    S + C0 (C3 on every even one) and a transmission C2 on Kind 0 or the G step; after the
    memory is full the same without storing. The same part of its report is worked out.
  20 (temperature sent by radio): 0.059, 0.6, 0.002, life 22100, charges and sizes as 23; the
    blink of an interval comes with each transmission (0.152), in the extra transmissions too.
    The same part of its report is worked out, and its whole .RDT with the group block.
  36 and 43 (activity): 0.843 and 1.851, 1.0, 0.002, life 69700 and 153000, C 13 1515 0 0 0 0
    130 720 (x1000), M 2 18 6; the family of model 40, every 256 bytes written paying C6. The
    same part of the report and the whole .RDT are worked out.
  33 (heart rate with continuous recording): 0.187, 0.7, 0.002, life 153000, C 13 233 220 13
    152 816 1 1280 (x1000), M 1.5 1.5 750; firmware 20 is below its continuous firmware (31),
    where production mode offers continuous recording: a pass of it stores F x P samples of
    1.25 bytes and 5 bytes more and pays P x 0.377777777777778 + samples / 256 x
    0.00179444444444444 + 0.006 + S, with F of the older table; the rows say "Contin." and the
    totals add "Total continuous". The same part of its report is worked out.

Model 32 offers continuous recording below its continuous firmware in production mode: such a
pass is the continuous recording of the heart-rate family; its blink comes with the normal
record and with the record of the G step. Model 6's special interval runs only with a fix of
the GPS schedule, so that NSI above NGPS gives NGPS special intervals.

The .RDT of a radio recorder (20, 22, 23) holds the group block of its sequence, as the group
hands it over, between the estimate's title and the battery lines; none when it is in no group.

Two readings of the .RDT follow the program's choices: the satellite tag's position is shown
as the two single-precision reals the setup stores at registers 187 and 191 (with four
decimals), and the radio checksums most significant byte first, as the start stores them.

Run it to write the goldens beside it; `--check` compares them instead and prints the
differences (exit status 1 when there are any).
"""
import math
import struct
import sys
from datetime import datetime, timedelta
from pathlib import Path

import report_settings_lines as settings

HERE = Path(__file__).parent
SEP46, SEP52, SEP54 = "\t" + "-" * 46, "\t" + "-" * 52, "\t" + "-" * 54
DAY = 86400
# The settings images the test writes, as report_settings_lines.py decodes them.
IMAGES = {case[0]: case[5] for case in settings.CASES}

#       ADecay  ASleep  AWake     life     C0..C7 (stored x 1000)                      M0..M2
MODEL = {
    0: (3.425, 1.0, 0.002, 1020000, [19.3, 19.3, 19.3, 2.8, 2.8, 2.8, 8.8, 8.8], [3, 3, 3]),
    3: (0.059, 0.7, 0.002, 22100, [19.3, 19.3, 19.3, 2.8, 2.8, 2.8, 8.8, 8.8], [1.5, 1.5, 1.5]),
    28: (6.044, 20.0, 0.000139, 1870000, [981, 994, 0, 1, 803468, 571782, 3, 110368248], [8, 8, 8]),
    22: (0.059, 0.6, 0.002, 22100, [9, 182, 75, 9, 119, 185, 1, 1115], [1.5, 1.5, 750]),
    33: (0.187, 0.7, 0.002, 153000, [13, 233, 220, 13, 152, 816, 1, 1280], [1.5, 1.5, 750]),
    7: (0.411, 1.0, 0.002, 153000, [19.3, 19.3, 19.3, 2.8, 2.8, 2.8, 8.8, 8.8], [3.125, 1, 3]),
    8: (0.411, 1.0, 0.002, 153000, [317, 317, 317, 2.8, 2.8, 2.8, 8.8, 8.8], [4.625, 1, 4.5]),
    23: (0.059, 0.6, 0.002, 10200, [13, 13, 100, 23.3, 23.3, 23.3, 19.7, 19.7], [1.5, 1.5, 1.5]),
    20: (0.059, 0.6, 0.002, 22100, [13, 13, 100, 23.3, 23.3, 23.3, 19.7, 19.7], [1.5, 1.5, 1.5]),
    36: (0.843, 1.0, 0.002, 69700, [13, 1515, 0, 0, 0, 0, 130, 720], [2, 18, 6]),
    43: (1.851, 1.0, 0.002, 153000, [13, 1515, 0, 0, 0, 0, 130, 720], [2, 18, 6]),
    40: (0.267, 1.0, 0.002, 22100, [13, 1515, 0, 0, 0, 0, 44, 73], [2, 18, 6]),
    41: (0.411, 1.0, 0.002, 153000, [13, 1515, 233, 13, 152, 816, 130, 1280], [3, 18, 6]),
    38: (0.187, 1.0, 0.002, 69700, [13, 1515, 233, 13, 152, 816, 130, 1280], [3, 18, 6]),
    44: (0.411, 0.7, 0.002, 153000, [13, 233, 220, 13, 152, 816, 1, 1280], [1.5, 1.5, 750]),
    5: (0.411, 1.0, 0.002, 153000, [317, 317, 317, 2.8, 2.8, 2.8, 8.8, 8.8], [4.5, 3, 3]),
    2: (0.126, 1.0, 0.002, 46750, [19.3, 19.3, 19.3, 2.8, 2.8, 2.8, 8.8, 8.8], [1.5, 1.5, 1.5]),
    4: (0.411, 1.0, 0.002, 153000, [19.3, 19.3, 19.3, 2.8, 2.8, 2.8, 8.8, 8.8], [1.5, 1.5, 1.5]),
    13: (0.027, 0.55, 0.003, 10200, [43, 43, 43, 10, 10, 10, 17, 17], [1.5, 1.5, 1.5]),
    37: (1.142, 10.0, 0.0015, 425000, [8, 10, 100, 8, 8, 16, 16, 16], [2, 2, 750]),
    6: (0.411, 1.0, 0.002, 153000, [19.3, 1875, 47500, 2.8, 2.8, 53, 8.8, 8.8], [3, 1, 58]),
    10: (0.411, 1.0, 0.002, 153000, [19.3, 745, 19.3, 2.8, 2.8, 2.8, 8.8, 8.8], [3, 3, 1]),
    14: (0.411, 1.1, 0.002, 153000, [20.3, 224, 20.3, 2.8, 2.8, 2.8, 8.8, 8.8], [3, 6, 1]),
    16: (0.411, 1.0, 0.003, 153000, [10, 400, 14, 100, 150, 2.8, 0, 0], [3, 12, 1]),
    19: (0.059, 0.7, 0.002, 22100, [9, 182, 75, 9, 119, 185, 1, 1573], [1.5, 1.5, 750]),
    21: (6.044, 10.0, 0.00042, 2125000, [317, 317, 317, 0, 0, 0, 252, 252], [8, 6, 8]),
    25: (0.187, 0.7, 0.002, 69700, [13, 233, 75, 13, 152, 816, 1, 1280], [1.5, 1.5, 750]),
    27: (6.044, 10.0, 0.00042, 2125000, [45, 45, 992, 992, 1139, 1139, 160, 160], [4, 4, 4]),
    29: (0.059, 35.0, 0.002, 425000, [60, 60, 100, 100, 18, 185, 10, 1115], [2, 2, 750]),
    31: (3.425, 1.0, 0.002, 1020000, [757, 757, 757, 2.8, 2.8, 2.8, 8.8, 8.8], [3, 3, 3]),
    32: (0.187, 0.7, 0.002, 153000, [13, 233, 23, 13, 152, 816, 16, 1280], [3, 6, 750]),
    34: (0.187, 0.7, 0.002, 153000, [13, 23, 0, 13, 16, 0, 0, 0], [1.5, 6, 750]),
    35: (6.044, 10.0, 0.00042, 2125000, [111, 1070, 1070, 1070, 990, 990, 160, 160], [10, 8, 6]),
    39: (6.044, 10.0, 0.00042, 2125000, [104, 1452, 1070, 1070, 990, 990, 160, 160], [10, 20, 6]),
    42: (3.452, 10.0, 0.00042, 1020000, [66, 66, 768, 856, 918, 918, 163, 163], [2, 2, 2]),
}
HEART = {19, 22, 25, 32, 33, 38, 41, 44}
RF_TYPES = {20, 22, 23}
# Firmware from which continuous heart-rate recording and the newer sampling table apply.
CONTINUOUS_FROM = {19: 30, 25: 31, 32: 31, 33: 31, 34: 31, 36: 1, 38: 1, 40: 1, 41: 1, 43: 1, 44: 1}
# The heart-rate sample rates of settings 1..12 for firmware below that.
OLD_HR_RATES = [80, 100, 125, 150, 201, 304, 402, 499, 593, 692, 778, 778]
# From that firmware on: models 38 and 41, and the others.
NEW_HR_RATES_ACT = [80, 100, 125, 150, 201, 301, 404, 495, 590, 701, 807, 785]
NEW_HR_RATES = [80, 100, 125, 150, 201, 298, 398, 502, 600, 711, 783, 785]
POW_ON = set(range(2, 21)) | {22, 23, 25, 29, 32, 33, 34, 36, 37, 38, 40, 41, 43, 44}
ALT = {0, 1, 26, 31}
OWN_WRAP = {21, 27, 28, 35, 39, 42}
CHANNEL_COUNTS = {2, 3, 4, 6, 9, 10, *range(12, 20), 22, 25, 29, 30, *range(32, 39), 40, 41, 43, 44}
NULL_INTERVAL_FROM = {3: 31, 19: 30, 21: 1, 22: 20, 25: 30, 27: 13, 29: 5, 32: 30, 33: 30, 34: 30,
                      **{t: 1 for t in range(35, 45)}}
# The burst counts of the models with bursts (entry 0 the no-burst option); model 14 from firmware 5.
BURSTS = {14: [0, 5], 27: [0, 5, 10, 20], 42: [0, 5, 10, 20], 35: [0, 5, 10, 20, 50, 100],
          39: [0, 5, 10, 20, 50, 100], 4: [0, 10], 12: [0, 10]}
# The firmware from which they are offered (only while no sub-type is active).
BURSTS_FROM = {14: 5, 4: 14, 12: 15}
# The activity burst counts of models 36, 38, 40, 41 and 43 outside production mode.
ACTIVITY_BURSTS = [2, 4, 6, 12, 30, 60, 120, 240, 30, 60]


def tdatetime(y, mo, d, h=0, mi=0, s=0):
    return (datetime(y, mo, d, h, mi, s) - datetime(1899, 12, 30)).total_seconds() / DAY


def date_text(t):
    return (datetime(1899, 12, 30) + timedelta(seconds=round(t * DAY))).strftime("%Y-%m-%d %H:%M:%S")


def real(x):
    """FloatToStrWidth(5, 1) with a decimal point."""
    return f"{x:5.1f}"


class Interval:
    def __init__(self, kind=0, n=1, g=0, seconds=60, wakes=1, save_buff=False, rf=False, blink=False):
        self.kind, self.n, self.g, self.seconds, self.wakes = kind, n, g, seconds, wakes
        self.save_buff, self.rf, self.blink = save_buff, rf, blink
        self.big_buffer = False
        self.continuous = False
        self.burst = 0  # burst index
        self.save_act = False  # the activity buffer is saved


class Case:
    """One definition as calc_reports_test.cpp hands it over."""

    def __init__(self, name, model, firmware, recorder, memory, image, sequence, tag=None):
        self.name, self.model, self.firmware, self.recorder = name, model, firmware, recorder
        self.memory, self.image, self.sequence, self.tag = memory, image, sequence, tag
        self.intervals = [Interval() for _ in range(7)]
        self.start = tdatetime(2024, 1, 1, 12)
        self.now = self.start
        self.initiation = self.start  # the start from the PC, as the start writes it into registers 18..23
        self.sar = 1000
        self.st = 0
        self.days = 7
        self.ltp = 60  # share of measurements on deck (logic models)
        self.header = self.p1 = self.p2 = self.p3 = ""
        self.calc_type = 10  # heart-rate sampling setting
        self.retransmit = 0  # acoustic retransmission period, minutes
        self.continuous_period = 5  # seconds of each continuous heart-rate recording
        self.continuous_supported = False  # the recorder offers it (production mode)
        # Firmware variants found at identification: type5Fw20, type16Fw8, oldFwType16,
        # oldFwCharged, type35NewFw, type19Fw30.
        self.flags = set()
        self.edition = 0
        self.dremo_temperature = 25
        self.sub_type = 0  # the sensor mode of an active sub-type, 0 when none is active
        self.st = 0
        self.ngps = self.nsi = self.sitts = self.sintdm = 0
        self.group = []  # the group block of a radio recorder's sequence, as its group writes it
        life = battery_life(model, firmware)
        self.bel_ini = self.bel = life


def battery_life(model, firmware, edition=0):
    """The full battery of a model, with the firmware exceptions."""
    exceptions = {(3, True): 14080, (25, True): 46750}
    below = {3: 9, 25: 2}.get(model, 0)
    if model == 41 and firmware == 37:
        return 425000
    if model == 2 and firmware >= 20 and edition == 2:
        return 42500
    return exceptions.get((model, firmware < below), MODEL[model][3])


def simulate(c):
    """The run of the battery and memory simulation: rows, events, snapshots."""
    decay, sleep, wake, _, charges, sizes = MODEL[c.model]
    life = battery_life(c.model, c.firmware, c.edition)
    C = [x / 1000 for x in charges]
    M0, M1, M2 = sizes
    t = c.model
    if t == 13 and c.firmware >= 10:
        C[0] = C[1] = C[2] = 0.023
    if c.edition == 2 and t == 2:
        factor = 2.5 if c.firmware < 21 else 4
        C[0], C[1], C[2] = C[0] * factor, C[1] * factor, C[2] * factor
    if t == 5 and "type5Fw20" in c.flags:
        C[0], C[1], C[2] = C[0] * 1.032, C[1] * 1.032, C[2] * 1.032
    if t == 16 and "type16Fw8" in c.flags:
        C[1] = 0.18
    newer = c.firmware >= CONTINUOUS_FROM.get(t, 255)
    if t in HEART and newer:
        C[7] = 1.73
    if t == 16 and "oldFwType16" in c.flags:
        C[0], C[1], C[3], C[4], C[6] = 0.0193, 1.68, 0.0028, 0.0028, 0.0088
    if t in HEART:
        rates = (NEW_HR_RATES_ACT if t in (38, 41) else NEW_HR_RATES) if newer else OLD_HR_RATES
        # The heart-rate charge is scaled to the sample rate of the setting (800 Hz is 1).
        C[2 if t in (38, 41) else 1] *= 800 / rates[c.calc_type - 1]
    # The charged models' old firmware sleeps at 100 µA in place of ASleep.
    if t in (35, 39) and "oldFwCharged" in c.flags:
        sleep = 100.0
    new_tilt = t == 35 and "type35NewFw" in c.flags
    bursts = BURSTS.get(t, []) if c.firmware >= BURSTS_FROM.get(t, 0) and not c.sub_type else []
    st = {"clock": math.trunc(c.start * DAY + 0.5), "energy": 0.0, "memory": 0.0, "taken": 0,
          "mii": 0, "sec": 0, "save": 0, "ch": [0] * 6, "step": 1, "cycle": 1, "ecg": 0, "rf": 0, "at": 0, "t": None,
          "phase": 0, "in_water": c.ltp != 100, "saved": 0,
          "gps": 0, "gps_on": c.ngps != 0, "si": 0, "si_on": c.ngps != 0 and c.nsi != 0, "calc_blocks": 0}
    itype = c.sequence[0]
    # energy before the start
    d = abs(c.start - c.now)
    hours = math.floor(d) * 24 + (d - math.floor(d)) * 24
    before = (decay + sleep) * hours + hours * 60 * wake
    bel = c.bel - round(before)
    L = life or 1
    out = {"bel": bel, "rows": [], "battery": None, "memory": None, "period": None, "L": L}

    def count():
        st["mii"] += 1
        st["taken"] += 1

    def advance(iv):
        st["clock"] += iv.seconds

    def store(ch, q, b):
        st["ch"][ch] += q
        st["memory"] += q * b

    def save_rule_a():
        if st["save"] == c.sar:
            st["energy"] += C[6]
            st["save"] = 0

    def even_rule():
        if st["ch"][1] % 2 == 0:
            st["energy"] += C[3]

    def temperature_pass(iv, S):
        """The regular temperature of the radio and heart-rate families; True when the record of
        Kind 0 or of the G step follows (the secondary counter then starts again)."""
        count()
        st["sec"] += 1
        advance(iv)
        store(1, 1, M0)
        st["energy"] += S + C[0]
        even_rule()
        if iv.kind == 0 or (iv.kind in (1, 2) and iv.g != 0 and st["sec"] == iv.g):
            st["sec"] = 0
            return True
        return False

    def sleep_share(iv):
        T, H = iv.seconds, iv.wakes
        if t == 3 and "type3Fw30Mode1" in c.flags:
            return T * 0.57 / 3600 + H * 0.00342
        if t == 37:
            theta = c.dremo_temperature
            current = (decay + sleep if theta < 25 else decay + theta * 0.064 + 8.4 if theta <= 100 else
                       decay + theta * 1.644 - 149.6)
            return current * T / 3600 + H * wake
        return (decay + sleep) * T / 3600 + H * wake

    def save_rule_b():
        if st["save"] >= c.sar:
            st["energy"] += C[6]
            st["save"] -= c.sar

    def burst(iv):
        return bursts[iv.burst] if len(bursts) > 1 and iv.burst != 0 and iv.burst < len(bursts) else 0

    def blink(iv):
        if iv.blink:
            st["energy"] += 0.152

    def g_step(iv):
        if iv.g != 0 and st["sec"] == iv.g:
            st["sec"] = 0
            return True
        return False

    def gps_step():
        st["save"] = 0
        if st["gps_on"]:
            st["gps"] += 1
            if st["gps"] == c.ngps:
                st["gps_on"] = False
            st["memory"] += M2
            st["taken"] += 19
            st["energy"] += C[2] + C[5] + C[6]
            if st["si_on"]:
                st["si"] += 1
                if st["si"] == c.nsi:
                    st["si_on"] = False
                st["clock"] += c.sitts
                st["taken"] += c.sintdm
                store(1, c.sintdm, M0)
                st["energy"] += (C[0] + C[6]) * c.sintdm

    def measure(iv, S):
        first = st["taken"] == 0
        if t in FAMILIES:
            FAMILIES[t](iv, S, first)
            return
        if t in (0, 1, 26):
            high = t == 0 and "type0Fw22" in c.flags  # high resolution: two measurements a pass
            if first:
                st["taken"] = 1
                st["save"] += 1
                st["energy"] += S + C[0]
                st["memory"] = M0
                if high:
                    st["memory"] = 2
                    st["energy"] = 7 * C[0]
            for _ in range(2 if high else 1):
                count()
                st["save"] += 1
                st["energy"] += S + C[0]
                advance(iv)
            if high:
                st["memory"] += 2
                st["energy"] += 7 * C[0]
            else:
                st["memory"] += M0
            st["energy"] += C[3]
            save_rule_a()
        elif t == 28:
            count()
            st["energy"] += S + C[0]
            advance(iv)
            st["memory"] += M0
        elif t in (7, 8, 11):
            if first:
                st["taken"] = 1
                st["save"] += 1
                st["energy"] += S + C[0]
                st["memory"] += M0
            # The regular step follows in the same pass, whatever the Kind.
            count()
            st["energy"] += S + C[0]
            advance(iv)
            if st["phase"] == 0:
                st["memory"] += M1
                st["energy"] += C[4] + C[7]
            st["phase"] += 1
            if st["in_water"]:
                st["memory"] += M0
                st["energy"] += (C[1] + C[3] + C[4] + C[6]) if t == 11 else (C[3] + C[6])
                st["saved"] += 1
                if st["phase"] == 100 - c.ltp:
                    st["phase"] = 0
                    if c.ltp != 0:
                        st["in_water"] = False
            else:
                st["energy"] += C[7]
                if st["phase"] == c.ltp:
                    st["phase"] = 0
                    if 100 - c.ltp != 0:
                        st["in_water"] = True
        elif t in (20, 23):
            if first:
                st["taken"] = 1
                st["save"] += 1
                store(1, 1, M0)
                st["energy"] += S + C[0] + C[2]
                st["rf"] += 1
            # The regular step follows in the same pass.
            if temperature_pass(iv, S):
                st["energy"] += C[2]
                blink(iv)
                st["rf"] += 1
        elif t in (36, 40, 43):
            assert not iv.blink and iv.kind in (0, 1), "not worked out here"
            if first:
                st["taken"] = 1
                st["save"] = 44
                st["sec"] = 0
                store(1, 1, M0)
                store(2, 1, M1)
                store_buffer(3, 4, M2)
                st["energy"] = S + C[0] + 0.75 * C[1] + C[7]
            # The regular step follows in the same pass.
            count()
            advance(iv)
            store(1, 1, M0)
            if iv.kind == 0:
                st["sec"] = 0
                store(2, 1, M1)
                st["energy"] += S + C[0] + C[7]
                st["save"] += round(M0) + round(M1)
                activity_record = True
            else:
                st["sec"] += 1
                st["save"] += round(M0)
                st["energy"] += S + C[0]
                activity_record = iv.g != 0 and st["sec"] == iv.g
                if activity_record:
                    st["sec"] = 0
                    store(2, 1, M1)
                    st["energy"] += C[7]
                    st["save"] += round(M1)
            if activity_record:
                n, a = activity(iv)
                st["t"] = n
                if iv.save_act:
                    store_buffer(3, n, M2)
                    st["save"] += round(M2) * n
                st["energy"] += a
            if st["save"] > 256:
                k = math.trunc(st["save"] / 256)
                st["save"] -= k * 256
                n = st["t"]
                w = C[6] if t != 40 or n <= 60 else 0.064 if n <= 300 else 0.04
                st["energy"] += k * w
        elif t in (38, 41):
            assert not iv.blink, "not worked out here"
            if first:
                st["taken"] = 1
                st["save"] = 45
                st["sec"] = 0
                st["ecg"] = 0
                store(1, 1, 1.5)
                store(2, 1, 1.5)
                store(3, 1, M1)
                store_buffer(4, 4, M2)
                st["energy"] = S + C[0] + C[1] + C[2] + C[4] + C[7] + 0.09
            # The regular step follows in the same pass.
            count()
            st["sec"] += 1
            st["save"] += 1
            advance(iv)
            H = C[4] + (C[2] + C[7]) * 2.5 if iv.big_buffer else C[2] + C[4] + C[7]

            def ecg_record():
                if iv.save_buff:
                    if iv.big_buffer:
                        st["energy"] += C[5] * 2.5
                        store_buffer(5, 2.5, 750)
                        st["save"] += 1875
                    else:
                        st["energy"] += C[5]
                        store_buffer(5, 1, 750)
                        st["save"] += 750
                    st["ecg"] += 1

            if iv.kind == 1:
                st["sec"] = 0
                store(1, 1, 1.5)
                store(2, 1, 1.5)
                st["energy"] += S + C[0] + H
                if iv.save_buff:
                    st["save"] += round(M0)
                ecg_record()
            elif iv.kind == 2:
                st["sec"] = 0
                store(1, 1, 2)
                store(3, 1, M1)
                st["energy"] += S + C[0] + 0.09
                n, a = activity(iv)
                st["energy"] += a
                if iv.save_act:
                    store_buffer(4, n, M2)
                    st["save"] += round(M2) * n + round(M1) + 2
                else:
                    st["save"] += round(M1) + 2
            elif iv.kind == 0:
                st["sec"] = 0
                store(1, 1, 1.5)
                store(2, 1, 1.5)
                store(3, 1, M1)
                st["energy"] += S + C[0] + H + 0.09
                n, a = activity(iv)
                st["energy"] += a
                if iv.save_act:
                    store_buffer(4, n, M2)
                    st["save"] += round(M0) + round(M1) + round(M2) * n
                else:
                    st["save"] += round(M0 + M1)
                ecg_record()
            if st["save"] >= 257:
                k = math.trunc(st["save"] / 256)
                st["energy"] += k * C[6]
                st["save"] -= k * 256
        elif t in (19, 22, 25, 33, 44):
            assert not iv.blink, "not worked out here"
            big = 2.5 if iv.big_buffer else 1
            heart = (C[1] + C[7]) * big
            if not first and iv.continuous:
                continuous_recording(iv, S)
                return
            if first:
                # The initial measurement only; the regular step waits for the next pass.
                st["taken"] = 1
                store(1, 1, M0)
                store(2, 1, M1)
                st["energy"] += S + C[0] + C[4] + heart
                if iv.rf or t == 22:
                    st["energy"] += C[2]
                if t == 22:
                    st["rf"] += 1
                return
            if temperature_pass(iv, S):
                store(2, 1, M1)
                st["energy"] += C[4] + heart
                if iv.save_buff:
                    st["energy"] += C[5] * big
                    st["memory"] += M2 * big
                    st["ecg"] += 1
                if iv.rf or t == 22:
                    st["energy"] += C[2]
                    st["rf"] += 1
                if t == 44:  # the acoustic transmitter is on in these definitions
                    r = retransmissions(iv.seconds, c.retransmit)
                    st["calc_blocks"] = r
                    st["energy"] += (r + 1) * 18
                    st["at"] += r + 1
        else:
            raise ValueError(f"model {t} is not worked out here")

    def continuous_recording(iv, S):
        """A continuous heart-rate recording of P seconds at the old table's rate (M, P)."""
        q = OLD_HR_RATES[c.calc_type - 1] * c.continuous_period
        store(4, q, 1.25)
        st["memory"] += 5
        st["energy"] += c.continuous_period * 0.377777777777778
        count()
        st["sec"] = 0
        st["energy"] += q / 256 * 0.00179444444444444 + 0.006
        advance(iv)
        st["energy"] += S

    def load_cell(iv, S, first):  # B
        if first:
            st["taken"] = 1
            st["save"] += 1
            st["energy"] += S + C[0]
            st["memory"] = M0
        st["mii"] += 2
        st["taken"] += 2
        st["save"] += 2
        st["energy"] += 2 * (S + C[0])
        st["clock"] += 2 * iv.seconds
        st["memory"] += M0
        st["energy"] += C[3]
        save_rule_a()

    def ctd(iv, S, first):  # C
        size = M1 if c.st == 3 else M0
        if first:
            st["taken"] = 1
            st["save"] += 1
            st["energy"] += S + C[0]
            st["memory"] += size
        count()
        st["save"] += 1
        st["energy"] += S + C[0]
        advance(iv)
        st["energy"] += C[3]
        st["memory"] += size
        save_rule_a()

    def tarvik_ctd(iv, S, first):  # D
        if first:
            st["taken"] = 1
            st["save"] += 1
            st["energy"] += S + C[0]
            st["memory"] += M1 if c.st == 3 else M0
        count()
        st["save"] += 1
        st["energy"] += S + C[0]
        advance(iv)
        st["memory"] += M1 if c.st == 4 else M0
        if st["save"] == (32 if c.sub_type else 25):
            st["energy"] += C[3]
            st["save"] = 0

    def tarvik_burst(iv, S, first):  # E
        if first:
            st["taken"] = 1
            st["save"] += 1
            st["energy"] += S + C[0]
            st["memory"] += M0
        b = burst(iv)
        if b:
            st["taken"] += b
            st["save"] += b
            st["mii"] += 1
            st["energy"] += S + {5: C[2], 10: C[3], 15: C[4], 20: C[5]}.get(b, b * C[0])
            st["memory"] += b * M0
        else:
            count()
            st["save"] += 1
            st["energy"] += S + C[0]
            st["memory"] += M0
        save_rule_b()
        advance(iv)
        blink(iv)

    def tilt(iv, S, first):  # G
        if first:
            st["taken"] = 1
            st["save"] += 1
            st["energy"] += S + C[0]
            st["memory"] += M0
            st["ch"][1] += 1
            st["ch"][2] += 1
        b = burst(iv)
        if b:
            st["taken"] += b
            st["save"] += b
            st["mii"] += 1
            if b in (5, 10):
                st["energy"] += C[2] if b == 5 else C[3]
                st["memory"] += b * M0
                st["ch"][1] += b
                st["ch"][2] += b
            elif b == 20 and new_tilt:
                st["energy"] += C[1]
                st["memory"] += 20 * M0
                st["ch"][1] += 20
                st["ch"][2] += 20
            elif b == 20:
                st["energy"] += C[4]
                st["memory"] += 20 * M2
                st["ch"][2] += 20
            elif b in (50, 100):
                st["energy"] += C[5]
                st["memory"] += b * (M1 if new_tilt else M2)
                st["ch"][2] += b
                if new_tilt:
                    st["ch"][3] += b
            else:
                st["energy"] += b * C[0]
        else:
            count()
            st["save"] += 1
            st["energy"] += S + C[0]
            st["memory"] += M0
            st["ch"][1] += 1
            st["ch"][2] += 1
        save_rule_b()
        advance(iv)
        blink(iv)

    def compass_tilt(iv, S, first):  # H
        if first:
            st["taken"] = 1
            st["save"] += 1
            st["energy"] = S + C[0] + C[1]
            st["memory"] += M0 + M1
        b = burst(iv)
        if b:
            st["taken"] += b
            st["save"] += b
            st["mii"] += 1
            cost = {5: (C[2], 5 * M0), 10: (C[3], 10 * M0), 20: (C[4], 20 * M2), 50: (C[5], 50 * M2),
                    100: (C[5], 100 * M2)}.get(b, (b * C[0], 0))
            st["energy"] += cost[0]
            st["memory"] += cost[1]
        else:
            count()
            st["save"] += 1
            st["energy"] += S + C[0] + C[1]
            st["memory"] += M0 + M1
        save_rule_b()
        advance(iv)
        blink(iv)

    def gps(iv, S, first):  # I
        if first:
            st["taken"] = 1
            st["save"] += 1
            store(1, 1, M0)
            st["energy"] += S + C[0] + C[3] + C[6]
        count()
        st["save"] += 1
        st["sec"] += 1
        advance(iv)
        if iv.kind == 0:
            store(1, 1, M0)
            st["energy"] += S + C[0] + C[3] + C[6]
            if g_step(iv):
                st["taken"] += 1
                store(2, 1, M1)
                st["energy"] += C[1] + C[4] + C[7]
                gps_step()
        elif iv.kind == 1:
            store(2, 1, M1)
            st["energy"] += S + C[1] + C[4] + C[7]
            gps_step()
            if g_step(iv):
                st["taken"] += 1
                store(1, 1, M0)
                st["energy"] += C[0] + C[3] + C[6]

    def two_sensors(iv, S, first):  # K
        if first:
            st["taken"] = 1
            st["save"] += 1
            store(1, 1, M0)
            store(2, 1, M1)
            st["energy"] += S + C[0] + C[1] + C[3] + C[4]
        count()
        st["save"] += 1
        advance(iv)
        st["sec"] += 1
        b = burst(iv)

        def both():
            if b:
                st["taken"] += b - 1
                store(1, 1, M0)
                store(2, b, M1)
                st["energy"] += S + C[0] + C[3] + (C[1] + C[4]) * b
            else:
                store(1, 1, M0)
                store(2, 1, M1)
                st["energy"] += S + C[0] + C[1] + C[3] + C[4]

        if iv.kind == 0:
            st["sec"] = 0
            both()
        elif iv.kind in (1, 2) and g_step(iv):
            both()
        elif iv.kind == 1:
            store(1, 1, M0)
            st["energy"] += S + C[0] + C[3]
        elif iv.kind == 2:
            if b:
                st["taken"] += b - 1
                store(2, b, M1)
                st["energy"] += S + (C[1] + C[4]) * b
            else:
                store(2, 1, M1)
                st["energy"] += S + C[1] + C[4]
        save_rule_a()

    def transmitter(iv, S, first):  # O
        count()
        st["sec"] = 0
        st["save"] += 1
        advance(iv)
        store(1, 1, M0)
        store(2, 1, M1)
        st["energy"] += S + C[0] + C[1] + C[3]
        save_rule_a()
        blink(iv)

    def heart_activity(iv, S, first):  # P
        if first:
            st["taken"] = 1
            st["sec"] = 0
            st["save"] += 1
            store(1, 1, M0)
            store(2, 1, M1)
            st["energy"] += S + C[0] + C[1] + C[2] + C[3] + C[4] + C[6] + C[7]
            blink(iv)
            return
        if iv.continuous:
            continuous_recording(iv, S)
            return
        count()
        st["sec"] += 1
        advance(iv)
        st["energy"] += S

        def ecg():
            if iv.save_buff:
                st["ecg"] += 1
                store(3, 1, M2)
                st["energy"] += C[5]

        if iv.kind == 0:
            st["sec"] = 0
            store(1, 1, M0)
            store(2, 1, M1)
            st["energy"] += S + C[0] + C[1] + C[2] + C[3] + C[4] + C[6] + C[7]
            ecg()
            blink(iv)
        elif iv.kind == 1:
            store(2, 1, M1)
            st["energy"] += S + C[2] + C[6]
            # The record of the G step ends with the blink.
            if g_step(iv):
                store(1, 1, M0)
                st["energy"] += C[0] + C[1] + C[3] + C[4] + C[7]
                ecg()
                blink(iv)

    def activity_q(iv, S, first):  # Q
        if first:
            st["taken"] = 1
            st["save"] += 1
            store(1, 1, M0)
            store(2, 1, M1)
            st["energy"] += S + C[0] + C[1] + C[3] + C[4]
        count()
        st["sec"] += 1
        st["save"] += 1
        advance(iv)

        if iv.kind == 0:
            st["sec"] = 0
            store(1, 1, M0)
            store(2, 1, M1)
            st["energy"] += S
            even_rule()
            st["energy"] += C[0] + C[1] + C[4]
            blink(iv)
        elif iv.kind == 1:
            store(1, 1, M0)
            st["energy"] += S
            even_rule()
            st["energy"] += C[0]
            if g_step(iv):
                store(2, 1, M1)
                st["energy"] += C[1] + C[4]
                blink(iv)
        elif iv.kind == 2:
            store(2, 1, M1)
            st["energy"] += S + C[1] + C[4]
            if g_step(iv):
                store(1, 1, M0)
                even_rule()
                st["energy"] += C[0]
                blink(iv)

    def general(iv, S, first):  # L
        sixteen = t != 12 and "type3Fw30Mode1" in c.flags
        if first:
            st["taken"] = 1
            st["save"] += 1
            if sixteen:
                st["energy"] += S + (C[1] + C[3]) * 3.8
                st["memory"] += 2
            elif c.st == 1:
                st["energy"] += S + C[0] + C[3] / 2
                store(1, 1, M0)
            else:
                store(1, 1, M0)
                store(2, 1, M1)
                st["energy"] += S + C[0] + C[3]
        if sixteen:
            st["energy"] += S + (C[0] + C[3]) * 3.8
            st["memory"] += 2
            count()
            st["sec"] = 0
            st["save"] += 1
            advance(iv)
        elif c.st != 0:
            count()
            st["save"] += 1
            st["sec"] = 0
            advance(iv)
            if c.st == 1:
                store(1, 1, M0)
                st["energy"] += S + C[0] + C[3] / 2
            else:
                store(2, 1, M1)
                st["energy"] += S + C[1] + C[3] / 2
        else:
            count()
            st["sec"] += 1
            st["save"] += 1
            advance(iv)
            b = burst(iv)
            if iv.kind == 0:
                st["sec"] = 0
                if b:
                    st["taken"] += b - 1
                    store(1, b, M0)
                    store(2, b, M1)
                    st["energy"] += (S + C[0] + C[3]) * b
                else:
                    store(1, 1, M0)
                    store(2, 1, M1)
                    st["energy"] += S + C[0] + C[3]
            elif iv.kind in (1, 2) and g_step(iv):
                store(1, 1, M0)
                store(2, 1, M1)
                st["energy"] += S + C[0] + C[3]
            elif iv.kind in (1, 2):
                count()
                st["sec"] += 1
                st["save"] += 1
                advance(iv)
                if iv.kind == 1:
                    store(1, 2, M0)
                    st["energy"] += (S + C[0] + C[3] / 2) * 2
                else:
                    store(2, 2, M1)
                    st["energy"] += (S + C[1] + C[4] / 2) * 2
        save_rule_a()

    FAMILIES = {**{k: general for k in (2, 3, 4, 12, 13, 18, 30, 37)}, 31: load_cell, 5: ctd, 21: tarvik_ctd, 27: tarvik_burst, 42: tarvik_burst, 35: tilt,
                39: compass_tilt, 6: gps, **{k: two_sensors for k in (9, 10, 14, 15, 16, 17)},
                29: transmitter, 32: heart_activity, 34: activity_q}

    def activity(iv):
        """The activity sample count t of the interval's burst and its energy a(t)."""
        n = ACTIVITY_BURSTS[iv.burst]
        n *= 100 if iv.burst >= 15 else 10 if iv.burst >= 8 else 1
        if n <= 60:
            return n, (60 - 60 / n) / 60 * C[1]
        return n, 10.833333333333334 if n <= 300 else 12.5 if n <= 600 else 20.0 if n <= 1800 else 31.666666666666668

    def store_buffer(ch, f, b):
        st["ch"][ch] += 1
        st["memory"] += f * b

    def retransmissions(seconds, every):
        """The retransmissions every `every` minutes that fit before the next measurement."""
        minutes = seconds // 60
        return 0 if every == 0 or c.firmware == 36 else len(range(every, minutes, every))

    def snapshot():
        return {"taken": st["taken"], "used": st["energy"], "c1": st["ch"][1], "c2": st["ch"][2],
                "ecg": st["ecg"], "rf": st["rf"] if t in RF_TYPES else st["ch"][5], "at": st["at"], "c3": st["ch"][3], "c4": st["ch"][4],
                "memory_left": math.trunc(c.memory - st["memory"])}

    def event():
        clock = st["clock"] / DAY
        return {"time": clock, "days": math.trunc(clock - c.start),
                "hours": math.trunc(((clock - c.start) % 1) * 24),
                "step": st["step"], "interval": itype, "cycle": st["cycle"], "meas": st["mii"]}

    done = False
    while not done:
        iv = c.intervals[itype - 1]
        S = sleep_share(iv)
        measure(iv, S)
        if st["mii"] >= iv.n:
            if t not in OWN_WRAP:
                st["energy"] += C[6]
            if st["cycle"] < 5:
                out["rows"].append({"time": st["clock"] / DAY,
                                    "batt": math.trunc(st["energy"] * 100 / L),
                                    "mem": math.trunc(st["memory"] * 100 / c.memory),
                                    "taken": st["taken"], "c1": st["ch"][1], "c2": st["ch"][2], "c3": st["ch"][3],
                                    "step": st["step"], "interval": itype})
            st["mii"] = st["sec"] = 0
            st["step"] += 1
            if (st["step"] == 15 and (t in POW_ON or t in OWN_WRAP)) or (st["step"] == 3 and t in ALT):
                st["step"] = 1
                st["cycle"] += 1
            itype = c.sequence[st["step"] - 1]
            if itype == 0 and c.firmware >= NULL_INTERVAL_FROM.get(t, 255):
                # Empty steps are skipped, wrapping into the next cycle.
                while True:
                    st["step"] += 1
                    if st["step"] == 15:
                        st["step"] = 1
                        st["cycle"] += 1
                    if c.sequence[st["step"] - 1] != 0 or st["step"] == 1:
                        break
                itype = c.sequence[st["step"] - 1] or 1
            assert itype != 0
        if out["battery"] is None and st["energy"] >= bel:
            done = True
            out["battery"] = event() | snapshot()
        if st["memory"] >= c.memory:
            done = True
            out["memory"] = event() | snapshot() | {"left": bel - st["energy"], "saved": st["saved"]}
        if out["period"] is None and math.trunc(st["clock"] / DAY - c.start) >= c.days:
            s = snapshot()
            s["used"] = st["energy"] + C[7]
            out["period"] = {"time": st["clock"] / DAY, "left": bel - s["used"]} | s
    out["extra"] = None
    if out["battery"] is None and (t in RF_TYPES or t == 44):
        # The memory is full: the recorder goes on measuring and sending until the battery is empty.
        iv = c.intervals[itype - 1]
        S = (decay + sleep) * iv.seconds / 3600 + iv.wakes * wake
        extra = {"meas": 0, "rf": 0, "at": 0}
        while st["energy"] < bel:
            extra["meas"] += 1
            st["sec"] += 1
            st["clock"] += iv.seconds
            st["ch"][1] += 1
            st["energy"] += S + C[0]
            if iv.kind == 0 or (iv.kind in (1, 2) and iv.g != 0 and st["sec"] == iv.g):
                st["sec"] = 0
                if t == 44:
                    st["energy"] += (C[1] + C[7]) * (2.5 if iv.big_buffer else 1)
                    r = retransmissions(iv.seconds, c.retransmit)
                    st["calc_blocks"] = r
                    st["energy"] += (r + 1) * 18
                    extra["at"] += r + 1
                else:
                    st["energy"] += C[1] + C[2] + C[7] if t == 22 else C[2]
                    extra["rf"] += 1
                if iv.blink:
                    st["energy"] += 0.152
        extra["time"] = st["clock"] / DAY
        out["extra"] = extra
    out["calc_blocks"] = st["calc_blocks"]
    out["gps_steps"], out["si_steps"] = st["gps"], st["si"]
    return out


def snapshot_lines(c, sim, s, remaining, memory):
    if c.model in CHANNEL_COUNTS and not c.sub_type:
        lines = [f"\t    Total {c.p1} taken    : {s['c1']}", f"\t    Total {c.p2} taken    : {s['c2']}"]
        if c.model == 35 and "type35NewFw" in c.flags:
            lines.append(f"\t    Total {c.p3} taken    : {s['c3']}")
        if c.model in (38, 41):
            lines += [f"\t    Total {c.p3} taken    : {s['c3']}", f"\t    Total Acc buffer data  : {s['c4']}"]
        if c.model in (36, 40, 43):
            lines.append(f"\t    Total Acc buffer data  : {s['c3']}")
        if c.model in HEART:
            if c.model in RF_TYPES:
                lines.append(f"\t    Total RF-transmissions : {s['rf']}")
            if c.model == 44:
                lines.append(f"\t    Total AT-transmissions : {s['at']}")
            # Models 38 and 41 count their ECG records on channel 5.
            lines.append(f"\t    Total ECG data         : {s['rf'] if c.model in (38, 41) else s['ecg']}")
            if c.continuous_supported:
                lines.append(f"\t    Total continuous       : {s['c4']}")
    else:
        lines = [f"\t    Total meas. taken      : {s['taken']}"]
        if c.model in RF_TYPES:
            lines.append(f"\t    Total RF-transmissions : {s['rf']}")
    L = sim["L"]
    lines.append("\t    Battery used (%)       : " + real(s["used"] * 100 / L))
    if remaining:
        lines.append("\t    Battery remaining (%)  : " + real(s["left"] * 100 / L))
    if memory:
        p = min(max(s["memory_left"] * 100 / c.memory if c.memory else 0, 0), 100)
        lines.append("\t    Memory left (%)        : " + real(p))
    return lines


def event_lines(title, e):
    return [title + date_text(e["time"]), f"\t    After (days:hours)     : {e['days']}:{e['hours']}",
            f"\t    In Cycle               : {e['cycle']}", f"\t    In sequence            : {e['step']}",
            f"\t    In Interval            : {e['interval']}", f"\t    In measurement         : {e['meas']}"]


LABEL_KIND1_NMS = {2, 3, 4, 12, 13, 19, 22, 25, 33, 34, 36, 40, 43, 44}
LABEL_KIND1_RDT = {2, 3, 4, 12, 13, 19, 20, 22, 23, 25, 33, 34, 44}


def cycle_table(c, sim, kind):
    t = c.model
    rows = sim["rows"]
    if not rows:
        return []
    columns = t not in ALT and not c.sub_type and not (kind == "RDT" and t == 28)
    # A sub-type measuring temperature and conductivity has a header of its own.
    header = "    CT    " if c.sub_type == 3 else c.header
    I = "   Interval Def." if columns else ""
    J = "   Primary   Sec-CNT" if columns and t not in (38, 41) else ""
    steps = [s for s in c.sequence if s]
    null_layout = c.firmware >= NULL_INTERVAL_FROM.get(t, 255) and len(steps) < 14
    if null_layout:
        starts = [len(steps) + 1, 2 * len(steps) + 1, 3 * len(steps) + 1]
    elif t in POW_ON or t in OWN_WRAP - {28}:
        starts = [15, 29, 43]
    elif t in ALT:
        starts = [3, 5, 7]
    else:
        starts = []
    by_step = POW_ON | (OWN_WRAP if kind == "RDT" else OWN_WRAP - {28})

    def heading(n):
        return [f"\tCycle {n}" + " " * 52 + "Meas.taken" + I,
                "\tSeq/Inr      Date&Time      Batt.used(%)  Mem.used(%)   " + header + J]

    def label(iv):
        if iv.kind == 0:
            return ("Contin." if c.continuous_supported and iv.continuous else " Normal"), "0"
        # The summary names the heart-rate-and-activity kinds in the null-interval layout only, and
        # takes the temperature label by layout.
        heart_act = t in (38, 41) and (kind == "NMS" or null_layout)
        if iv.kind == 1 and heart_act:
            return " T+HR  ", str(iv.g)
        if iv.kind == 2 and heart_act:
            return " T+ACT ", str(iv.g)
        if iv.kind == 1:
            if t == 32:
                return "  ACT  ", str(iv.g)
            temp = LABEL_KIND1_NMS if kind == "NMS" or null_layout else LABEL_KIND1_RDT
            return (" Temp. " if t in temp else "  TD   "), str(iv.g)
        if iv.kind == 2:
            text = (" Press " if t == 2 and c.edition == 2 and kind == "NMS" and not null_layout else
                    " Depth " if t in (2, 3, 4, 12, 13) else
                    " ACT   " if t == 34 or (kind == "NMS" and t in (36, 40, 43)) else
                    "  P&R  " if t == 9 else "Compass" if t == 10 else "       ")
            return text, str(iv.g)
        raise ValueError("kind not worked out here")

    lines = heading(1)
    for i, row in enumerate(rows, 1):
        if i in starts:
            lines += [""] + heading(starts.index(i) + 2)
        if null_layout:
            seq, interval = f"{row['step']:2d}/{row['interval']:1d}", row["interval"]
        elif t in by_step:
            s = (i - 1) % 14 + 1
            seq, interval = f"{s:2d}/{c.sequence[s - 1]:1d}", c.sequence[s - 1]
        else:
            seq, interval = ("1/1" if i % 2 else "2/2"), None
        lab, counter = label(c.intervals[interval - 1]) if interval else ("", "")
        if null_layout and t in (38, 41):
            counter = ""
            counts = f"      {row['c1']:5d} {row['c2']:5d} {row['c3']:5d}"
        elif t in CHANNEL_COUNTS and not c.sub_type:
            counts = f"      {row['c1']:7d}  {row['c2']:7d}"
        else:
            counts = f"         {row['taken']:7d}"
        columns_text = "" if c.sub_type else "   " + lab + "    " + counter
        lines.append(f"\t {seq}   " + date_text(row["time"]).rjust(19) +
                     f"     {row['batt']:3d}         {row['mem']:3d}" + counts + columns_text)
    return lines + [""]


def nms_text(c, simulation_only=False):
    """The .NMS lines; with simulation_only those from the estimate's title on."""
    sim = simulate(c)
    L = sim["L"]
    lines = []
    if not simulation_only:
        lines = ["\tFilename: {FILE}", "\tVelmora test", "\tFile creation Date & Time  : " + date_text(c.now), SEP52]
        lines += settings.nms_recorder_lines(c.model, c.firmware, c.recorder, c.memory)
        if c.tag:
            lines += settings.tag_block(c.tag)
        lines += settings.settings_block(c.model, c.firmware, c.image, c.sequence, date_text(c.start), "NMS")
        lines += [SEP52, ""]
    lines += ["\tEstimated time duration and battery usage for NMS", SEP52,
              "\tMeasurement starts         : " + date_text(c.start),
              "\tBattery energy at initiation (%): " + real(c.bel_ini / L * 100),
              "\tBattery energy at start meas.(%): " + real(sim["bel"] / L * 100), SEP52, ""]
    lines += cycle_table(c, sim, "NMS")
    if sim["battery"]:
        lines += event_lines("\tBattery ran out            : ", sim["battery"])
        lines += snapshot_lines(c, sim, sim["battery"], False, True) + [""]
    if sim["memory"]:
        lines += event_lines("\tMemory full                : ", sim["memory"])
        lines += snapshot_lines(c, sim, sim["memory"], True, False)
        if c.model in (7, 8, 11):
            lines.append(f"\t    Total meas. saved      : {sim['memory']['saved']}")
    e = sim["extra"]
    if e and c.model in RF_TYPES and e["rf"] > 0:
        lines += ["", "\tBattery empty              : " + date_text(e["time"]),
                  f"\t  Extra measurements taken : {e['meas']}", f"\t  Extra RF transmissions   : {e['rf']}", ""]
    if e and c.model == 44 and e["at"] > 0:
        lines += ["", "\tBattery empty              : " + date_text(e["time"]),
                  f"\t  Extra measurements taken : {e['meas']}", f"\t  Extra AT transmissions   : {e['at']}", ""]
    if sim["period"]:
        p = sim["period"]
        lines.append("")
        if c.model == 28:
            lines.append(f"\tTag popped up after {c.days} days. Date : " + date_text(p["time"]))
            lines += snapshot_lines(c, sim, p, True, True)
            light, stat, bulk = c.days * 2, c.days * 6, c.days * 72
            sendable = round(p["left"] / 803.468)
            pad = " " * 12
            lines += [f"{pad}Light packages created : {light}", f"{pad}Stat packages created  : {stat}",
                      f"{pad}Bulk packages created  : {bulk}", f"{pad}Transmittable packages : {sendable}"]
            if sendable > light + stat + bulk:
                lines.append(f"{pad}Battery after transmission (%): " +
                             real((p["left"] - (light + stat + bulk) * 803.468) * 100 / L))
        else:
            lines.append(f"\tExperiment period ({c.days} days) ended : " + date_text(p["time"]))
            lines += snapshot_lines(c, sim, p, True, True)
    return lines, sim


def rdt_text(c, rdt):
    """The .RDT summary; rdt holds the summary's own inputs of the test."""
    sim = simulate(c)
    L = sim["L"]
    title, measures, per = settings.recorder_identity(c.model, c.flags, c.sub_type)
    _, _, _, mso, rst, _, _, _ = settings.MODELS[c.model]
    # The summary test hands over no capacity and no CRC-16 threshold (255, never reached).
    version = (str(c.firmware) + "  " + "CRC8/" + str(rdt["baud"]) + ("/MSO" if c.firmware >= mso else "") +
               ("/RST" if c.firmware >= rst else "") +
               ("/HighRes" if c.model == 0 and "type0Fw22" in c.flags else
                "/16bit" if c.model == 3 and "type3Fw30Mode1" in c.flags else ""))
    lines = ["\tFilename: {FILE}", "\tVelmora test", SEP46,
             "\tRecorder type               : " + title, "\tRecorder number             : " + c.recorder,
             "\tRecorder version            : " + version, "\tRecorder measures           : " + measures,
             f"\tRecorder memory(Meas/Byte)  : {round(c.memory / per)} / {c.memory}",
             "\tMeasurement sequence number : 5"]
    delay = round((c.start - c.initiation) * DAY)
    if c.tag:
        lines += settings.tag_block(c.tag) + rdt["tag_image_lines"]
    lines += ["\tRecorder started from PC    : " + date_text(c.initiation), SEP46, "",
              "\tMeasurement interval def.   : " +
              ("Multiple intervals" if rdt["multiple"] else "Single interval = 00:01:00"), ""]
    # The retransmissions the acoustic definition's run counted last are those of its settings lines.
    blocks = settings.CALC_BLOCKS.get(c.name, 0)
    assert c.model != 44 or blocks == sim["calc_blocks"], (blocks, sim["calc_blocks"])
    lines += settings.settings_block(c.model, c.firmware, c.image, c.sequence, date_text(c.start), "RDT",
                                     c.calc_type, blocks, delay, c.sub_type)
    if c.model == 6:  # no digital filter, no good definition, an early serial number
        lines += ["\tDigital filter :  0", "\tGood definition: Sync and parity OK",
                  "\tPrim. receive code: Global position", "\tResolution approx.: 1220 (m)"]
    if c.model in (21, 27, 35, 39, 42):  # the start's erase counts; the test hands over none
        lines += ["\tErased data memory in recorder:", "\t     Sectors: 0"]
    if c.model in LOGIC:
        lines += [""] + logic_limit_lines(c)

    def pct(e):
        return min(e * 100 / L, 100)

    lines += ["", "\tEstimated time duration and battery usage for NMS", SEP52]
    if c.model == 6:
        lines += [f"\tGPS mesurements scheduled  : {c.ngps}", f"\tSI Scheduled               : {c.nsi}"]
    if c.model in LOGIC:
        lines.append(f"\tScheduled time (%) in water: {100 - c.ltp}")
    lines += [""]
    if c.model in RF_TYPES:
        lines += c.group
    lines += ["\tBattery energy at initiation time(%)   : " + real(pct(c.bel_ini)),
              "\tBattery energy at measurement start (%): " + real(pct(sim["bel"])), SEP52, ""]
    if "rechargeable" in c.flags:
        recharges, day, month, year = (c.image.get(33, 0) + 256 * c.image.get(34, 0), c.image.get(35, 0),
                                       c.image.get(36, 0), c.image.get(37, 0))
        lines += ["", f"\tRecharge number:  {recharges}", f"\tRecharge date:    {day}:{month}:{year}"]
    lines += [""]
    lines += cycle_table(c, sim, "RDT")
    if sim["battery"]:
        lines += event_lines("\tBattery runs out           : ", sim["battery"])
        lines += snapshot_lines(c, sim, sim["battery"], False, True) + [""]
    else:
        lines += event_lines("\tMemory full                : ", sim["memory"])
        lines += snapshot_lines(c, sim, sim["memory"], True, False)
    if c.model in LOGIC:
        lines.append(f"\t    Total meas. saved      : {sim['memory']['saved']}")
    return lines, sim


LOGIC = {7, 8, 11}
# The factory pressure limit's register pair (high byte first) of the logic models.
FACTORY_LIMIT = {7: 324, 8: 654, 11: 334}


def logic_limit_lines(c):
    """The pressure logic limit the new settings hold: the working level in registers 59 (high)
    and 60, the factory level at the model's pair; metres with 33 mm a count above the lower
    count bin 0 (no calibration report has changed them), Trunc(33 x bins / 1000 + 0.5)."""
    def bins(r):
        return c.image.get(r, 0) * 256 + c.image.get(r + 1, 0)

    def metres(b):
        return math.trunc(33 * b / 1000 + 0.5)

    used, factory = bins(59), bins(FACTORY_LIMIT[c.model])
    lines = ["\tPressure logic limit:   (bin) / (m)", f"\t                Used:     {used} / {metres(used)}",
             f"\t             Factory:     {factory} / {metres(factory)}"]
    if c.model == 8:
        lines.append("\tSalinity Switch   : " + ("ON" if c.image.get(55, 0) & 0x80 else "OFF"))
    return lines


def real_width5(x):
    """The text-file real format: one digit, one decimal, a four-digit signed exponent."""
    if x == 0:
        return " 0.0E+0000"
    mantissa, exponent = f"{x:.1E}".split("E")
    return (" " if x > 0 else "") + f"{mantissa}E{int(exponent):+05d}"


def tag_image_lines():
    """The satellite tag's registers as the summary test's image holds them."""
    limits = [1000, 3000, 20, 100, 20, 14400]
    first, second = [2024, 1, 2, 3, 4, 5], [2023, 12, 31, 23, 59, 58]
    reals1 = [1.5, 98.7, -0.25, 0.0, 1234.5, 0.001]
    reals2 = [float(i + 2) for i in range(6)]

    def single(v):
        return struct.unpack("<f", struct.pack("<f", v))[0]

    lines = ["", "\tLimits def.:", SEP54]
    labels = ["Tilt-limit:               ", "Wet-dry limit:            ", "Const depth margin:       ",
              "Const depth time limit:   ", "Surface depth margin:     ", "Surface depth time limit: "]
    lines += ["\t" + label + str(v) for label, v in zip(labels, limits)]
    # The position is kept as two single-precision reals (the encoder's layout), shown with four
    # decimals rather than as the first word of each real.
    lines += ["", "\tLogger location:", SEP54, f"\tLatitude: {single(63.5):.4f}", f"\tLongitude: {single(-21.25):.4f}"]
    lines += ["", "\tOrbital:", SEP54, "\tSatellite: " + "A1".rjust(5) + "NA".rjust(5)]
    for label, a, b in zip(["Year:      ", "Month:     ", "Day:       ", "Hour:      ", "Minute:    ", "Second:    "],
                           first, second):
        lines.append("\t" + label + str(a).rjust(5) + str(b).rjust(5))
    for label, a, b in zip(["dga:       ", "inc:       ", "lon_asc:   ", "d_noeud:   ", "ts:        ", "dgap:      "],
                           reals1, reals2):
        lines.append("\t" + label + real_width5(single(a)).rjust(5) + real_width5(single(b)).rjust(5))
    # The start stores the radio checksums most significant byte first (registers 291..293
    # hold 1, 2, 3), as the release notes give them; the summary shows them in that order.
    lines += ["", "\tArtic:", SEP54, "\tVersion: 2.7", f"\tCRC-P: {65536 * 1 + 256 * 2 + 3}", "\tCRC-X: 0",
              "\tCRC-Y: 0", "\tSize-P: 1000", "\tSize-X: 0", "\tSize-Y: 0"]
    return lines


def cases():
    alternate = [1, 2] * 7
    zell = Case("model0_single_interval", 0, 10, "T0123", 12, IMAGES["model0_single_interval"], alternate)
    wisk = Case("model3_multiple_intervals", 3, 15, "U0456", 12, IMAGES["model3_multiple_intervals"], alternate)
    wisk.intervals[1] = Interval(kind=2, n=2, g=2)
    wisk.header, wisk.p1, wisk.p2 = "Temp.  Depth", "Temp.", "Depth"
    tag = Case("model28_satellite_tag", 28, 1, "Z0789", 24, IMAGES["model28_satellite_tag"], [1] * 14, settings.TAG)
    return [(zell, False), (wisk, True), (tag, False)]


def long_cases():
    """Definitions that run for days: the battery runs out, the period ends, the tag pops up."""
    # Model 3 a day an interval, defined thirty days before its start, with room for every value.
    # Its image holds 1440 minutes in both intervals.
    wisk = Case("model3_battery_runs_out", 3, 15, "U0456", 12000, IMAGES["model3_battery_runs_out"], [1, 2] * 7)
    wisk.intervals = [Interval(seconds=DAY, wakes=1440) for _ in range(7)]
    wisk.intervals[1] = Interval(kind=2, n=2, g=2, seconds=DAY, wakes=1440)
    wisk.header, wisk.p1, wisk.p2 = "Temp.  Depth", "Temp.", "Depth"
    wisk.now = wisk.start - 30
    # The satellite tag popping up after one day, long before its memory is full.
    tag = Case("model28_tag_pops_up", 28, 1, "Z0789", 24000, IMAGES["model28_tag_pops_up"], [1] * 14, settings.TAG)
    tag.days = 1
    return [wisk, tag]


def heart_rate_cases():
    """Heart-rate definitions, of which the golden holds the estimate from its title on."""
    # Model 22 at firmware 15, hourly: interval 1 a heart-rate record with its ECG saved, interval
    # 2 four temperatures with a heart rate at every second; sampling setting 5 (201 Hz). The
    # memory fills after the experiment period; the recorder then goes on sending until the
    # battery is empty.
    rf = Case("model22_heart_rate_rf", 22, 15, "H0222", 40000, {}, [1, 2] * 7)
    rf.intervals = [Interval(seconds=3600, wakes=60, save_buff=True) for _ in range(7)]
    rf.intervals[1] = Interval(kind=1, n=4, g=2, seconds=3600, wakes=60)
    rf.header, rf.p1, rf.p2 = "Temp.  Heart", "Temp.", "Heart"
    rf.calc_type = 5
    # Its sequence is member 1 of the group "Fjord" with the minutes interval on.
    rf.group = ["", "\tIn Group : Fjord", "\t   Member: 1\tAlias: Buoy 3", "\tRF interval (min): 5",
                "\tMinutes int. ON: True", "\tMinutes shift: 4", "\tSeconds shift: 20"]
    # Model 44 at firmware 20 (the newer sampling table and C7 = 1.73), hourly, steps 1, 2 and then
    # empty steps: interval 1 a heart-rate record with a long ECG buffer saved, interval 2 four
    # temperatures with a heart rate at every second; setting 6 (298 Hz); every record sent
    # acoustically with retransmissions every 15 minutes (3 an hour). The experiment period of one
    # day ends first, then the memory fills; the recorder then goes on sending until the battery
    # is empty.
    at = Case("model44_heart_rate_acoustic", 44, 20, "A0444", 20000, {}, [1, 2] + [0] * 12)
    at.intervals = [Interval(seconds=3600, wakes=60, save_buff=True) for _ in range(7)]
    at.intervals[0].big_buffer = True
    at.intervals[1] = Interval(kind=1, n=4, g=2, seconds=3600, wakes=60)
    at.header, at.p1, at.p2 = "Temp.  Heart", "Temp.", "Heart"
    at.calc_type = 6
    at.retransmit = 15
    at.days = 1
    # Model 33 at firmware 20, as production mode offers it, minute by minute: interval 1 two
    # continuous heart-rate recordings of 60 s at setting 3 (125 Hz, 7500 samples of 1.25 bytes
    # and 5 bytes more each), interval 2 a heart-rate record with its ECG saved. An experiment
    # period of 0 days ends at the start; the memory fills in the second cycle.
    cont = Case("model33_continuous_heart_rate", 33, 20, "V0333", 200000, {}, [1, 2] * 7)
    cont.intervals = [Interval() for _ in range(7)]
    cont.intervals[0] = Interval(n=2)
    cont.intervals[0].continuous = True
    cont.intervals[1] = Interval(save_buff=True)
    cont.header, cont.p1, cont.p2 = "Temp.  Heart", "Temp.", "Heart"
    cont.calc_type = 3
    cont.continuous_period = 60
    cont.continuous_supported = True
    cont.days = 0
    # Model 41 at firmware 20 (the newer sampling table of 38 and 41: setting 6 is 301 Hz),
    # hourly, steps 1, 2, 3 and then empty steps: interval 1 normal with a long ECG buffer saved
    # and 600 activity samples saved (burst 9), interval 2 temperature and activity with 12
    # samples saved (burst 3), interval 3 temperature and heart rate with its ECG saved. The
    # one-day period ends first, then the memory fills.
    act = Case("model41_heart_rate_activity", 41, 20, "W0441", 100000, {}, [1, 2, 3] + [0] * 11)
    act.intervals = [Interval(seconds=3600, wakes=60) for _ in range(7)]
    act.intervals[0] = Interval(seconds=3600, wakes=60, save_buff=True)
    act.intervals[0].big_buffer, act.intervals[0].burst, act.intervals[0].save_act = True, 9, True
    act.intervals[1] = Interval(kind=2, seconds=3600, wakes=60)
    act.intervals[1].burst, act.intervals[1].save_act = 3, True
    act.intervals[2] = Interval(kind=1, seconds=3600, wakes=60, save_buff=True)
    act.header, act.p1, act.p2, act.p3 = "Temp.  Heart  Act.", "Temp.", "Heart", "Act."
    act.calc_type = 6
    act.days = 1
    return [rf, at, cont, act]


def radio_temperature_cases():
    """Radio temperature definitions, of which the golden holds the estimate from its title on."""
    # Model 23 at firmware 10, every ten minutes: interval 1 two normal measurements, each sent;
    # interval 2 six temperatures with every third sent. The one-day period ends first, then
    # the memory fills; the recorder then goes on sending until the battery is empty.
    tisk = Case("model23_radio_temperature", 23, 10, "R0233", 400, {}, [1, 2] * 7)
    tisk.intervals = [Interval(n=2, seconds=600, wakes=10) for _ in range(7)]
    tisk.intervals[1] = Interval(kind=1, n=6, g=3, seconds=600, wakes=10)
    tisk.header = "Temp."
    tisk.days = 1
    # Model 20 at firmware 5, every ten minutes: interval 1 two normal measurements, each sent;
    # interval 2 six temperatures with every third sent and the lamp blinking with it (0.152
    # more, in the extra transmissions too). The one-day period ends first, then the memory
    # fills; the recorder goes on sending until the battery is empty.
    wisk = Case("model20_radio_blink", 20, 5, "R0020", 600, {}, [1, 2] * 7)
    wisk.intervals = [Interval(n=2, seconds=600, wakes=10) for _ in range(7)]
    wisk.intervals[1] = Interval(kind=1, n=6, g=3, seconds=600, wakes=10, blink=True)
    wisk.header = "Temp."
    wisk.days = 1
    # Its sequence is member 2 of the group "Skerry", the minutes interval off.
    wisk.group = ["", "\tIn Group : Skerry", "\t   Member: 2\tAlias: Float 7", "\tRF interval (min): 10",
                  "\tMinutes int. ON: False", "\tSeconds shift: 30"]
    return [tisk, wisk]


def activity_cases():
    """Activity definitions, of which the golden holds the estimate from its title on."""
    # Model 40 at firmware 5, every ten minutes: interval 1 normal with 300 activity samples
    # saved (burst 8, each 256 bytes written cost 0.064), interval 2 four temperatures with an
    # activity record of 60 samples, not saved, at every second (burst 5). The one-day period
    # ends first, then the memory fills.
    ulvo = Case("model40_activity", 40, 5, "K0400", 60000, {}, [1, 2] * 7)
    ulvo.intervals = [Interval(seconds=600, wakes=10) for _ in range(7)]
    ulvo.intervals[0].burst, ulvo.intervals[0].save_act = 8, True
    ulvo.intervals[1] = Interval(kind=1, n=4, g=2, seconds=600, wakes=10)
    ulvo.intervals[1].burst = 5
    ulvo.header, ulvo.p1, ulvo.p2 = "Temp.  Act.", "Temp.", "Act."
    ulvo.days = 1
    # Model 36 at firmware 5, every ten minutes, steps 1 and 2 and then empty steps (the
    # null-interval layout): interval 1 normal with 120 activity samples saved (burst 6),
    # interval 2 three temperatures with 12 samples, not saved, at every third (burst 3). Each
    # 256 bytes written cost C6. The one-day period ends first, then the memory fills.
    vessa = Case("model36_activity", 36, 5, "M0036", 20000, {}, [1, 2] + [0] * 12)
    vessa.intervals = [Interval(seconds=600, wakes=10) for _ in range(7)]
    vessa.intervals[0].burst, vessa.intervals[0].save_act = 6, True
    vessa.intervals[1] = Interval(kind=1, n=3, g=3, seconds=600, wakes=10)
    vessa.intervals[1].burst = 3
    vessa.header, vessa.p1, vessa.p2 = "Temp.  Act.", "Temp.", "Act."
    vessa.days = 1
    # Model 43 at firmware 11, every ten minutes, fourteen steps alternating (the fixed layout):
    # interval 1 normal with 30 samples, not saved (burst 4), interval 2 four temperatures with
    # 60 samples saved at every second (burst 5). The memory fills within the first day.
    g2 = Case("model43_activity", 43, 11, "C0043", 9000, {}, [1, 2] * 7)
    g2.intervals = [Interval(seconds=600, wakes=10) for _ in range(7)]
    g2.intervals[0].burst = 4
    g2.intervals[1] = Interval(kind=1, n=4, g=2, seconds=600, wakes=10)
    g2.intervals[1].burst, g2.intervals[1].save_act = 5, True
    g2.header, g2.p1, g2.p2 = "Temp.  Act.", "Temp.", "Act."
    return [ulvo, vessa, g2]


def logic_cases():
    """Logic definitions, of which the golden holds the estimate from its title on."""
    # Model 7 at firmware 5, a measurement a minute in ten-measurement intervals, 40 % of the
    # measurements on deck: each phase's first measurement stores M1, in water each stores M0.
    logic = Case("model7_logic", 7, 5, "L0007", 1000, {}, [1] * 14)
    logic.intervals = [Interval(n=10) for _ in range(7)]
    logic.ltp = 40
    logic.header = "Temp.  Depth"
    # Model 8 (logic with conductivity) at firmware 7 (the first with the salinity switch) with the
    # same definition and the calculator's own header; each measurement in water stores M0 = 4.625.
    ctd = Case("model8_logic_ctd", 8, 7, "K0008", 1000, {}, [1] * 14)
    ctd.intervals = [Interval(n=10) for _ in range(7)]
    ctd.ltp = 40
    ctd.header = "    CTD   "
    return [logic, ctd]


def minute_intervals(c, **fields):
    """Seven one-minute intervals of count 1, with `fields` set on each."""
    c.intervals = [Interval(**fields) for _ in range(7)]


def family_cases():
    """One definition of each further family, of which the golden holds the estimate from its title
    on. One-minute intervals unless said; the memory-write counter SAR is the model's own."""
    out = []
    # Model 31 (load cell), two measurements a pass, interval 2 of count 3; writes every 7th.
    load = Case("model31_load_cell", 31, 1, "C0031", 30, {}, [1, 2] * 7)
    load.intervals[1] = Interval(n=3)
    load.sar, load.header = 7, "Load"
    out.append(load)
    # Model 5 from firmware 20 as its temperature-and-conductivity variant (sensor mode 3): every
    # value stores M1, the charges are 3.2 % higher; interval 2 of count 2.
    ctd = Case("model5_conductivity", 5, 20, "Q0005", 60, {}, [1, 2] * 7)
    ctd.flags, ctd.sub_type, ctd.st, ctd.sar = {"type5Fw20"}, 3, 3, 10
    ctd.intervals[1] = Interval(n=2)
    ctd.header = "Temp.  Depth"
    out.append(ctd)
    # Model 21 with its sub-type in sensor mode 4, steps 1 and 2 and then empty steps: the first
    # value stores M0, the later ones M1; interval 2 of count 3.
    tarvik = Case("model21_tarvik_ctd", 21, 5, "D0021", 100, {}, [1, 2] + [0] * 12)
    tarvik.sub_type, tarvik.st, tarvik.sar = 4, 4, 1
    tarvik.intervals[1] = Interval(n=3)
    tarvik.header = "Temp.  Depth"
    out.append(tarvik)
    # Model 27 at firmware 15, steps 1, 2, 3 and then empty steps: interval 1 two bursts of 10,
    # interval 2 a burst of 20 with the blink, interval 3 three single measurements; a memory
    # write every pass (SAR 0).
    burst = Case("model27_bursts", 27, 15, "E0027", 700, {}, [1, 2, 3] + [0] * 11)
    burst.intervals[0] = Interval(n=2)
    burst.intervals[0].burst = 2
    burst.intervals[1] = Interval(blink=True)
    burst.intervals[1].burst = 3
    burst.intervals[2] = Interval(n=3)
    burst.sar, burst.header = 0, "Temp.  Depth"
    out.append(burst)
    # The same definition measuring from 2 January 14:03:04, a day and a bit after its start from
    # the PC (and its definition) at 12:00 the day before.
    delayed = Case("model27_delayed_start", 27, 15, "E0027", 700, {}, [1, 2, 3] + [0] * 11)
    delayed.intervals, delayed.sar, delayed.header = burst.intervals, 0, "Temp.  Depth"
    delayed.start = tdatetime(2024, 1, 2, 14, 3, 4)
    out.append(delayed)
    # Model 42, fourteen steps alternating: interval 1 a burst of 5, interval 2 two single ones.
    single = Case("model42_bursts", 42, 1, "F0042", 200, {}, [1, 2] * 7)
    single.intervals[0].burst = 1
    single.intervals[1] = Interval(n=2)
    single.sar, single.header = 0, "Temp."
    out.append(single)
    # Model 35 with the newer firmware (23), steps 1..4 and then empty steps: bursts of 50, 20
    # and 5, then two single measurements.
    tilt = Case("model35_new_tilt", 35, 23, "G0035", 5000, {}, [1, 2, 3, 4] + [0] * 10)
    tilt.flags = {"type35NewFw"}
    for i, b in enumerate([4, 3, 1]):
        tilt.intervals[i].burst = b
    tilt.intervals[3] = Interval(n=2)
    tilt.sar = 0
    tilt.header, tilt.p1, tilt.p2, tilt.p3 = "Temp.  Depth  Tilt", "Temp.", "Depth", "Tilt"
    out.append(tilt)
    # Model 35 with the older firmware (20) of a rechargeable recorder (asleep at 100 µA), defined
    # a day before its start, fourteen steps alternating: bursts of 20 and 100.
    old = Case("model35_old_charged", 35, 20, "G0036", 3000, {}, [1, 2] * 7)
    old.flags = {"oldFwCharged", "rechargeable"}
    old.intervals[0].burst, old.intervals[1].burst = 3, 5
    old.now = old.start - 1
    old.sar = 0
    old.header, old.p1, old.p2 = "Temp.  Depth", "Temp.", "Depth"
    out.append(old)
    # Model 39, steps 1 and 2 and then empty steps: two single measurements, then a burst of 10.
    compass = Case("model39_compass", 39, 5, "H0039", 600, {}, [1, 2] + [0] * 12)
    compass.intervals[0] = Interval(n=2)
    compass.intervals[1].burst = 2
    compass.sar, compass.header = 0, "Temp.  Depth"
    out.append(compass)
    # Model 6: interval 1 normal, count 2, a position at every second; interval 2 positions, each
    # with a sensor value. Three GPS fixes scheduled, the first two with a special interval of 30 s
    # and five measurements.
    gps = Case("model6_gps", 6, 15, "J0006", 400, {}, [1, 2] * 7)
    gps.intervals[0] = Interval(n=2, g=2)
    gps.intervals[1] = Interval(kind=1, g=1)
    gps.ngps, gps.nsi, gps.sitts, gps.sintdm, gps.sar = 3, 2, 30, 5, 1
    gps.header, gps.p1, gps.p2 = "Temp.  Pos.", "Temp.", "Pos."
    out.append(gps)
    # Model 14 from firmware 5: interval 1 normal with a burst of 5 tilt values, interval 2 three
    # tilt measurements with both sensors at the third.
    tilt14 = Case("model14_tilt_burst", 14, 5, "K0014", 300, {}, [1, 2] * 7)
    tilt14.intervals[0].burst = 1
    tilt14.intervals[1] = Interval(kind=2, n=3, g=3)
    tilt14.intervals[1].burst = 1
    tilt14.sar, tilt14.header, tilt14.p1, tilt14.p2 = 1, "Temp.  Tilt", "Temp.", "Tilt"
    out.append(tilt14)
    # Model 16 below firmware 5 (the default charges): interval 2 two temperatures, both sensors
    # at the second.
    magnetic = Case("model16_old_magnetic", 16, 3, "K0016", 200, {}, [1, 2] * 7)
    magnetic.flags = {"oldFwType16"}
    magnetic.intervals[1] = Interval(kind=1, n=2, g=2)
    magnetic.sar, magnetic.header, magnetic.p1, magnetic.p2 = 1, "Temp.  Magn.", "Temp.", "Magn."
    out.append(magnetic)
    # Model 10: interval 2 two compass measurements, both sensors at the second.
    compass10 = Case("model10_compass", 10, 5, "K0010", 100, {}, [1, 2] * 7)
    compass10.intervals[1] = Interval(kind=2, n=2, g=2)
    compass10.sar, compass10.header, compass10.p1, compass10.p2 = 1, "Temp.  Comp.", "Temp.", "Comp."
    out.append(compass10)
    # Model 29 at firmware 5, steps 1 and 2 and then empty steps: interval 1 of count 2, interval
    # 2 with the blink.
    tx = Case("model29_transmitter", 29, 5, "M0029", 60, {}, [1, 2] + [0] * 12)
    tx.intervals[0] = Interval(n=2)
    tx.intervals[1] = Interval(blink=True)
    tx.sar, tx.header, tx.p1, tx.p2 = 10, "Temp.  Depth", "Temp.", "Depth"
    out.append(tx)
    # Model 32 at firmware 31 (the newer sampling table, setting 6: 298 Hz): interval 1 normal with
    # its ECG saved, interval 2 four activity values with a heart rate and ECG at every second.
    hact = Case("model32_heart_activity", 32, 31, "N0032", 6000, {}, [1, 2] * 7)
    hact.intervals[0] = Interval(save_buff=True)
    hact.intervals[1] = Interval(kind=1, n=4, g=2, save_buff=True)
    hact.calc_type, hact.sar = 6, 10
    hact.header, hact.p1, hact.p2 = "Temp.  Heart", "Temp.", "Heart"
    out.append(hact)
    # Model 34 at firmware 31, steps 1, 2, 3 repeated: interval 1 normal, interval 2 three
    # temperatures with an activity value (and the blink) at the third, interval 3 two activity
    # values with a temperature at the second.
    act = Case("model34_activity", 34, 31, "P0034", 150, {}, [1, 2, 3] * 4 + [1, 2])
    act.intervals[1] = Interval(kind=1, n=3, g=3, blink=True)
    act.intervals[2] = Interval(kind=2, n=2, g=2)
    act.sar, act.header, act.p1, act.p2 = 10, "Temp.  Act.", "Temp.", "Act."
    out.append(act)
    # Model 19 at firmware 30 (G2: the newer sampling table, setting 5, and C7 1.73), hourly, steps
    # 1 and 2 and then empty steps: interval 1 a heart rate with a long ECG buffer saved, interval
    # 2 four temperatures with a heart rate at every second.
    g2 = Case("model19_g2", 19, 30, "S0019", 20000, {}, [1, 2] + [0] * 12)
    g2.flags = {"type19Fw30"}
    g2.intervals = [Interval(seconds=3600, wakes=60, save_buff=True) for _ in range(7)]
    g2.intervals[0].big_buffer = True
    g2.intervals[1] = Interval(kind=1, n=4, g=2, seconds=3600, wakes=60)
    g2.calc_type, g2.sar = 5, 10
    g2.header, g2.p1, g2.p2 = "Temp.  Heart", "Temp.", "Heart"
    out.append(g2)
    # Model 25 at firmware 1 (a battery of 46750 µAh, the older sampling table, setting 8: 499 Hz):
    # interval 1 a heart rate sent by radio with its ECG saved, interval 2 three values with a heart
    # rate at the third.
    hr25 = Case("model25_heart_rate", 25, 1, "V0025", 10000, {}, [1, 2] * 7)
    hr25.intervals[0] = Interval(save_buff=True, rf=True)
    hr25.intervals[1] = Interval(kind=2, n=3, g=3)
    hr25.calc_type, hr25.sar = 8, 10
    hr25.header, hr25.p1, hr25.p2 = "Temp.  Heart", "Temp.", "Heart"
    out.append(hr25)
    # Model 0 from firmware 22 in high resolution: two measurements and 2 bytes a pass; a write
    # every third.
    high = Case("model0_high_resolution", 0, 22, "T0022", 20, {}, [1, 2] * 7)
    high.flags, high.sar, high.header = {"type0Fw22"}, 3, "Temp."
    out.append(high)
    # Model 3 from firmware 30 as its temperature variant (sensor mode 1): the 16-bit mode.
    wisk16 = Case("model3_sixteen_bit", 3, 30, "U0030", 40, {}, [1, 2] * 7)
    wisk16.flags, wisk16.sub_type, wisk16.st, wisk16.sar = {"type3Fw30Mode1"}, 1, 1, 10
    wisk16.intervals[1] = Interval(n=3)
    wisk16.header = "Temp."
    out.append(wisk16)
    # Model 4 from firmware 14: interval 1 normal with a burst of 10, interval 2 three
    # temperatures stored in pairs.
    ulvo = Case("model4_burst", 4, 14, "C0004", 200, {}, [1, 2] * 7)
    ulvo.intervals[0].burst = 1
    ulvo.intervals[1] = Interval(kind=1, n=3)
    ulvo.sar, ulvo.header, ulvo.p1, ulvo.p2 = 10, "Temp.  Depth", "Temp.", "Depth"
    out.append(ulvo)
    # Model 13 from firmware 10 (its charges 0.023): interval 2 two depths with both at the second.
    tisk = Case("model13_tisk", 13, 10, "N0013", 60, {}, [1, 2] * 7)
    tisk.intervals[1] = Interval(kind=2, n=2, g=2)
    tisk.sar, tisk.header, tisk.p1, tisk.p2 = 10, "Temp.  Depth", "Temp.", "Depth"
    out.append(tisk)
    # Model 2 at firmware 21 in the pasteurisation edition (charges x 4, a battery of 42500 µAh):
    # interval 2 two pressures with both at the second.
    vessa = Case("model2_pasteurisation", 2, 21, "M0002", 60, {}, [1, 2] * 7)
    vessa.edition = 2
    vessa.bel_ini = vessa.bel = battery_life(2, 21, 2)
    vessa.intervals[1] = Interval(kind=2, n=2, g=2)
    vessa.sar, vessa.header, vessa.p1, vessa.p2 = 10, "Temp.  Press.", "Temp.", "Press."
    out.append(vessa)
    # Model 37 in water of 40 °C, steps 1 and 2: interval 2 two temperatures with both at the second.
    dremo = Case("model37_warm_water", 37, 5, "D0037", 60, {}, [1, 2] + [0] * 12)
    dremo.dremo_temperature = 40
    dremo.intervals[1] = Interval(kind=1, n=2, g=2)
    dremo.sar, dremo.header, dremo.p1, dremo.p2 = 10, "Temp.  Depth", "Temp.", "Depth"
    out.append(dremo)
    # Model 3 at firmware 20 (below its 16-bit firmware) as its temperature variant (sensor mode
    # 1) and as its pressure variant (sensor mode 2): one channel a measurement; interval 2 of
    # count 2.
    for name, recorder, mode, header in (("model3_temperature_only", "U0020", 1, "Temp."),
                                         ("model3_pressure_only", "U0021", 2, "Depth")):
        variant = Case(name, 3, 20, recorder, 30, {}, [1, 2] * 7)
        variant.sub_type, variant.st, variant.sar = mode, mode, 10
        variant.intervals[1] = Interval(n=2)
        variant.header = header
        out.append(variant)
    # Model 32 at firmware 20, as production mode offers it (continuous recording, the old
    # sampling table; setting 3: 125 Hz), steps 1, 2, 3 repeated: interval 1 two continuous
    # recordings of 10 s (1250 samples), interval 2 normal with its ECG saved and the blink,
    # interval 3 two activity values with a heart rate, its ECG and the blink at the second.
    cont = Case("model32_continuous_blink", 32, 20, "N0020", 12000, {}, [1, 2, 3] * 4 + [1, 2])
    cont.continuous_supported = True
    cont.intervals[0] = Interval(n=2)
    cont.intervals[0].continuous = True
    cont.intervals[1] = Interval(save_buff=True, blink=True)
    cont.intervals[2] = Interval(kind=1, n=2, g=2, save_buff=True, blink=True)
    cont.calc_type, cont.continuous_period, cont.sar = 3, 10, 10
    cont.header, cont.p1, cont.p2 = "Temp.  Heart", "Temp.", "Heart"
    out.append(cont)
    # Model 38 at firmware 5 (the newer sampling table of 38 and 41, setting 4: 150 Hz), fourteen
    # steps alternating, so the fixed layout: interval 1 normal with its ECG saved and 2 activity
    # samples (burst 0) not saved, interval 2 temperature and heart rate, count 2 (G 2).
    vessa = Case("model38_fixed_layout", 38, 5, "M0038", 3000, {}, [1, 2] * 7)
    vessa.intervals[0] = Interval(save_buff=True)
    vessa.intervals[1] = Interval(kind=1, n=2, g=2)
    vessa.calc_type, vessa.sar = 4, 10
    vessa.header, vessa.p1, vessa.p2, vessa.p3 = "Temp.  Heart  Act.", "Temp.", "Heart", "Act."
    out.append(vessa)
    # Model 40 at firmware 5, every ten minutes, fourteen steps of interval 1: normal with 600
    # activity samples saved (burst 9): 12.5 an activity record and 0.04 a block of 256 bytes.
    long_bursts = Case("model40_long_bursts", 40, 5, "K0401", 720000, {}, [1] * 14)
    long_bursts.intervals = [Interval(seconds=600, wakes=10) for _ in range(7)]
    long_bursts.intervals[0].burst, long_bursts.intervals[0].save_act = 9, True
    long_bursts.header, long_bursts.p1, long_bursts.p2 = "Temp.  Act.", "Temp.", "Act."
    out.append(long_bursts)
    # Model 6 with more special intervals (4) than fixes (2): the special interval ends with the
    # GPS schedule, after two. Every step a position with a sensor value.
    spare = Case("model6_more_special_intervals", 6, 15, "J0007", 300, {}, [1] * 14)
    spare.intervals[0] = Interval(kind=1, g=1)
    spare.ngps, spare.nsi, spare.sitts, spare.sintdm, spare.sar = 2, 4, 30, 5, 1
    spare.header, spare.p1, spare.p2 = "Temp.  Pos.", "Temp.", "Pos."
    out.append(spare)
    return out


def write(path, lines):
    path.write_bytes("".join(line + "\r\n" for line in lines).encode("latin-1"))


def main() -> int:
    check = "--check" in sys.argv
    files = {}
    for c, multiple in cases():
        files[f"nms_{c.name}.NMS"] = nms_text(c)
        rdt = {"baud": 4800 if c.model == 3 else 38400, "multiple": multiple,
               "tag_image_lines": tag_image_lines() if c.tag else []}
        files[f"rdt_{c.name}.RDT"] = rdt_text(c, rdt)
    for c in long_cases():
        files[f"nms_{c.name}.NMS"] = nms_text(c)
        if c.model == 3:
            files[f"rdt_{c.name}.RDT"] = rdt_text(c, {"baud": 4800, "multiple": True, "tag_image_lines": []})
    for c in heart_rate_cases() + radio_temperature_cases() + activity_cases() + logic_cases() + family_cases():
        files[f"nms_{c.name}.NMS"] = nms_text(c, simulation_only=True)
        if c.name in IMAGES:
            c.image = IMAGES[c.name]
            # The summary test hands over 4800 Bd for model 3, 38400 for the others.
            files[f"rdt_{c.name}.RDT"] = rdt_text(c, {"baud": 4800 if c.model == 3 else 38400,
                                                       "multiple": c.model not in ALT,
                                                       "tag_image_lines": []})
    differences = 0
    for name, (lines, sim) in files.items():
        path = HERE / name
        energy = sim["memory"]["used"] if sim["memory"] else sim["battery"]["used"]
        print(f"{name}: {len(sim['rows'])} rows, energy used {energy:.6f} uAh, battery after the start "
              f"{sim['bel']} uAh")
        if not check:
            write(path, lines)
            continue
        golden = path.read_bytes().decode("latin-1").split("\r\n") if path.exists() else ["(missing)"]
        if golden and golden[-1] == "":
            golden.pop()
        for i in range(max(len(lines), len(golden))):
            mine = lines[i] if i < len(lines) else "(none)"
            theirs = golden[i] if i < len(golden) else "(none)"
            if mine != theirs:
                differences += 1
                print(f"  line {i + 1}:\n    worked out: {mine!r}\n    golden:     {theirs!r}")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
