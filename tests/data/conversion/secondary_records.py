#!/usr/bin/env python3
"""Which records of a temperature-depth recorder with secondary measurements hold a temperature
and a pressure and which two secondary measurements, worked out from the interval and
secondary-measurement rules alone (not from the program).

The rules: before each record but the first, with c the count of secondary measurements of the
group and N the group's size, the record holds two secondary measurements when N = 0 or
c + 1 < N, else a temperature and a pressure. A temperature-and-pressure record takes one clock
step and sets c to 0. A secondary record takes two clock steps: after the first, c grows by 1
unless the step changed the interval type; after the second, when the first changed the type
the type's step count becomes 2 and c grows by 2, else c grows by 1 unless the second changed
it. A clock step counts the measurement in its interval type; at the type's count the sequence
moves on, and (except on the firmware that keeps the group across types) c starts at 0.

Prints the .DAB rows (temperature, pressure; "" for none) of the cases of
tests/shell/retrieve_interval_program_test.cpp.
"""


def rows(n, counts, sequence, records, keeps_group, secondary_pressures=True):
    step, slot, in_slot, c, number = 1, sequence[0], 0, 0, 0
    changed = False

    def clock():
        nonlocal step, slot, in_slot, c, number, changed
        number += 1
        changed = False
        if number == 1:
            return
        in_slot += 1
        if in_slot == counts[slot - 1]:
            in_slot, step = 0, step % 14 + 1
            slot = sequence[step - 1] or 1
            if not keeps_group:
                c = 0
            changed = True

    out = []
    for a, b in records:
        if number > 0 and (n == 0 or c + 1 < n):
            clock()
            changed_first = changed
            if not changed_first:
                c += 1
            clock()
            if changed_first:
                in_slot = 2
                c += 2
            elif not changed:
                c += 1
            # Secondary pressures: first in byte 0, then byte 1; temperatures the other way.
            first, second = (a, b) if secondary_pressures else (b, a)
            out += [("", str(first)), ("", str(second))] if secondary_pressures else [(str(first), ""), (str(second), "")]
        else:
            clock()
            c = 0
            out.append((str(a), str(b)))
    return out


if __name__ == "__main__":
    alternate = [1, 2] * 7
    print("pressures", rows(3, [1000, 1000], alternate,
                            [(1000, 2000), (2100, 2200), (1010, 2300), (2400, 2500), (1020, 2600), (2700, 2800)], False))
    print("temperatures", rows(3, [1000, 1000], alternate,
                               [(1000, 2000), (1200, 1100), (1010, 2300), (1400, 1300), (1020, 2600), (1600, 1500)],
                               False, secondary_pressures=False))
    print("group across interval types", rows(4, [3, 3], alternate,
                                              [(1000, 2000), (2100, 2200), (2300, 2400), (1010, 2500), (2600, 2700),
                                               (2800, 2900), (1020, 3000)], True))
