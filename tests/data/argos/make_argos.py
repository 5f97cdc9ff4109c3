#!/usr/bin/env python3
"""Writes an Argos message file and the files its import must give, worked out from the
rules of the import (not by running the program): CRC-16/XMODEM of the platform ID and
S3..S31, type = W & 7 and time = W >> 3 seconds from 2014-01-01 with W = S3..S6 little-endian,
date-text order, the last of equal neighbours kept, CR LF lines."""
import binascii
import datetime
import pathlib

HERE = pathlib.Path(__file__).parent
CLS, HEX_ID, TAG = "123456", "01234567", "T7"
EPOCH = datetime.datetime(2014, 1, 1)


def message(mtype, seconds, seed, good_fcs=True):
    w = (seconds << 3) | mtype
    body = [w & 0xFF, (w >> 8) & 0xFF, (w >> 16) & 0xFF, (w >> 24) & 0xFF]
    body += [(seed * 7 + i * 13) & 0xFF for i in range(25)]
    s3_31 = ["%02X" % b for b in body]
    crc = binascii.crc_hqx(bytes.fromhex(HEX_ID + "".join(s3_31)), 0)
    if not good_fcs:
        crc ^= 0x0101
    return ["%02X" % (crc >> 8), "%02X" % (crc & 0xFF)] + s3_31


def line(cls, date, sat, alarm, msg):
    fields = [""] * 63
    fields[0], fields[1], fields[4], fields[5], fields[6] = cls, "x y", date, sat, alarm
    fields[32:63] = msg
    return ";".join(fields)


# (cls, date, satellite, alarm, type, seconds, seed, frame check good)
LINES = [
    (CLS, "2024-03-05 10:00:00", "MA", "N", 3, 3000, 1, True),
    ("999999", "2024-03-05 10:05:00", "MA", "N", 1, 100, 2, True),
    (CLS, "2024-03-04 09:00:00", "SR", "N", 1, 17 >> 3, 3, True),
    (CLS, "2024-03-05 11:00:00", "MA", "Y", 1, 200, 4, True),
    (CLS, "2024-03-05 12:00:00", "MA", "N", 4, 300, 5, False),
    ("999999", "2024-03-05 13:00:00", "XX", "N", 1, 400, 6, True),
    (CLS, "2024-03-06 08:00:00", "MA", "N", 2, 86400 + 3661, 7, True),
    (CLS, "2024-03-06 08:10:00", "SR", "N", 2, 86400 + 3661, 8, True),
    (CLS, "2024-03-07 08:00:00", "MA", "N", 4, 40 * 86400, 9, True),
    (CLS, "2024-03-01 08:00:00", "MA", "N", 5, 500, 10, True),
]

AT_HEADER_TAIL = "S3  S4  S5  S6  S7  S8  S9  S10 S11 S12 S13 S14 S15 S16 S17 S18 S19 S20 S21 S22 S23 S24 S25 S26 S27 S28 S29 S30 S31"
AT1_HEADER = "Msg date\t\t\t    S1  S2  " + AT_HEADER_TAIL
AT2_HEADER = "ID  Date time  \t\t\t\t" + AT_HEADER_TAIL


def time_text(seconds, between=" "):
    t = EPOCH + datetime.timedelta(seconds=seconds)
    return t.strftime("%Y-%d-%m") + between + t.strftime("%H:%M:%S")


def write(name, lines):
    (HERE / name).write_bytes("".join(l + "\r\n" for l in lines).encode())


def main():
    msgs = [message(t, s, seed, good) for (_, _, _, _, t, s, seed, good) in LINES]
    # The type-1 message at 17: W = 17 exactly.
    msgs[2] = message(1, 2, 3)
    assert int(msgs[2][2], 16) == 0x11 and msgs[2][3:6] == ["00", "00", "00"]
    rows = [line(c, d, sat, a, m) for (c, d, sat, a, *_), m in zip(LINES, msgs)]
    (HERE / "ArgosData_T7.csv").write_bytes(("Platform;header;\r\n" + "".join(r + "\r\n" for r in rows)).encode())

    at1 = [(d, m) for (c, d, sat, a, *_), m in zip(LINES, msgs) if c == CLS and sat in ("MA", "SR") and a == "N"]
    write(f"{TAG}_{CLS}.AT1", [AT1_HEADER] + [d + "\t\t" + "".join(x + "\t" for x in m) for d, m in at1])
    good = [(d, m) for d, m in sorted(at1, key=lambda e: e[0])
            if "%04X" % binascii.crc_hqx(bytes.fromhex(HEX_ID + "".join(m[2:])), 0) == m[0] + m[1]]
    decoded = []
    for d, m in good:
        w = int(m[2], 16) | int(m[3], 16) << 8 | int(m[4], 16) << 16 | int(m[5], 16) << 24
        decoded.append((w & 7, w >> 3, m[2:]))
    write(f"{TAG}_{CLS}.AT2", [AT2_HEADER] + ["M%d\t%s\t" % (t, time_text(s, "  ")) + "".join(x + "\t" for x in b)
                                               for t, s, b in decoded])
    at3 = [e for i, e in enumerate(decoded)
           if not (i + 1 < len(decoded) and (e[0], e[1]) == (decoded[i + 1][0], decoded[i + 1][1]))]
    write(f"{TAG}_{CLS}.AT3", [AT2_HEADER] + ["M%d\t%s\t" % (t, time_text(s)) + "".join(x + "\t" for x in b)
                                               for t, s, b in at3])
    write(f"{TAG}_{CLS}_LID", [str(int(x, 16)) for t, s, b in at3 if t in (1, 2) for x in b])
    write(f"{TAG}_{CLS}_STD", [str(int(x, 16)) for t, s, b in at3 if t in (3, 4) for x in b])
    first, last = at1[0][0] + "\t", at1[-1][0] + "\t"
    counts = [sum(1 for e in at3 if e[0] == k) for k in range(1, 6)]
    write(f"{TAG}_{CLS}.LOG", [
        f"Argos-{TAG} package statistics:", "",
        "Total packages       : 10", "Valid packages       : 7", "Invalid packages     : 3",
        "Wrong CLSID          : 2", "Empty sensor columns : 0", "Alarm                : 1",
        "Wrong satelite       : 0", "Time of first package: " + first, "Time of last package : " + last, "",
        f"Argos-{TAG} package statisticsAT2:", "",
        "Total packages       : 7", "Valid packages       : 6", "Failed FCS           : 1",
        "Invalid packages     : 4", "Wrong CLSID          : 2", "Empty sensor columns : 0",
        "Alarm                : 1", "Wrong satelite       : 0",
        "Time of first package: " + first, "Time of last package : " + last, "",
        f"Argos-{TAG} package statisticsAT3", "",
        "Total dropped duplicates : %d" % (len(decoded) - len(at3)),
        "Total packages           : %d" % len(at3)] +
        ["Total M%d                 : %d" % (k + 1, counts[k]) for k in range(5)] + [""])


if __name__ == "__main__":
    main()
