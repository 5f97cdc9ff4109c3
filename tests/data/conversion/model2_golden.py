#!/usr/bin/env python3
"""Golden files of a model-2 (temperature and depth) conversion, worked out from the data-file
rules independently of the program: T = -5 + 0.01*count degC, P = 0.001*count bar, one
measurement a minute from 02.01.2024 12:00:00, creation time 04.03.2024 10:20:30."""
import os

RECORDS = [(1500, 100), (1600, 2000), (1700, 4087), (2000, 0), (2500, 1234), (3000, 3000), (500, 10)]
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "model2")
CREATED = "04.03.2024 10:20:30"
CRLF = "\r\n"


def fixed(value, decimals):
    # Halves away from zero, as the data files are written.
    from decimal import Decimal, ROUND_HALF_UP
    q = Decimal(1).scaleb(-decimals)
    return str(Decimal(repr(value)).quantize(q, rounding=ROUND_HALF_UP))


def stamp(n):
    minutes = n - 1
    return "02.01.2024 %02d:%02d:00" % (12 + minutes // 60, minutes % 60)


def record_bytes(t, p):
    return [t & 255, p & 255, (t >> 8) | ((p >> 8) << 4)]


def write(name, text, encoding="cp1252"):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(text.encode(encoding))


def data_set(ext, meta, rows, decimals):
    lines = ["#B\tCreated:\t" + CREATED, "##\tVersion\tVelmora\t1.0", "#5\tField separation:\t0",
             "#2\tDate & Time:\t1", "#6\tDecimal point:\t.", "#7\tDate def.:\tdd/mm/yyyy\t.", "#8\tTime def.:\t:"]
    lines += meta
    lines += ["##\tRecorder\t5\tQBX Vessa\t123", "##\tChart\tM123" + ext[1:] + "\t"]
    lines.append("#D\tData:\t%d\t%s\t%s" % (len(rows), stamp(1), stamp(len(rows))))
    for n, values in enumerate(rows, 1):
        lines.append("\t".join([str(n), stamp(n)] + [fixed(v, d) for v, d in zip(values, decimals)]))
    return CRLF.join(lines) + CRLF


def main():
    os.makedirs(OUT, exist_ok=True)
    raw = [b for t, p in RECORDS for b in record_bytes(t, p)]
    write("M123.DAD", "".join("%d\r\n" % b for b in raw))

    temps = [-5 + 0.01 * t for t, _ in RECORDS]
    bars = [0.001 * p for _, p in RECORDS]
    write("M123.DAT", data_set(".DAT", [
        "##\tAxis\t0\tTemperature(°C)\tclRed\tFALSE", "##\tAxis\t1\tPressure(Bar)\tclBlue\tFALSE",
        "##\tSeries\t0\tTemp(°C)\tclRed\t0\tTemp(°C)\t3", "##\tSeries\t1\tPress(Bar)\tclBlue\t1\tPress(Bar)\t2"],
        list(zip(temps, bars)), [3, 2]))
    write("M123.DAB", data_set(".DAB", [
        "##\tAxis\t0\tTemp-bin\tclRed\tFALSE", "##\tAxis\t1\tPress-bin\tclBlue\tFALSE",
        "##\tSeries\t0\tTbin\tclRed\t0\tTemp\t0", "##\tSeries\t1\tPbin\tclBlue\t1\tPress\t0"],
        RECORDS, [0, 0]))
    write("M123.BPD", data_set(".BPD", [
        "##\tAxis\t0\tPress-bin\tclBlue\tFALSE", "##\tAxis\t1\tPress-diff\tclGreen\tFALSE",
        "##\tSeries\t0\tPcbin\tclBlue\t0\tPcbin\t0", "##\tSeries\t1\tPdiff\tclGreen\t1\tPdiff\t0"],
        [(p, 0) for _, p in RECORDS], [0, 0]))

    # Raw echo: five measurements a line, each line led by its first measurement's number and
    # the values read before it.
    dac = "------------  1  -----------------------------------" + CRLF
    for i, (t, p) in enumerate(RECORDS):
        n = i + 1
        vals = record_bytes(t, p)
        echo = "    %3d %3d %3d" % tuple(vals)
        if n == 1:
            dac += "\t%5d %7d" % (n, 3 * n) + echo
        elif (n - 1) % 5 == 0:
            dac += CRLF + "\t%5d %7d" % (n, 3 * n) + echo
        else:
            dac += echo
    write("M123.DAC", dac)

    # Out-of-range log: no value leaves its limits; the test puts its folder for @DIR@.
    rule = "\t" + "-" * 60
    oor = ["\tFilename               : @DIR@/M123.OOR", "\tTime of Conversion     : " + CREATED,
           "\tDV OOR detection method: Full Scale (1-4094)", "\tDV correction method   : No correction",
           "\tUV correction method   : No correction", "", "     \t              Measurement",
           "\tMeas.Nr. Time&Date         Type    Value  OOR   CORR.-Value", rule, rule]
    for i, title in enumerate(["Temperature OORS", "Pressure OORS"]):
        if i:
            oor.append("")
        oor += ["\t" + title] + ["\t%s:  0" % label for label in
                                 ["DV-OORS detected ", "DV-OORS corrected", "UV-OORS detected ", "UV-OORS corrected"]]
    write("M123.OOR", CRLF.join(oor) + CRLF)


if __name__ == "__main__":
    main()
