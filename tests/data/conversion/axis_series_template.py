#!/usr/bin/env python3
"""The program's own axis and series template of a model and data-file kind, worked out from the
channel mask table and the per-bit line tables, and the meta lines a new DAT or DAB data set of a
model starts with: the program's template where it has one, else the recorder-files setup text's
value (a template holding "<New>" is none).

Run with no arguments it lists, for every model with a channel mask, the models and kinds whose
data set differs from the setup text's template alone, i.e. the outputs that the program's
template decides.
"""
import re
import sys
from pathlib import Path

MASKS = {}
for models, mask in (((0, 20, 23, 42), 1), ((1, 26), 11), ((2, 3, 4, 12, 13, 37), 3), ((7, 27), 3),
                     ((5,), 7), ((8,), 7), ((9, 11), 259), ((14, 35), 579), ((15,), 195), ((16,), 707),
                     ((18,), 33), ((19, 22, 25, 33, 44), 17)):
    for m in models:
        MASKS[m] = mask
SUB_TYPE_MASKS = {2: 1, 3: 1, 4: 1, 12: 1, 13: 1, 37: 1, 5: 5}


def sensor_mask(model, sub_type_active):
    if sub_type_active and model in SUB_TYPE_MASKS:
        return SUB_TYPE_MASKS[model]
    return MASKS.get(model, 0)


