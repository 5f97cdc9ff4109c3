#!/usr/bin/env python3
"""Writes the calibration batch fixture and the files a run over it must produce.

Worked out from the description of the calibration tools alone, in exact rational arithmetic
rounded after every operation to the 64-bit significand of the 80-bit extended format (ties to
even), so that no code of the program is run to make the expected files.

The batch: a temperature list (BATCH.HTD) of two QBX Vessa recorders (type code 61, serial prefix
"M"), each with a conversion file (.HCD), present coefficients (.HCC) and an old backup image in
RBD/. The main window runs, for that model, a test run and a fit run with raw samples and bin
step 50, then the new backup images.
"""
import os
from decimal import Decimal, getcontext, ROUND_HALF_EVEN, ROUND_HALF_UP
from fractions import Fraction as F

getcontext().prec = 200
HERE = os.path.dirname(os.path.abspath(__file__))
OUT_IN = os.path.join(HERE, "arc_batch", "input")
OUT_EXP = os.path.join(HERE, "arc_batch", "expected")


def rnd_bits(q, bits):
    """q rounded to `bits` significant bits, ties to even."""
    q = F(q)
    if q == 0:
        return F(0)
    sign = -1 if q < 0 else 1
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    # find e with 2^(bits-1) <= a / 2^e' < 2^bits
    shift = bits - 1 - e
    while True:
        m = a * F(2) ** shift
        if m < 2 ** (bits - 1):
            shift += 1
        elif m >= 2 ** bits:
            shift -= 1
        else:
            break
    i = m.numerator // m.denominator
    rest = m - i
    if rest > F(1, 2) or (rest == F(1, 2) and i % 2 == 1):
        i += 1
    return sign * F(i) / F(2) ** shift


def X(q):  # extended
    return rnd_bits(q, 64)


def D(q):  # double
    return rnd_bits(q, 53)


def add(a, b): return X(a + b)
def sub(a, b): return X(a - b)
def mul(a, b): return X(a * b)
def div(a, b): return X(a / b)


def parse(text):  # a decimal text read into an extended value
    return X(F(Decimal(text)))


# ---- 80-bit encoding: 8-byte mantissa with explicit integer bit, then sign and exponent (bias 16383)
def encode_ext(v):
    if v == 0:
        return bytes(10)
    sign = 0x8000 if v < 0 else 0
    a = abs(v)
    e = 0
    while a >= 2:
        a /= 2
        e += 1
    while a < 1:
        a *= 2
        e -= 1
    m = a * 2 ** 63
    assert m.denominator == 1
    m = m.numerator
    se = (e + 16383) | sign
    return m.to_bytes(8, "little") + se.to_bytes(2, "little")


# ---- number texts
def sci15(v):
    """d.dddddddddddddd with a four-digit exponent, exact value rounded half to even."""
    if v == 0:
        return "0.00000000000000E+0000"
    d = Decimal(v.numerator) / Decimal(v.denominator)
    neg = d < 0
    d = abs(d)
    exp = d.adjusted()
    mant = (d / Decimal(10) ** exp).quantize(Decimal("1.00000000000000"), rounding=ROUND_HALF_EVEN)
    if mant >= 10:
        mant = (mant / 10).quantize(Decimal("1.00000000000000"), rounding=ROUND_HALF_EVEN)
        exp += 1
    return ("-" if neg else "") + f"{mant}E{'-' if exp < 0 else '+'}{abs(exp):04d}"


def report_number(v):
    s = sci15(v)
    return s if s.startswith("-") else " " + s


def fixed(v, decimals, rounding):
    d = Decimal(v.numerator) / Decimal(v.denominator)
    t = d.quantize(Decimal(1).scaleb(-decimals), rounding=rounding)
    if t == 0:
        t = abs(t)
    return f"{t:.{decimals}f}"


# ---- the batch
LIST = ["   A1  61001234\r\n", "   B2  61000012\r\n", "   G7  61000099 not on the rig\r\n"]

# Per recorder: points of (reference text, count) samples.
RECORDERS = {
    "61001234": [
        [("5.00", 1000), ("5.01", 1000), ("4.98", 1003)],
        [("10.00", 1100), ("10.02", 1100), ("9.99", 1100)],
        [("15.00", 1200), ("15.03", 1201), ("14.97", 1202)],
        [("20.00", 1300), ("20.01", 1300), ("19.99", 1300)],
    ],
    "61000012": [
        [("0.50", 400), ("0.52", 401), ("0.49", 399)],
        [("8.25", 560), ("8.30", 560), ("8.20", 564)],
        [("16.00", 745), ("16.10", 740), ("15.90", 750)],
        [("24.75", 930), ("24.70", 931), ("24.80", 929)],
    ],
}
# Present coefficients: c0, c1 (others 0).
PRESENT = {"61001234": ["-45", "0.05"], "61000012": ["-7.5", "0.034"]}
TYPE2_TCA = 140   # first register of the temperature coefficients of QBX Vessa
TYPE2_CRCA = 30   # register of the settings checksum's low byte
TYPE2_MAXIND = 319
# Registers the settings checksum of QBX Vessa covers.
CRC_RANGES = [(1, 15), (61, 132), (140, 319)]
DEGREE = 5
STEP = 50


