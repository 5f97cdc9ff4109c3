#!/usr/bin/env python3
"""Golden files of the GPS recorder (model 6, firmware 14), worked out from its measurement plan,
record grammar, position formats and file layouts, independently of the program.

The recorder: serial 700, sequence text "1_", start 02.01.24 12:00:00 with a start delay of 5 s,
created 04.03.2024 10:20:30, dates dd.mm.yy, times hh:mm:ss, decimal point, TAB, °C and bar with
3 decimals. Calibration: T = 0.25·count °C, P = 0.001·count bar, the pressure sensor's
temperature reference (40, 0.5): reference temperature 10 °C, corrected count = count + 5 − T/2.
Code formats NS 1, EW 0, BK 52, LK 4 and the position format of each folder.
Run it to rewrite the folders model6_gps_{global,fps1,fps2,id} and model6_gps_truncated."""
import os
from decimal import ROUND_HALF_UP, Decimal

HERE = os.path.dirname(os.path.abspath(__file__))
CRLF = "\r\n"
T = "\t"

# ---- the measurement image (registers from 1) ----

def image(prc):
    r = {}
    r[25], r[26], r[27], r[28], r[29] = 1, 0, 52, 4, prc
    r[60] = 30  # weakest signal of a sound fix
    # type 1: primary GPS, special interval, G 2, 60 s, 3 measurements
    r[66], r[67], r[68], r[69], r[70], r[71], r[72] = 0x18, 0, 2, 1, 0, 3, 0
    # type 2: after-good mode 1, G 2, 120 s, 3 measurements; after a burst: +5 min, count 1
    r[73], r[74], r[75], r[76], r[77], r[78], r[79] = 0x40, 0, 2, 2, 0, 3, 0
    r[137], r[138], r[139], r[140] = 0, 5, 1, 0
    # type 3: primary GPS, after-good mode 2, G 1, 30 s, 2 measurements
    r[80], r[81], r[82], r[83], r[84], r[85], r[86] = 0x28, 0, 1, 0, 30, 2, 0
    # special interval: 10 s, 2 measurements
    r[166], r[168], r[169], r[170], r[171] = 0, 0, 10, 2, 0
    for step in range(1, 15):
        r[114 + step] = {1: 1, 2: 2, 3: 3}.get(step, 1)
    return r


def interval_types(reg):
    types = {}
    for k in range(1, 8):
        i = k - 1
        g = lambda n: reg.get(n, 0)
        f = g(66 + 7 * i)
        types[k] = dict(
            seconds=g(67 + 7 * i) * 3600 + g(69 + 7 * i) * 60 + g(70 + 7 * i),
            count=g(72 + 7 * i) * 256 + g(71 + 7 * i), G=g(68 + 7 * i), primary=bool(f & 0x08),
            special=bool(f & 0x10), once=bool(f & 0x80), ag=2 if f & 0x20 else 1 if f & 0x40 else 0,
            ctime=g(133 + 4 * i) * 3600 + g(134 + 4 * i) * 60, ccount=g(136 + 4 * i) * 256 + g(135 + 4 * i))
    return types


# ---- the raw data ----

def td(raw_t, raw_p):
    return [raw_t & 0xFF, raw_p & 0xFF, ((raw_p >> 8) << 4) | (raw_t >> 8)]


def fix(b3, b4, b5, b6, hrs=40, hr1=7, sapl=300, parity=True):
    """A fix; bit 0 of b6 makes the set bits of b3..b6 odd (even when parity is False)."""
    b6 &= 0xFE
    ones = sum(bin(v).count("1") for v in (b3, b4, b5, b6))
    if (ones % 2 == 0) == parity:
        b6 |= 1
    return [hrs, hr1, b3, b4, b5, b6, sapl >> 8, sapl & 0xFF]


A = fix(0x95, 0x41, 0x23, 0x10)                   # three equal high-gain fixes
B, C, D_ = fix(0x95, 0x95, 0x23, 0x10), fix(0x97, 0x41, 0x25, 0x22), fix(0x15, 0x11, 0x11, 0x70)
E1, E2 = fix(0x81, 0x31, 0xA1, 0x50), fix(0x81, 0x31, 0xA3, 0x54)  # same latitude only
BAD = fix(0x94, 0x41, 0x23, 0x10, hrs=20, parity=False)            # EC 123
L1, L2 = fix(0x61, 0x21, 0x41, 0x30, parity=False), fix(0x61, 0x21, 0x43, 0x34, parity=False)
V1, V2, V3 = fix(0x83, 0x05, 0x31, 0x00), fix(0x83, 0x05, 0x35, 0x04), fix(0x85, 0x09, 0x31, 0x0C)