# Each line: (step, is_axis, caption, colour, column, decimals-or-inverted); step "" same,
# "S" next series, "A" next axis.
DAT = {
    0: [("", 1, "Temperature(%Tu)", "clRed", "", "False"), ("", 0, "Temp(%Tu)", "clRed", "Temp(%Tu)", "%Td")],
    1: [("", 1, "%Pc(%Pu)", "clBlue", "", "%Pi"), ("", 0, "%Ps(%Pu)", "clBlue", "%Ps(%Pu)", "%Pd")],
    2: [("", 1, "Salinity(psu)", "clGreen", "", "False"),
        ("", 0, "Salinity(psu)", "clGreen", "Salinity(psu)", "%Sd"),
        ("A", 1, "Conductivity(mS/cm)", "$00FF80FF", "", "False"),
        ("", 0, "Conduct(mS/cm)", "$00FF80FF", "Conduct(mS/cm)", "%Cd"),
        ("A", 1, "Sound Velocity(m/sec)", "$00404080", "", "False"),
        ("", 0, "Sound Velocity(m/sec)", "$00404080", "Velocity(m/sec)", "%Vd")],
    3: [("", 1, "Temp.In(%Tiu)", "$004080FF", "", "False"),
        ("", 0, "Temp.In(%Tiu)", "$004080FF", "Ti(%Tiu)", "%Tid")],
    4: [("", 1, "Heart rate(bpm)", "clBlue", "", "False"), ("", 0, "Heart rate(bpm)", "clBlue", "HR(bpm)", "0"),
        ("A", 1, "QI", "clGreen", "", "False"), ("", 0, "QI", "clGreen", "QI", "0"),
        "##\tHistogram Setting\t5"],
    5: [("", 1, "Light(%LuL)", "clBlack", "", "False"), ("", 0, "Light(%LuL)", "clBlack", "Light(%LuS)", "%Ld")],
    6: [("", 1, "Angle(°)", "clGreen", "", "False"), ("", 0, "Tilt-X(°)", "clGreen", "Tilt-X(°)", "%Ad"),
        ("S", 0, "Tilt-Y(°)", "$00404080", "Tilt-Y(°)", "%Ad"), ("S", 0, "Tilt-Z(°)", "$00FF0080", "Tilt-Z(°)", "%Ad"),
        ("A", 1, "EAL", "clSkyBlue", "", "False"), ("", 0, "EAL", "clSkyBlue", "EAL", "0")],
    7: [("", 1, "Compass", "$004080FF", "", "False"), ("", 0, "Comp.Head(°)", "$004080FF", "Comp.H(°)", "0"),
        ("S", 0, "Comp.%Hu(°)", "$00FF80FF", "Comp.%Hu(°)", "0"),
        ("S", 0, "Inclination(°)", "clOlive", "Inc.(°)", "0"),
        ("A", 1, "Mag.vec(nT)", "clBlack", "", "False"), ("", 0, "Mag.vec(nT)", "clBlack", "F(nT)", "1")],
    8: [("", 1, "P&R(°)", "clGreen", "", "False"), ("", 0, "Pitch(°)", "clGreen", "Pitch(°)", "%Ad"),
        ("S", 0, "Roll(°)", "$00404080", "Roll(°)", "%Ad"), "model16:##\tHistogram setting\t1"],
    9: [("", 1, "Roll(°)", "$00404080", "", "False"), ("", 0, "Roll(°)", "$00404080", "Roll(°)", "%Ad"),
        "model16:##\tHistogram setting\t1"],
    11: [("", 1, "Compass", "$004080FF", "", "False"), ("", 0, "Comp.Head(°)", "$004080FF", "Comp.H(°)", "0")],
}
DAB = {
    0: [("", 1, "Temp-bin", "clRed", "", "False"), ("", 0, "Tbin", "clRed", "Temp", "0")],
    1: [("", 1, "Press-bin", "clBlue", "", "False"), ("", 0, "Pbin", "clBlue", "Press", "0")],
    2: [("", 1, "Conductivity", "clGreen", "", "False"), ("", 0, "Conduct", "clGreen", "Conduct", "0")],
    3: [("", 1, "Ti-bin", "$004080FF", "", "False"), ("", 0, "Tibin", "$004080FF", "Ti", "0")],
    4: [("", 1, "Heart rate", "clBlue", "", "False"), ("", 0, "Heart rate", "clBlue", "HR", "0")],
    5: [("", 1, "Light-bin", "clBlack", "", "False"), ("", 0, "Lbin", "clBlack", "Light", "0")],
    6: [("", 1, "Tilt-bin", "clGreen", "", "False"), ("", 0, "X-tilt-bin", "clGreen", "X-tilt", "0"),
        ("S", 0, "Y-tilt-bin", "$00404080", "Y-tilt", "0"), ("S", 0, "Z-tilt-bin", "$00FF0080", "Z-tilt", "0")],
    7: [("", 1, "Compass", "$004080FF", "", "False"), ("", 0, "Comp.U-bin", "$004080FF", "Comp.U", "0"),
        ("S", 0, "Comp.V-bin", "$00FF80FF", "Comp.V", "0"), ("S", 0, "Comp.W-bin", "clOlive", "Comp.W", "0")],
    8: [("", 1, "Pitch-bin", "clGreen", "", "False"), ("", 0, "Pitch-bin", "clGreen", "Pitch", "0"),
        ("S", 0, "Roll-bin", "$00404080", "Roll", "0")],
    11: [("", 1, "Compass", "$004080FF", "", "False"), ("", 0, "Comp.Head", "$004080FF", "Comp.H", "0")],
}


def build_axis_series_template(model, mask, kind):
    """BuildAxisSeriesTemplate: "" for kinds other than DAT and DAB and for mask 0."""
    if kind not in ("DAT", "DAB"):
        return ""
    table = DAT if kind == "DAT" else DAB
    text, a, s = "", 0, 0
    for bit in range(12):
        if not mask & (1 << bit) or bit not in table:
            continue
        if kind == "DAB" and bit == 8 and model in (14, 16, 35):
            continue  # no lines, counters unchanged
        for line in table[bit]:
            if isinstance(line, str):
                if line.startswith("model16:"):
                    if model == 16:
                        text += line[len("model16:"):]
                else:
                    text += line
                continue
            step, is_axis, caption, colour, column, last = line
            if step == "S":
                s += 1
            elif step == "A":
                a += 1
                s += 1
            if is_axis:
                text += "##\tAxis\t%d\t%s\t%s\t%s\\" % (a, caption, colour, last)
            else:
                text += "##\tSeries\t%d\t%s\t%s\t%d\t%s\t%s\\" % (s, caption, colour, a, column, last)
        a += 1
        s += 1
    return text


