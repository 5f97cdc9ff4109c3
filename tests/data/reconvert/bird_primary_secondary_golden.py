#!/usr/bin/env python3
"""Golden rows of a bird recorder (model 18) whose interval type 1 has primary and secondary
measurements with the temperature as the secondary channel and N = 6.

Worked out from the description of the bird records and of the bird's primary/secondary rule:
- the first record holds 3 bytes: temperature = b0 + (b2 & 15) * 256, light = b1 + (b2 >> 4) * 256;
- every later record holds 5 bytes: four 10-bit samples, sample i = byte i + ((b4 >> (6 - 2i)) & 3) * 256;
- before a later record, with c the counter of measurements of the step: when c + 3 < N the record
  holds four temperature measurements (c grows by one each); otherwise two temperature
  measurements (c grows), then one combined measurement of temperature sample 3 and light
  sample 4, and c becomes 0. The first record sets c to 0.
- temperature = -5 + 0.01 * count degC (2 decimals, comma), light = 0.5 * count lux (0 decimals);
  the light's temperature correction set is all 0, so the count is not corrected.

Prints the recorder memory (bytes) and the .DAB and .DAT rows (without number and time).
"""

N = 6


def encode(samples):
    high = 0
    for i, s in enumerate(samples):
        high |= (s >> 8) << (6 - 2 * i)
    return [s & 0xFF for s in samples] + [high]


def decode(record):
    return [record[i] + ((record[4] >> (6 - 2 * i)) & 3) * 256 for i in range(4)]


def temperature(count):
    return f"{-5 + 0.01 * count:.2f}".replace(".", ",")


def light(count):
    # round half to even as the data files write 0 decimals of an exact half
    return str(round(0.5 * count))


first = (500, 100)
later = [[700, 710, 720, 730], [740, 750, 760, 300], [800, 810, 820, 830], [840, 850, 860, 500]]
memory = [first[0] & 0xFF, first[1] & 0xFF, (first[1] >> 8) << 4 | first[0] >> 8]
for s in later:
    memory += encode(s)

dab, dat = [], []
t, l = memory[0] + (memory[2] & 15) * 256, memory[1] + (memory[2] >> 4) * 256
dab.append(f"{t}\t{l}")
dat.append(f"{temperature(t)}\t{light(l)}")
c = 0
for at in range(3, len(memory), 5):
    s = decode(memory[at:at + 5])
    if c + 3 < N:
        for x in s:
            dab.append(f"{x}\t____")
            dat.append(f"{temperature(x)}\t____")
            c += 1
    else:
        for x in s[:2]:
            dab.append(f"{x}\t____")
            dat.append(f"{temperature(x)}\t____")
            c += 1
        dab.append(f"{s[2]}\t{s[3]}")
        dat.append(f"{temperature(s[2])}\t{light(s[3])}")
        c = 0

print("memory", ", ".join(f"0x{b:02X}" for b in memory))
print("DAB", dab)
print("DAT", dat)