def raw_data():
    t = iter(range(0, 100))
    k = lambda: next(t)
    m = lambda: td(80 + 8 * (n := k()), 1000 + 37 * n)
    out = m()                                                        # the first measurement
    out += [1]                                                       # pass: no sound
    out += [21] + A + [22] + A + [23] + A + [31] + B + [32] + C + [133] + D_  # good code 133
    out += m() + m()                                                 # after the fix, the "30" one
    out += m() + m()                                                 # the special-interval burst
    out += m()                                                       # type 2: TD
    out += m() + [2, 110]                                            # TD then a GPS attempt
    out += [21] + E1 + [22] + E2 + [107] + m() + m()                 # type 3: good code 107
    out += m()                                                       # GPS attempts stopped
    out += [21] + A + [99] + m()                                     # type 1 again: a wrong code
    out += [3] + m()                                                 # attempt due, no fix
    out += [21] + BAD + [6, 31] + L1 + [32] + L2 + [17] + m()        # low gain at 60 s
    out += [21] + V1 + [22] + V2 + [23] + V3 + [10] + m()             # three different fixes
    return out


# ---- numbers and texts ----

def fixed3(x):
    return str(Decimal(x).quantize(Decimal("0.001"), rounding=ROUND_HALF_UP))


def w(n, v):
    return str(v).rjust(n)


DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


class Clock:
    def __init__(self, y, mo, d, h, mi, s):
        self.p = [y, mo, d, h, mi, s]

    def copy(self):
        c = Clock(0, 0, 0, 0, 0, 0)
        c.p = list(self.p)
        return c

    def advance(self, s):
        y, mo, d, h, mi, se = self.p
        days, s = divmod(s, 86400)
        se += s % 60
        mi += s // 60 % 60
        h += s // 3600
        if se > 59:
            se -= 60
            mi += 1
        if mi > 59:
            mi -= 60
            h += 1
        if h >= 24:
            h -= 24
            days += 1
        for _ in range(days):
            d += 1
            if d > (29 if mo == 2 and y % 4 == 0 else DAYS[mo - 1]):
                d, mo = 1, mo + 1
                if mo > 12:
                    mo, y = 1, (0 if y == 99 else y + 1)
        self.p = [y, mo, d, h, mi, se]

    def date(self):
        y, mo, d = self.p[:3]
        return "%02d.%02d.%02d" % (d, mo, y)

    def time(self):
        return "%02d:%02d:%02d" % tuple(self.p[3:])


def raw_value(hi, lo, global_):
    return (((hi & 0x7E) >> 1) if global_ else (hi >> 1)) * 128 + (lo >> 1)


