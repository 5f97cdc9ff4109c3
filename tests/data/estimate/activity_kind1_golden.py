#!/usr/bin/env python3
"""Battery figures of the connection's estimate for an accelerometer recorder (model 36) whose one
interval type is a primary interval of 1 s with every measurement its G-th (G = 1), worked out
from the replay and step rules of the running-sequence estimate, independently of the program.

The recorder: battery registers 16..17 at 65535, initiated 12.12.2026 08:30:00, measurement
start 13.12.2026 00:00:00, every step of the sequence interval type 1, N = 60000, no burst, no
activity buffer, the activity period the first entry (2 s) of the accelerometer models' list;
800044 bytes in use; the connection at 14.12.2026 10:30:15.

Model 36: ADecay 0.843, ASleep 1.0, AWake 0.002 uA (single precision), battery 69700 uAh,
charges 13, 1515, 0, 0, 0, 0, 130, 720 (x1000), sizes 2, 18, 6 bytes.
Run it to print the figures the test expects."""
import struct
from datetime import datetime


def single(v):
    return struct.unpack("f", struct.pack("f", v))[0]


ADECAY, ASLEEP, AWAKE = single(0.843), single(1.0), single(0.002)
LIFE = 69700.0
C = [v / 1000 for v in (13.0, 1515.0, 0.0, 0.0, 0.0, 0.0, 130.0, 720.0)]
M0, M1, M2 = 2.0, 18.0, 6.0
SECONDS, HMS_SUM, N, G = 1, 1, 60000, 1
P = 2  # activity period of burst index 0
MEMORY_USED = 800044


def days(t):
    return (t - datetime(1899, 12, 30)).total_seconds() / 86400


def hours(d):
    whole = int(d)
    return whole * 24 + (d - whole) * 24


INIT, START, NOW = days(datetime(2026, 12, 12, 8, 30)), days(datetime(2026, 12, 13)), days(
    datetime(2026, 12, 14, 10, 30, 15))


def activity_energy(p):
    if p <= 60:
        return (60 - 60 / p) / 60 * C[1]
    return 10.833333333333334 if p <= 300 else 12.5 if p <= 600 else 20 if p <= 1800 else 31.666666666666668


def replay():
    s = (ADECAY + ASLEEP) * SECONDS / 3600 + AWAKE * HMS_SUM
    dt = SECONDS / 86400
    h = hours(START - INIT)
    pre_start = h * (ADECAY + ASLEEP) + h * 60 * AWAKE
    energy = memory = 0.0
    time, taken, in_step, g, counter = START, 0, 0, 0, 0
    while True:
        if taken == 0:  # start of the accelerometer family
            taken, counter, g, in_step = 1, 44, 0, 0
            memory += M0 + M1 + 4 * M2
            energy = s + C[0] + C[1] + C[7]
        # Kind 1
        in_step += 1
        taken += 1
        g += 1
        time += dt
        memory += M0
        energy += s + C[0]
        if g == G and G != 0:
            g = 0
            memory += M1
            energy += C[7]
            counter += round(M0) + round(M1)  # as for Kind 0, without the activity buffer
            energy += activity_energy(P)
        if counter >= 257:  # page check
            pages = counter // 256
            energy += pages * C[6]
            counter -= 256 * pages
        if not memory < MEMORY_USED:
            break
        if in_step >= N:
            energy += C[6]
            in_step = g = 0
    be_used = energy + pre_start
    be_left = LIFE - be_used
    be_left_now = be_left - hours(NOW - time) * (ADECAY + ASLEEP) if NOW >= time else be_left
    tenths = lambda e: 0 if e < 0 else min(round(e / LIFE * 1000), 1000)
    return taken, be_used, tenths(LIFE), tenths(be_left), tenths(be_left_now)


if __name__ == "__main__":
    taken, be_used, bsp, bcp, bnp = replay()
    print(f"Total_Meas {taken}\nBEUsed {be_used:.6f}\nBSP {bsp}\nBCP {bcp}\nBNP {bnp}")