def conversion_file(points):
    lines = [f"{len(points)} {len(points[0])}"]
    for p, samples in enumerate(points, 1):
        for s, (ref, count) in enumerate(samples, 1):
            lines.append(f"{p} {s} {ref} {count}")
    return "\r\n".join(lines) + "\r\n"


def reduce(points):
    refs, bins = [], []
    for samples in points:
        counts = [c for _, c in samples]
        n = X(len(counts))
        total = F(0)
        for c in counts:
            total = add(total, c)
        mean = div(total, n)
        sq = F(0)
        for c in counts:
            sq = add(sq, mul(sub(c, mean), sub(c, mean)))
        var = div(sq, n)
        sd = sqrt_ext(var)
        lo, hi = sub(mean, sd), add(mean, sd)
        kept = [c for c in counts if lo <= c <= hi]
        s = F(0)
        for c in kept:
            s = add(s, c)
        refs.append(parse(samples[0][0]))
        bins.append(div(s, X(len(kept))))
    return refs, bins


def sqrt_ext(v):
    """The square root rounded to extended (200 decimal digits leave no doubt about the rounding)."""
    if v == 0:
        return F(0)
    return X(F((Decimal(v.numerator) / Decimal(v.denominator)).sqrt()))


def sort_by_first(cols):
    key = cols[0]
    n = len(key)
    for p in range(n):
        for m in range(1, n - p):
            if not (key[m - 1] <= key[m]):
                for c in cols:
                    c[m - 1], c[m] = c[m], c[m - 1]


def linear_interpolate(x, x1, y1, x2, y2):
    # in doubles at the interface, worked out in extended inside
    x, x1, y1, x2, y2 = D(x), D(x1), D(y1), D(x2), D(y2)
    rise = sub(y2, y1)
    return D(add(y1, div(mul(rise, sub(x, x1)), sub(x2, x1))))


def round_half_even(q):
    i = q.numerator // q.denominator
    rest = q - i
    if rest > F(1, 2) or (rest == F(1, 2) and i % 2 == 1):
        i += 1
    return i


def interpolate(y, x, step):
    ty, tx = [y[0]], [x[0]]
    for i in range(1, len(y)):
        delta = sub(x[i - 1], x[i])
        n = abs(round_half_even(div(delta, X(step))))
        f = x[i - 1]
        for _ in range(n):
            f = sub(f, div(delta, X(n + 1)))
            g = linear_interpolate(f, x[i - 1], y[i - 1], x[i], y[i])
            ty.append(g)
            tx.append(f)
        ty.append(y[i])
        tx.append(x[i])
    return ty, tx


def columns_file(cols):
    rows = max(len(c) for c in cols)
    out = ""
    for r in range(rows):
        for c in cols:
            out += (fixed(D(c[r]), 5, ROUND_HALF_UP) if r < len(c) else "NA") + "\t"
        out += "\r\n"
    return out


def poly_fit(x, y, terms):
    n = len(x)
    d = []
    for k in range(n):
        row = [F(1)]
        for i in range(1, terms):
            row.append(mul(row[i - 1], x[k]))
        d.append(row)
    a = [[F(0)] * terms for _ in range(terms)]
    b = [F(0)] * terms
    for i in range(terms):
        for j in range(i + 1):
            s = F(0)
            for k in range(n):
                s = add(s, mul(d[k][j], d[k][i]))
            a[i][j] = s
            a[j][i] = s
        s = F(0)
        for k in range(n):
            s = add(s, mul(y[k], d[k][i]))
        b[i] = s
    return gauss_jordan(a, b, terms)


def gauss_jordan(a, rhs, n):
    bm = [[rhs[i]] for i in range(n)]
    count = [-1] * n
    prow, pcol = [0] * n, [0] * n
    for r in range(n):
        big = F(0)
        row = prow[r - 1] if r else -1
        col = pcol[r - 1] if r else -1
        for j in range(n):
            if count[j] == 0:
                continue
            for k in range(n):
                if count[k] > 0:
                    raise ArithmeticError("Error in GaussJordan2: matrix is singular")
                if count[k] < 0 and abs(a[j][k]) > big:
                    big, row, col = abs(a[j][k]), j, k
        count[col] += 1
        prow[r], pcol[r] = row, col
        if row != col:
            a[row], a[col] = a[col], a[row]
            bm[row], bm[col] = bm[col], bm[row]
        p = a[col][col]
        a[col][col] = F(1)
        a[col] = [div(v, p) for v in a[col]]
        bm[col] = [div(v, p) for v in bm[col]]
        for l in range(n):
            if l == col:
                continue
            dd = a[l][col]
            a[l][col] = F(0)
            a[l] = [sub(a[l][q], mul(dd, a[col][q])) for q in range(n)]
            bm[l] = [sub(bm[l][q], mul(dd, bm[col][q])) for q in range(len(bm[l]))]
    if any(c != 0 for c in count):
        raise ArithmeticError("Error in GaussJordan: matrix is singular")
    return [bm[i][0] for i in range(n)]