def setup_text(source=Path(__file__).resolve().parents[3] / "src/resources/recorder_files_setup.cpp"):
    """The recorder-files setup text as sections of keys (first occurrence of a section wins)."""
    body = "".join(re.findall(r'^\s*"((?:[^"\\]|\\.)*)"', Path(source).read_text(encoding="utf-8"), re.M))
    body = body.encode("utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")
    sections, current = {}, None
    for line in body.split("\n"):
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {}) if line[1:-1] not in sections else None
        elif current is not None and "=" in line:
            key, value = line.split("=", 1)
            current.setdefault(key, value)
    return sections


def template(model, section, kind, sub_type_active, sections, pu=False):
    """Step 3 and 4 of preparing a data set: the template text it starts with."""
    text = build_axis_series_template(model, sensor_mask(model, sub_type_active), kind)
    if not text or (pu and kind == "DAT"):
        text = sections.get(section, {}).get(kind, "")
    return "" if "<New>" in text else text


NAMES = ["Tarvik Zell", "Tarvik GT", "QBX Vessa", "QBX Wisk", "QBX Ulvo", "QBX CTD", "QBX GPS", "QBX logic",
         "QBX logic CTD", "QBX P&R", "QBX compass", "QBX logic P&R", "QBX Vessa-F", "QBX Tisk", "QBX tilt",
         "QBX comp-tilt", "QBX magnetic", "QBX GeoMag", "QBX bird", "QBX Wisk-HRT", "QBX WiskRF", "Tarvik CTD",
         "QBX WiskRF-HRT", "QBX TiskRF-T", "Rimel", "QBX Vessa-HRT", "Tarvik ES", "Tarvik TD", "PT Hessal",
         "Krest-Tx", "Krest-Rx", "Tarvik LC", "QBX Ulvo-HRT ACT", "QBX Ulvo-HRT", "QBX Ulvo-ACT", "Tarvik tilt",
         "QBX Vessa-ACT", "QBX Dremo", "QBX Vessa-HRT ACT", "Tarvik compass", "QBX Wisk-ACT",
         "QBX Ulvo-HRT ACT G2", "Tarvik Zell USB", "QBX Ulvo-ACT G2", "QBX UlvoAT-HRT"]


TEMP_ONLY_SECTIONS = {2: "QBX Vessa-T", 3: "QBX Wisk-T", 4: "QBX Ulvo-T", 5: "QBX CT", 12: "QBX Vessa-F-T",
                      13: "QBX Tisk-T", 20: "QBX WiskRF-T", 21: "Tarvik CT", 37: "QBX Dremo-T"}


def section_of(model, temp_only):
    """The setup section of a recorder: its variant's section while the variant is active."""
    if temp_only and TEMP_ONLY_SECTIONS.get(model):
        return TEMP_ONLY_SECTIONS[model]
    return NAMES[model]


def main():
    sections = setup_text()
    for model in sorted(MASKS):
        for sub in (False, True):
            if sub and model not in SUB_TYPE_MASKS:
                continue
            for kind in ("DAT", "DAB"):
                section = section_of(model, sub)
                keys = sections.get(section, {})
                if kind not in keys:
                    continue
                own = template(model, section, kind, sub, sections)
                setup = keys.get(kind, "")
                setup = "" if "<New>" in setup else setup
                if own != setup:
                    print("model %d%s %s [%s]:\n  setup: %r\n  own:   %r" % (model, " (sub-type)" if sub else "",
                                                                        kind, section, setup, own))


if __name__ == "__main__":
    sys.exit(main())