def pos_text(minutes, letter, width):
    deg = int(minutes // 60)
    v = fixed3(Decimal(deg * 100) + (Decimal(minutes) - deg * 60))
    return letter + v.zfill(width)


def minutes_of(b, fmt, lat, codes):
    hi, lo = (b[0], b[1]) if lat else (b[2], b[3])
    span = 5400 if lat else 10800
    if fmt == 0:
        return Decimal(raw_value(hi, lo, True) * span) / 8192
    r = raw_value(hi, lo, False)
    if fmt == 1:
        return Decimal(r * span) / 16384
    return Decimal((codes["BK"] if lat else codes["LK"]) * 60) + Decimal(r * 600) / 16384


def hemis(b, fmt, codes):
    if fmt == 0:
        return ("N" if b[0] & 0x80 else "S"), ("E" if b[2] & 0x80 else "W")
    return ("N" if codes["NS"] == 1 else "S"), ("E" if codes["EW"] == 1 else "W")


def lat_lon(b, fmt, codes, join):
    n, e = hemis(b, fmt, codes)
    return pos_text(minutes_of(b, fmt, True, codes), n, 8) + join + pos_text(minutes_of(b, fmt, False, codes), e, 9)


def fix_id(b):
    v = [0 if x < 2 else x >> 1 for x in b[:3]]
    if v[0] and v[0] == v[1]:
        return v[0]
    if v[1] and v[1] == v[2]:
        return v[1]
    if v[0] and v[0] == v[2]:
        return v[0]
    return 0


def id_text(i):
    return str(i) if i else "----"


def parity_ok(b):
    return sum(bin(x).count("1") for x in b) % 2 == 1


def position(b, fmt, codes):
    return id_text(fix_id(b)) if fmt == 3 else lat_lon(b, fmt, codes, " ")


def compile_part(fixes, high, fmt, codes):
    n = len(fixes)
    if n == 0:
        return 0, 0, 0, ("----" if fmt == 3 else " " * 20)
    ok = [parity_ok(f) for f in fixes]
    v = sum(ok)
    g = fmt == 0
    la = lambda f: raw_value(f[0], f[1], g)
    lo = lambda f: raw_value(f[2], f[3], g)
    eq = lambda a, b: la(a) == la(b) and lo(a) == lo(b)
    half = lambda a, b: (la(a) == la(b)) != (lo(a) == lo(b))
    valid = [f for f, o in zip(fixes, ok) if o]
    if fmt == 3:
        ids = [fix_id(f) for f in fixes]
        agree = lambda a, b: a != 0 and a == b
        if n == 1:
            i, e = ids[0], 0
        elif n == 2 and v == 2:
            i, e = (ids[0], 2) if agree(*ids) else (ids[0] or ids[1], 1)
        elif n == 2 and v == 1:
            i, e = ids[ok.index(True)], 0
        elif n == 2:
            i, e = (ids[0], 2) if agree(*ids) else (ids[0] or ids[1], 0)
        elif v == 0:
            i, e = 0, 0
        elif v == 1:
            i, e = ids[ok.index(True)], 0
        elif v == 2:
            a, b = [ids[j] for j in range(3) if ok[j]]
            i, e = (a, 2) if agree(a, b) else (a or b, 0)
        elif agree(ids[0], ids[1]) and agree(ids[0], ids[2]):
            i, e = ids[0], 3
        elif agree(ids[0], ids[1]) or agree(ids[0], ids[2]):
            i, e = ids[0], 2
        elif agree(ids[1], ids[2]):
            i, e = ids[1], 2
        else:
            i, e = next((x for x in ids if x), 0), 0
        return n, v, e, id_text(i)
    if n == 1:
        return n, v, 0, position(fixes[0], fmt, codes)
    if n == 2:
        if v == 1:
            return n, v, 0, position(valid[0], fmt, codes)
        if eq(*fixes):
            e = 2
        else:
            e = 1 if half(*fixes) and (high if v == 2 else not high) else 0
        return n, v, e, position(fixes[0], fmt, codes)
    if v == 1:
        return n, v, 0, position(valid[0], fmt, codes)
    if v == 2:
        return n, v, 2 if eq(*valid) else 0, position(valid[0], fmt, codes)
    if v == 0:
        return n, v, 0, position(fixes[0], fmt, codes)
    f1, f2, f3 = fixes
    if eq(f1, f2) and eq(f1, f3):
        return n, v, 3, position(f1, fmt, codes)
    if eq(f1, f2) or eq(f1, f3):
        return n, v, 2, position(f1, fmt, codes)
    if eq(f2, f3):
        return n, v, 2, position(f2, fmt, codes)
    vote = [(a & b) | (a & c) | (b & c) for a, b, c in zip(f1, f2, f3)]
    e = int(la(f1) == la(f2) or la(f1) == la(f3) or la(f2) == la(f3)) + \
        int(lo(f1) == lo(f2) or lo(f1) == lo(f3) or lo(f2) == lo(f3))
    return n, v, 4 if e == 2 else e, position(vote, fmt, codes)


# ---- the conversion ----

class End(Exception):
    pass


class Conversion:
    def __init__(self, data, prc, firmware=14):
        self.data, self.at = data, 0
        self.reg = image(prc)
        self.types = interval_types(self.reg)
        self.codes = dict(NS=1, EW=0, BK=52, LK=4)
        self.fmt = prc
        self.firmware = firmware
        self.dat, self.dab, self.gps, self.pos, self.agf = [], [], [], [], []
        self.attempts = 0
        self.td_count = 0
        self.echo = "------------  1  -----------------------------------" + CRLF + " " + w(5, 1)
        self.items = 0

    def take(self):
        if self.at >= len(self.data):
            raise End
        self.at += 1
        return self.data[self.at - 1]

    def item(self, text, every):
        """The raw echo: a numbered line every `every` items, four blanks after every third byte."""
        self.echo += text
        self.items += 1
        if self.items % every == 0:
            self.echo += CRLF + " " + w(5, self.items + 1)
        elif every == 27 and self.items % 3 == 0:
            self.echo += "    "

    def byte(self):
        v = self.take()
        self.item(" " + w(3, v), 27)
        return v

    def triple(self):
        if len(self.data) - self.at < 3:
            self.at = len(self.data)
            raise End
        v = [self.take(), self.take(), self.take()]
        self.item("    " + " ".join(w(3, x) for x in v), 9)
        return v

    def dt(self):
        return self.clock.date() + " " + self.clock.time()

    def convert(self, b, thirty=False, delay=0):
        raw_t = (b[2] & 0x0F) * 256 + b[0]
        raw_p = (b[2] >> 4) * 256 + b[1]
        t = Decimal(raw_t) / 4
        corrected = raw_p + 5 - t / 2
        ptc = int(corrected)
        p = Decimal(ptc) / 1000
        self.clock.advance(delay)
        time = self.clock.time()
        if thirty:
            time = time[:-2] + "30"
        head = "%d%s%s %s%s" % (self.mes, T, self.clock.date(), time, T)
        self.dab.append(head + "%d%s%d" % (raw_t, T, raw_p))
        self.dat.append(head + fixed3(t) + T + fixed3(p))
        self.gps.append(head + "%d%s%d" % (ptc, T, ptc - raw_p))
        self.td_count += 1

    # -- GPS record --
    def record(self, c0):
        self.attempts += 1
        self.flags = dict(pos=False, good=False, lg=self.flags.get("lg", False) if hasattr(self, "flags") else False)
        self.flags = dict(pos=False, good=False, lg=False)
        self.first = {"gps": True, "agf": True}
        self.prefix1 = w(5, self.mes) + T + w(5, self.attempts) + T + self.dt() + T
        hg, lg = [], []

        def prefix(f):
            if self.first[f]:
                self.first[f] = False
                return self.prefix1
            return " " * 5 + T + " " * 5 + T + " " * 17 + T

        def status(c):
            self.gps.append(prefix("gps") + w(3, c))

        def error(c, lst):
            self.gps.append(prefix("gps") + w(3, c) + T + w(3, c) + T + "Wrong LC, expected " + lst)

        def good():
            self.flags["good"] = True

        def read_fix(c, part):
            hrs, hr1 = self.byte(), self.byte()
            a = self.triple()
            b = self.triple()
            f = [a[0], a[1], a[2], b[0]]
            sapl = b[1] * 256 + b[2]
            part.append(f)
            ec = ""
            if not (f[0] & 1 and f[1] & 1 and f[2] & 1):
                ec += "1"
            if hrs < self.reg[60]:
                ec += "2"
            if not parity_ok(f):
                ec += "3"
            dec = " ".join(w(3, x) for x in f)
            hx = " ".join("%02X" % x for x in f)
            self.gps.append(prefix("gps") + w(3, c) + T + w(4, sapl) + T + w(3, hr1) + T + w(3, hrs) + T + dec + T +
                            hx + T + position(f, self.fmt, self.codes) + T + (ec or "0"))
            self.agf.append(prefix("agf") + w(3, c) + T + lat_lon(f, 0, self.codes, "  ") + T +
                            lat_lon(f, 1, self.codes, "  ") + T + lat_lon(f, 2, self.codes, "  ") + T +
                            id_text(fix_id(f)))

        def low_gain():
            self.flags["lg"] = True
            c = self.byte()
            if c in (10, 11, 12, 13, 14, 110, 111, 112, 113, 114):
                status(c)
                if c >= 110:
                    good()
                return
            if c != 31:
                return error(c, "10,110,11,111,12,112,13,113,14,114 or 31")
            self.flags["pos"] = True
            read_fix(c, lg)
            c = self.byte()
            if c in (15, 16, 115, 116):
                status(c)
                if c >= 115:
                    good()
                return
            if c != 32:
                return error(c, "15,115,16,116 or 32")
            read_fix(c, lg)
            c = self.byte()
            if c in (17, 18, 117, 118):
                status(c)
                if c >= 117:
                    good()
                return
            if c not in (33, 133):
                return error(c, "17,117,18,118 or 33")
            read_fix(c, lg)
            if c == 133:
                good()

        if c0 in (0, 1, 2, 3, 4):
            status(c0)
            if c0 in (2, 4):
                low_gain()
        elif c0 != 21:
            error(c0, "0,1,2,3,4 or 21")
        else:
            self.flags["pos"] = True
            read_fix(c0, hg)
            c1 = self.byte()
            if c1 in (5, 6, 105):
                status(c1)
                if c1 == 105:
                    good()
                if c1 == 6:
                    low_gain()
            elif c1 != 22:
                error(c1, "5,105,6 or 22")
            else:
                read_fix(c1, hg)
                c2 = self.byte()
                if c2 in (7, 8, 107):
                    status(c2)
                    if c2 == 107:
                        good()
                    if c2 == 8:
                        low_gain()
                elif c2 != 23:
                    error(c2, "7,8 or 23")
                else:
                    read_fix(c2, hg)
                    low_gain()
        if self.flags["pos"]:
            parts = []
            for fixes, high in ((hg, True), (lg, False)):
                n, v, e, text = compile_part(fixes, high, self.fmt, self.codes)
                parts.append(w(2, n) + T + w(2, v) + T + w(2, e) + T + text)
            self.pos.append(self.prefix1 + parts[0] + T + parts[1])

    # -- the plan --
    def take_type(self):
        self.type = self.types[self.seq[self.step - 1]]
        self.primary = self.type["primary"]
        self.si_pending = self.type["special"]
        self.G = self.type["G"]

    def low_gain_adjust(self):
        if self.lg_flag and self.type["seconds"] == 60:
            self.count += 1
            self.clock.advance(60)

    def good_code(self):
        if not self.good_flag:
            return
        self.good_flag = False
        if self.type["ag"] == 1 and not self.ag_done:
            self.ag_done = True
            self.primary = not self.primary
        elif self.type["ag"] == 2:
            self.primary = False
            self.G = 0
        if self.si_pending:
            if self.type["once"]:
                self.si_pending = False
            kept = self.clock.copy()
            done = 0
            while self.at < len(self.data):
                self.mes += 1
                b = self.triple()
                self.clock.advance(self.reg[166] * 3600 + self.reg[168] * 60 + self.reg[169])
                self.convert(b)
                done += 1
                if done >= max(self.reg[171] * 256 + self.reg[170], 1):
                    break
            if self.si_pending:
                self.clock = kept
            else:
                self.burst_nr = True
            self.burst = True
        else:
            self.burst = False

    def gps_record(self):
        c0 = self.byte()
        self.record(c0)
        self.pos_flag, self.good_flag, self.lg_flag = self.flags["pos"], self.flags["good"], self.flags["lg"]

    def run(self):
        self.seq = [self.reg[114 + s] for s in range(1, 15)]
        self.step = 1
        self.take_type()
        self.count = self.gcount = 0
        self.due = self.after_td = self.ag_done = self.burst = self.burst_nr = False
        self.pos_flag = self.good_flag = self.lg_flag = False
        self.mes = 1
        try:
            first = self.triple()
            self.clock = Clock(24, 1, 2, 12, 0, 0)
            self.convert(first, delay=5)
            self.mes = 2
            while self.at < len(self.data):
                self.clock.advance(self.type["seconds"])
                if self.primary:
                    self.gps_record()
                    if self.G:
                        self.gcount += 1
                        if self.gcount >= self.G:
                            self.gcount, self.due, self.after_td = 0, True, False
                    if self.pos_flag:
                        self.pos_flag = False
                        if self.firmware > 13:
                            self.convert(self.triple())
                        if self.due:
                            self.due = False
                            self.convert(self.triple(), thirty=True)
                        self.low_gain_adjust()
                        self.good_code()
                    elif self.due:
                        self.due = False
                        self.convert(self.triple())
                else:
                    self.convert(self.triple())
                    if self.G:
                        self.gcount += 1
                        if self.gcount >= self.G:
                            self.gcount, self.due, self.after_td = 0, False, True
                    if self.after_td:
                        self.gps_record()
                        self.low_gain_adjust()
                        if self.pos_flag:
                            self.pos_flag = False
                            self.good_code()
                self.mes += 1
                self.count += 1
                # A count carried past the end by the low-gain minute ends the interval too.
                if self.count >= self.type["count"]:
                    self.count = 0
                    self.step = self.step % 14 + 1
                    self.type = self.types[self.seq[self.step - 1]]
                    self.gcount, self.due, self.after_td = 0, False, False
                    if self.burst or self.burst_nr:
                        self.count = self.type["ccount"]
                        self.clock.advance(self.type["ctime"])
                    self.low_gain_adjust()
                    self.take_type()
                    self.ag_done = self.burst = self.burst_nr = self.lg_flag = False
        except End:
            pass
        self.echo += CRLF


# ---- the files ----

def dat_header(dab):
    h = ["#B\tDate-time:\t" if dab else "#0\tDate-time:\t"]
    h[0] += "04.03.2024 10:20:30"
    h += ["#1\tRecorder:\t1_G700", "#2\tFile type:\t1", "#3\tColumns:\t4", "#4\tChannels:\t2",
          "#5\tField separation:\t0", "#6\tDecimal point:\t1", "#7\tDate def.:\t0\t0", "#8\tTime def.:\t0"]
    if dab:
        h += ["#9\tChannel 1:\tTemperature\tTemp\t3\t1", "#10\tChannel 2:\tPressure\tPress\t3\t1"]
    else:
        h += ["#9\tChannel 1:\tTemperature(\u00b0C)\tTemp(\u00b0C)\t3\t1",
              "#10\tChannel 2:\tPressure(bar)\tPress(bar)\t3\t1"]
    return h + ["#11\tReconvertion:\t0"]


HEAD = "MesNr" + T + "GPSNr" + T + "  Date    Time  " + T


def write(folder, conv, data):
    path = os.path.join(HERE, folder)
    os.makedirs(path, exist_ok=True)
    files = {
        "DAD": [str(v) for v in data],
        "DAT": dat_header(False) + conv.dat,
        "DAB": dat_header(True) + conv.dab,
        "GPS": [HEAD + "LC " + T + "SApl" + T + "HR1" + T + "HRS" + T + "    GPS-dec    " + T + "  GPS-hex  " + T +
                "      POSITION      " + T + "EC"] + conv.gps,
        "POS": [HEAD + "HT" + T + "HP" + T + "HE" + T + "    HG-POSITION     " + T + "LT" + T + "LP" + T + "LE" + T +
                "    LG-POSITION     "] + conv.pos,
        "AGF": [HEAD + "LC " + T + "-Lati-GLOBAL-Long-" + T + "-Lati- FPS1 -Long-" + T + "-Lati- FPS2 -Long-" + T +
                "-- ID --"] + conv.agf,
    }
    files["OOR"] = ["\tFilename               : @DIR@/S700.OOR", "\tTime of Conversion     : 04.03.2024 10:20:30",
                    "\tDV OOR detection method: Full Scale (1-4094)", "\tDV correction method   : No correction",
                    "\tUV correction method   : No correction", "", "     \t              Measurement",
                    "\tMeas.Nr. Time&Date       Type    Value    OOR   CORR.-Value", "\t" + "-" * 60]
    for channel in ("Temperature", "Pressure"):
        if channel == "Pressure":
            files["OOR"].append("")
        files["OOR"] += ["\t%s OORS" % channel] + ["\t%s:  0" % x for x in (
            "DV-OORS detected ", "DV-OORS corrected", "UV-OORS detected ", "UV-OORS corrected")]
    with open(os.path.join(path, "S700.DAC"), "wb") as f:
        f.write(conv.echo.encode("cp1252"))
    for ext, lines in files.items():
        with open(os.path.join(path, "S700." + ext), "wb") as f:
            f.write("".join(line + CRLF for line in lines).encode("cp1252"))


def main():
    data = raw_data()
    for prc, name in enumerate(("global", "fps1", "fps2", "id")):
        c = Conversion(data, prc)
        c.run()
        write("model6_gps_" + name, c, data)
    # The raw data cut inside the measurement after the wrong code.
    cut = data[:data.index(99) + 2]
    c = Conversion(cut, 0)
    c.run()
    write("model6_gps_truncated", c, cut)


if __name__ == "__main__":
    main()