def polynomial(c, degree, x):
    result = c[0]
    for i in range(1, degree + 1):
        power = F(1)
        for _ in range(i):
            power = mul(power, x)
        result = add(result, mul(c[i], power))
    return result


LDBL_MIN = F(1, 2 ** 16382)


def evaluate(c, table_y, table_x):
    largest, reference = LDBL_MIN, F(0)
    for k in range(len(table_x)):
        fitted = polynomial(c, DEGREE, table_x[k])
        diff = sub(fitted, table_y[k])
        if largest < abs(diff):
            largest, reference = abs(diff), table_y[k]
    return largest, reference


def coefficient_report(c, largest, reference):
    out = ""
    for i in range(DEGREE + 1):
        out += f"C{i} = {report_number(c[i])}\r\n"
    out += "\r\n"
    out += f"Max error = {report_number(largest)} at {report_number(reference)}\r\n"
    return out


def summary(name, reports):
    # stable sort by largest error
    reports = sorted(reports, key=lambda r: r[1])
    out = "{DIR}/" + name + "\r\n\r\nItem nr.\tMax Temp (abs)\t@Temp\r\n"
    for item, mx, ref in reports:
        out += f"{item}\t{fixed(mx, 4, ROUND_HALF_EVEN):>6}\t{fixed(ref, 4, ROUND_HALF_EVEN):>6}\r\n"
    return out


def old_image(serial):
    # A recognisable image: register r holds (r * 7 + serial) & 0xFF.
    return bytes(((r * 7 + serial) & 0xFF) for r in range(1, TYPE2_MAXIND + 1))


def crc_xmodem(data):
    crc = 0
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x1021) if crc & 0x8000 else (crc << 1)
            crc &= 0xFFFF
    return crc


def new_image(old, block):
    img = bytearray(old)
    p = TYPE2_TCA - 1
    img[p:p + 120] = block
    covered = bytearray()
    for first, last in CRC_RANGES:
        covered += img[first - 1:last]
    crc = crc_xmodem(covered)
    img[TYPE2_CRCA - 1] = crc & 0xFF
    img[TYPE2_CRCA] = crc >> 8
    return bytes(img)


def write(folder, name, data):
    os.makedirs(os.path.dirname(os.path.join(folder, name)) or folder, exist_ok=True)
    mode = "wb"
    with open(os.path.join(folder, name), mode) as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def main():
    write(OUT_IN, "BATCH.HTD", "".join(LIST))
    reports = {"KO2": [], "KT2": []}
    listing = "{DIR}/BATCH.HTD.txt\r\n\r\n"
    for item, points in RECORDERS.items():
        serial = int(item[-4:])
        write(OUT_IN, item + ".HCD", conversion_file(points))
        present = [parse(t) for t in PRESENT[item]] + [F(0)] * 10
        write(OUT_IN, item + ".HCC", b"".join(encode_ext(v) for v in present))
        write(OUT_IN, f"RBD/M{serial}.RBD", old_image(serial))

        refs, bins = reduce(points)
        sort_by_first([refs, bins])
        write(OUT_EXP, item + ".HCA", columns_file([refs, bins]))
        ty, tx = interpolate(refs, bins, STEP)
        write(OUT_EXP, item + ".HCI", columns_file([ty, tx]))
        for ref, count in (s for samples in points for s in samples):
            ty.append(parse(ref))
            tx.append(X(count))
        sort_by_first([ty, tx])

        largest, reference = evaluate(present, ty, tx)
        write(OUT_EXP, item + ".HKO2", coefficient_report(present, largest, reference))
        reports["KO2"].append((item, largest, reference))

        fitted = poly_fit(tx, ty, DEGREE + 1) + [F(0)] * (11 - DEGREE)
        block = b"".join(encode_ext(v) for v in fitted)
        write(OUT_EXP, item + ".HCK", block)
        largest, reference = evaluate(fitted, ty, tx)
        write(OUT_EXP, item + ".HKT2", coefficient_report(fitted, largest, reference))
        reports["KT2"].append((item, largest, reference))

        write(OUT_EXP, f"RBD_New/M{serial}.RBD", new_image(old_image(serial), block))
        listing += f"H{serial}.RBD\r\n"
        print(item, "fit rows", len(tx), "max error", float(largest))
    for suffix, rows in reports.items():
        write(OUT_EXP, "BATCH._" + suffix, summary("BATCH._" + suffix, rows))
    write(OUT_EXP, "BATCH.HTD.txt", listing)


if __name__ == "__main__":
    main()
