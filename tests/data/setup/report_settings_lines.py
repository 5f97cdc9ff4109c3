#!/usr/bin/env python3
"""Works out the recorder and measurement-settings lines of the .NMS and .RDT reports of
the recorders in calc_reports_test.cpp, apart from the program.

For each recorder the script takes the registers the test writes into its settings image and
decodes them by the rules alone:

- slot n (1..7) of the seven interval slots starts at register 66 + 7 (n - 1) with its options
  byte s; the rest depends on the firmware V against the model's MSO threshold M and newer
  layout threshold L: oldest (V < M and V < L) hours s+1, secondary count s+2, minutes s+3,
  seconds s+4; middle (M <= V < L) 16-bit minutes s+1..s+2, secondary count s+3, seconds s+4;
  newest (V >= L) a 16-bit value s+1..s+2 in seconds when options bit 0 is set, else
  minutes, secondary count s+4; the count is s+5..s+6 in all three (16-bit, low byte first);
- the models with the alternative encoding keep interval 2 as hours 75..76, minutes 77,
  seconds 78, count 79..80, use intervals 1 and 2 and print no interval sequence;
- the start delay (only in the .RDT): below the reset threshold R, for V < M registers 62..63
  count hours and 64 minutes, else 62..63 count minutes plus one; 65 the seconds; from R on
  the start time less the initiation time (here none: four blanks and 00:00:00);
- recorders with primary/secondary selection show the secondary count and the centred mode
  text of each interval, and their column headers;
- the satellite tag writes its own settings block before the measurement settings;
- the activity models (36, 38, 40, 41, 43) add the sample count of each interval's burst byte
  (register 172, then 173..178: index in bits 0..6, save bit 7) as four digits and the save mark;
  models 38 and 41 leave the count blank for temperature and heart rate as primary (mode 3);
- the radio temperature models (20, 23) show register 69 under "RF" on the first interval only;
- the .NMS of a GPS definition adds its fixes and special intervals, that of a logic
  definition its share of time in water;
- model 44 adds its transmit offset (196), retransmission period (197) and the retransmissions
  the simulation counted last after the heart filter.

Run it to write report_settings_lines.txt beside it: one [golden file name] block per
report, whose lines must stand one after the other in that golden.
"""
from pathlib import Path

SEP_SHORT = "\t" + "-" * 46
SEP_TAG = "\t" + "-" * 54

# model: (name, channels text, bytes per measurement, MSO threshold, reset threshold,
#         newer layout threshold, alternative encoding, primary/secondary selection)
MODELS = {
    0: ("Tarvik Zell", "Temperature", 1.5, 255, 255, 255, True, False),
    3: ("QBX Wisk", "Temperature & Pressure", 3.0, 11, 17, 20, False, True),
    28: ("PT Hessal", "Temperature, Pressure & Light", 8.0, 1, 1, 1, False, False),
    31: ("Tarvik LC", "Load & Tension", 1.5, 255, 255, 255, True, False),
    10: ("QBX compass", "Temperature, Pressure, Compass (X,Y)", 6.0, 255, 255, 255, False, True),
    27: ("Tarvik TD", "Temperature & Pressure", 4.0, 1, 1, 1, False, False),
    6: ("QBX GPS", "Temperature, Pressure & GPS", 4.0, 255, 255, 255, False, False),
    35: ("Tarvik tilt", "Temperature, Pressure, 3D-Tilt", 10.0, 1, 1, 1, False, False),
    19: ("QBX Wisk-HRT", "Heart Rate & Temperature", 3.0, 1, 1, 1, False, True),
    5: ("QBX CTD", "Temperature, Pressure & Conductivity", 4.5, 255, 255, 255, False, False),
    22: ("QBX WiskRF-HRT", "Heart Rate & Temperature", 3.0, 1, 1, 1, False, True),
    23: ("QBX TiskRF-T", "Temperature", 1.5, 1, 1, 255, False, False),
    32: ("QBX Ulvo-HRT ACT", "Activity, Heart Rate & Temperature", 9.0, 1, 1, 1, False, True),
    34: ("QBX Ulvo-ACT", "Activity & Temperature", 7.5, 1, 1, 1, False, True),
    40: ("QBX Wisk-ACT", "Activity & Temperature", 20.0, 1, 1, 1, False, True),
    41: ("QBX Ulvo-HRT ACT G2", "Activity, Heart Rate & Temperature", 21.0, 1, 1, 1, False, True),
    44: ("QBX UlvoAT-HRT", "Heart Rate & Temperature", 3.0, 1, 1, 1, False, True),
    38: ("QBX Vessa-HRT ACT", "Activity, Heart Rate & Temperature", 21.0, 1, 1, 1, False, True),
    20: ("QBX WiskRF", "Temperature", 1.5, 1, 1, 255, False, False),
    36: ("QBX Vessa-ACT", "Activity & Temperature", 20.0, 1, 1, 1, False, True),
    43: ("QBX Ulvo-ACT G2", "Activity & Temperature", 20.0, 1, 1, 1, False, True),
    7: ("QBX logic", "Temperature & Pressure", 3.125, 255, 255, 255, False, False),
    8: ("QBX logic CTD", "Temperature, Pressure & Conductivity", 4.625, 255, 255, 255, False, False),
}
# The heart-rate setting of the heart-rate definitions.
HEART_SETTINGS = {"model19_g2": 5, "model22_heart_rate_rf": 5, "model32_heart_activity": 6,
                  "model41_heart_rate_activity": 6, "model44_heart_rate_acoustic": 6, "model38_fixed_layout": 4}
# The retransmissions the acoustic definition's simulation counted last (every 15 minutes in an
# hourly interval: at 15, 30 and 45 minutes).
CALC_BLOCKS = {"model44_heart_rate_acoustic": 3}
# The GPS fixes and special intervals scheduled of a GPS definition: lines of the .NMS settings.
GPS_SCHEDULES = {"model6_gps": (3, 2)}
# The share of time in water of a logic definition (100 - LTP): a line of the .NMS settings.
WATER_SHARES = {"model7_logic": 60, "model8_logic_ctd": 60}


def word(image, r):
    return image.get(r, 0) | image.get(r + 1, 0) << 8


def hms_of_minutes(m):
    return m // 60, m % 60, 0


def hms_of_seconds(s):
    return s // 3600, s // 60 % 60, s % 60


def slot(model, version, image, n):
    """(options, hours, minutes, seconds, secondary count, count) of interval slot n."""
    _, _, _, mso, _, newer, _, _ = MODELS[model]
    s = 66 + 7 * (n - 1)
    options = image.get(s, 0)
    if version < mso and version < newer:
        h, m, sec = image.get(s + 1, 0), image.get(s + 3, 0), image.get(s + 4, 0)
        secondary = image.get(s + 2, 0)
    elif version < newer:
        h, m, _ = hms_of_minutes(word(image, s + 1))
        sec = image.get(s + 4, 0)
        secondary = image.get(s + 3, 0)
    else:
        value = word(image, s + 1)
        h, m, sec = hms_of_seconds(value) if options & 1 else hms_of_minutes(value)
        secondary = image.get(s + 4, 0)
    return options, h, m, sec, secondary, word(image, s + 5)


def centred(text, width=22):
    while len(text) < width:
        text += " "
        if len(text) < width:
            text = " " + text
    return text


def mode_text(model, options, x=0):
    """The primary mode of an interval's options byte; x is the slot's mode byte (slot byte 3)."""
    if not options & 0x08:
        if model in (25, 33, 32) and options & 0x04:
            text = "Continuous ECG"
        else:
            text = {9: "TD-PR normal", 11: "TD-PR normal", 10: "TD-Compass normal", 14: "TD-Tilt normal",
                    15: "TD-CompTilt normal", 16: "TD-Magnetic normal", 17: "TD-GeoMag normal", 18: "TL normal",
                    20: "T-RF normal", 23: "T-RF normal", 19: "Normal (T + HR)", 22: "Normal (T + HR)",
                    25: "Normal (T + HR)", 33: "Normal (T + HR)", 44: "Normal (T + HR)",
                    32: "Normal (T + HR + ACT)", 34: "Normal (T + ACT)", 36: "Normal (T + ACT)",
                    40: "Normal (T + ACT)", 43: "Normal (T + ACT)", 38: "T+HR+ACT", 41: "T+HR+ACT"}.get(model, "TD normal")
        return centred(text)
    if model == 32:
        return centred({33: "T as primary", 37: "T-ACT as primary", 52: "ACT as primary"}.get(x, "Invalid"))
    if model == 34:
        return centred({1: "T as primary", 4: "ACT as primary"}.get(x & 7, "Invalid"))
    if model in (38, 41):
        return centred({1: "T-only", 3: "T + HR  ", 5: "T + ACT "}.get(x & 7, "Invalid"))
    if model in (36, 40, 43):
        return centred("T as primary")
    if options & 0x10:
        return centred({9: "PR as primary", 11: "PR as primary", 10: "Compass as primary", 14: "Tilt as primary",
                        15: "CompTilt as primary", 16: "Magnetic as primary", 17: "GeoMag as primary",
                        18: "L as primary", 19: "T as primary", 22: "T as primary", 25: "T as primary",
                        33: "T as primary", 44: "T as primary"}.get(model, "P as primary"))
    return centred("T as primary" if model in (2, 3, 4, 12, 13, 18, 19, 20, 22, 23, 25, 33, 37, 44)
                   else "TD as primary")


# The activity models: their burst list (outside production mode) and the burst bytes of the
# intervals (register 172 for interval 1, 173.. for intervals 2..7).
ACC_MODELS = {36, 38, 40, 41, 43}
ACC_BURSTS = [2, 4, 6, 12, 30, 60, 120, 240, 30, 60]


def acc_text(model, image, n, options, x):
    """The sample count and the save mark of interval n's activity bursts."""
    byte = image.get(172 if n == 1 else 173 + n - 2, 0)
    p = byte & 0x7F
    if p >= len(ACC_BURSTS):
        p = 0
    count = ACC_BURSTS[p] * (1 if p < 8 else 10 if p < 15 else 100)
    a = f"{count:04d}"
    if model in (38, 41) and options & 0x08 and x & 7 == 3:
        a = "    "
    return "  " + a + ("      x  " if byte & 0x80 else "         ")


# The burst counts of the Tarvik models with bursts and the options bits that choose them.
BURST_PATTERNS = {27: ([0, 5, 10, 20], [0, 16, 32, 48]), 42: ([0, 5, 10, 20], [0, 16, 32, 48]),
                  35: ([0, 5, 10, 20, 50, 100], [0, 16, 32, 48, 64, 80]),
                  39: ([0, 5, 10, 20, 50, 100], [0, 16, 32, 48, 64, 80])}


def burst_text(model, options):
    """The burst size of an interval's options byte: the last burst whose bits are all set."""
    counts, patterns = BURST_PATTERNS[model]
    index = max(i for i, bits in enumerate(patterns) if options & bits == bits)
    size = counts[index]
    return f"{size:8d}x " if size > 0 else " " * 10


def gps_options_text(options):
    """GPS as primary, the special interval, and what a good fix changes."""
    return (("On        " if options & 0x08 else "Off       ") +
            ("No       " if not options & 0x10 else "Once     " if options & 0x80 else "Yes      ") +
            ("Swap P & S     " if options & 0x40 else "Stop GPS meas. " if options & 0x20 else "Continue as is"))


def period(h, m, s, count):
    return f"{h:02d}:{m:02d}:{s:02d}  x  {count:5d}"


# The heart-rate models: the options bits and headers of their feature columns (saving the ECG,
# from its firmware the long ECG buffer), the register of their sampling word.
HEART_MODELS = {19, 22, 25, 32, 33, 38, 41, 44}
BIG_BUFFER_FROM = {19: 30, 22: 30, 25: 31, 32: 31, 33: 31, 38: 1, 41: 1, 44: 1}
HEART_TARGETS = [80, 100, 125, 150, 200, 300, 400, 500, 600, 700, 800, 800]
HEART_FILTER_NAMES = [
    " 80Hz  Fish [7.5s]", "100Hz  Fish [6s]", "125Hz  Fish [5s]", "150Hz  Large animals [4s]",
    "200Hz  Large animals [3s]", "300Hz  Large Animals [2s]", "400Hz  Ferrets/Rabbits > 1kg [1.5s]",
    "500Hz  Ferrets/Rabbits < 1kg [1.2s]", "600Hz  Rodents > 500g [1s]", "700Hz  Rodents > 300g [0.85s]",
    "800Hz  Rodents < 300g [0.75s]", "----  Default Import Filter [----]",
    " 80Hz  Fish [7.5s / 18.8s]", "100Hz  Fish [6s / 15s]", "125Hz  Fish [5s / 12s]",
    "150Hz  Large animals [4s / 10s]", "200Hz  Large animals [3s / 7.5s]", "300Hz  Large Animals [2s / 5.0s]",
    "400Hz  Ferrets/Rabbits > 1kg [1.5s / 3.8s]", "500Hz  Ferrets/Rabbits < 1kg [1.2s / 3.0s]",
    "600Hz  Rodents > 500g [1s / 2.5s]", "700Hz  Rodents > 300g [0.85s / 2.1s]",
    "800Hz  Rodents < 300g [0.75s / 1.9s]", "----  Default Import Filter [----]"]


def features(model, version):
    """(header, options bits) of the feature columns the recorder has, outside production mode."""
    out = []
    if model in HEART_MODELS:
        out.append((" Save-ECG ", 0x10))
    if model == 14 and version > 4:
        out.append((" NoAccFilter", 0x20))
    if model in (20, 22):
        out.append((" Blink on TX", 0x80))
    if model == 22:
        out.append((" RF", 0x20))
    if version >= BIG_BUFFER_FROM.get(model, 255):
        out.append((" Long-ECG", 0x40))
    return out


def feature_values(model, version, options):
    text = ""
    for header, bits in features(model, version):
        mark = [" "] * len(header)
        if options & bits == bits:
            mark[len(header) // 2] = "x"
        text += "".join(mark)
    return text


def heart_lines(model, version, image, setting):
    """The heart filter of the definition's setting (no correction filter chosen)."""
    name = HEART_FILTER_NAMES[setting - 1 + (12 if version >= BIG_BUFFER_FROM.get(model, 255) else 0)]
    actual = word(image, 141 if model in (32, 38, 41, 44) else 201)
    return ["\tHeart filter def.: " + name, f"\tHeart filter target frequency: {HEART_TARGETS[setting - 1]}",
            f"\tHeart filter actual frequency: {actual}", ""]


def prim_sec_header(model, version):
    """The first header line of the recorders with primary/secondary selection."""
    if model == 18:
        return "  Secondary     TL-P/S           "
    if model in (19, 22, 25, 32, 33, 44):
        return "  Secondary     TH-P/S           "
    if (model == 4 and version >= 14) or (model == 12 and version >= 15) or (model == 14 and version > 4):
        return "  Secondary     TD-P/S         Burst"
    if model in (38, 41):
        return "  Secondary     THA-P/S          Acc-Nr Save-Acc "
    if model == 34:
        return "  Secondary     TAct-P/S         "
    if model in (36, 40, 43):
        return "  Secondary     TAct-P/S          Acc-Nr Save-Acc"
    return "  Secondary     TD-P/S           "


def slot_mode_byte(image, n):
    """Slot byte 3 of interval slot n: the mode byte of the primary selection (register 69 for slot 1)."""
    return image.get(66 + 7 * (n - 1) + 3, 0)


def start_delay_text(seconds):
    """The time from the start from the PC to the measurement start: whole days in three
    characters and a colon (four blanks without), then hh:mm:ss; 0 when negative."""
    seconds = max(seconds, 0)
    days, rest = divmod(seconds, 86400)
    return (f"{days:3d}:" if days else "    ") + f"{rest // 3600:02d}:{rest // 60 % 60:02d}:{rest % 60:02d}"


def settings_block(model, version, image, sequence, start, kind, heart_setting=None, calc_blocks=0, delay=0,
                   sub_type=0):
    _, _, _, mso, rst, _, alt, prim_sec = MODELS[model]
    # The models whose primary/secondary selection goes with their sub-type.
    if sub_type and model in (2, 3, 4, 12, 13, 37):
        prim_sec = False
    h1 = h2 = u = ""
    if model == 6:
        h1 = "  Secondary       GPS     --------- After GOOD -------"
        h2, u = "  x primary     Primary   Do SI   Change interval def.", "-" * 55
    elif prim_sec:
        h1 = prim_sec_header(model, version)
        h2, u = "  x primary     Selection ", "-" * 33
    elif model in (20, 23):
        h1, h2, u = "     RF   ", " x primary", "-" * 18
    elif model in BURST_PATTERNS:
        h1, u = "     Burst", "-" * 10
    h2 = h2.ljust(len(h1))
    h1 = h1.ljust(len(h2))
    for header, _ in features(model, version):
        h1 += header
        h2 = h2.ljust(len(h1))
    u = u.ljust(len(h1), "-")
    lines = ["", "\tMeasurement start time     : " + start, SEP_SHORT, "",
             "\tMeasurement settings:  [dd:hh:mm:ss] x number" + h1,
             "\t" + " " * 45 + h2, "\t" + "-" * 45 + u]
    if kind == "RDT":
        if version < rst:
            d, hh = (word(image, 62) // 24, word(image, 62) % 24) if version < mso else (0, 0)
            mm = image.get(64, 0)
            if version >= mso:
                total = max(word(image, 62) - 1, 0)
                d, hh, mm = total // 1440, total % 1440 // 60, total % 60
            lines.append(f"\tStart delay          :  {d:02d}:{hh:02d}:{mm:02d}:{image.get(65, 0):02d}")
        else:
            lines.append("\tStart delay          : " + start_delay_text(delay))

    def value_text(n, options, secondary):
        x = slot_mode_byte(image, n)
        if model == 6:
            text = f"    {secondary:3d}           " + gps_options_text(options)
        elif prim_sec:
            text = f"    {secondary:3d}    " + mode_text(model, options, x)
        elif model in (20, 23) and n == 1:
            # Only the first interval shows the radio's secondary ratio (register 69).
            text = f"   {image.get(69, 0):3d}       "
        else:
            text = ""
        if model in BURST_PATTERNS:
            text += burst_text(model, options)
        if model in ACC_MODELS:
            text += acc_text(model, image, n, options, x)
        return text + feature_values(model, version, options)

    used = {1, 2} if alt else set(sequence)
    options, h, m, s, secondary, count = slot(model, version, image, 1)
    if 1 in used:
        lines.append("\t1. interval period   :     " + period(h, m, s, count) + value_text(1, options, secondary))
    if alt:
        if 2 in used:
            lines.append("\t2. interval period   :     " +
                         period(word(image, 75), image.get(77, 0), image.get(78, 0), word(image, 79)))
    else:
        for n in range(2, 8):
            options, h, m, s, secondary, count = slot(model, version, image, n)
            if n in used:
                lines.append(f"\t{n}. interval period   :     " + period(h, m, s, count) +
                             value_text(n, options, secondary))
        if model == 6:
            # No width is given for the special interval's count: it is written plainly.
            h, m, sec = word(image, 166), image.get(168, 0), image.get(169, 0)
            lines.append(f"\tSpecial Interval (SI)  :    {h:02d}:{m:02d}:{sec:02d}  x  {word(image, 170)}")
        lines += ["", "\tMeasurement interval sequence: " + "-".join(str(step) for step in sequence)]
    if model in HEART_MODELS:
        lines += [""] + heart_lines(model, version, image, heart_setting)
    if model == 44:
        # The new definition's transmit offset and retransmission period (registers 196 and 197)
        # and the retransmissions its simulation counted last.
        lines += [f"\tTransmit offset (sec)       : {image.get(196, 0)}",
                  f"\tReTransmit interval (min)   : {image.get(197, 0)}",
                  f"\tReTransmit each measurement : {calc_blocks}"]
    lines.append("")
    return lines


def tag_block(tag):
    def line(label, value):
        return ("\t" + label).ljust(28) + ": " + value
    return ["", SEP_TAG,
            line("Recorder run mode", ["Normal", "Calibration", "Simulation"][tag["run mode"]]),
            line("Transmit mode", "Tx when surfaced (Shark mode)" if tag["surfaced"]
                 else "Tx only when released (Tuna mode)"),
            line("Bulk trans. / meas.", f"{tag['bulk'][1]} / {tag['bulk'][0]}"),
            line("Stat trans. / meas.", f"{tag['stat'][1]} / {tag['stat'][0]}"),
            line("Light trans. / meas.", f"{tag['light'][1]} / {tag['light'][0]}"),
            "", line("Start time initiation", "Measurement time is initiated with a saltwater check"
                     if tag["saltwater"] else "Predefined by user"),
            line("Release time", tag["release"])]


def nms_recorder_lines(model, version, name, memory):
    title, measures, per, mso, rst, _, _, _ = MODELS[model]
    text = str(version) + ("/MSO" if version >= mso else "") + ("/RST" if version >= rst else "")
    return ["\tRecorder type              : " + title,
            "\tRecorder version           : " + text,
            "\tRecorder number            : " + name,
            "\tRecorder measures          : " + measures,
            f"\tRecorder memory(Meas./Byte): {round(memory / per)} / {memory}"]


# The recorder lines of the further models: display name, channels text, bytes per measurement
# and the firmware from which the MSO and the RST layouts apply (255: never).
RECORDER_MODELS = {
    0: ("Tarvik Zell", "Temperature", 1.5, 255, 255),
    2: ("QBX Vessa", "Temperature & Pressure", 3.0, 255, 255),
    3: ("QBX Wisk", "Temperature & Pressure", 3.0, 11, 17),
    4: ("QBX Ulvo", "Temperature & Pressure", 3.0, 255, 255),
    13: ("QBX Tisk", "Temperature & Pressure", 3.0, 3, 255),
    37: ("QBX Dremo", "Temperature & Pressure", 4.0, 1, 1),
    5: ("QBX CTD", "Temperature, Pressure & Conductivity", 4.5, 255, 255),
    6: ("QBX GPS", "Temperature, Pressure & GPS", 4.0, 255, 255),
    7: ("QBX logic", "Temperature & Pressure", 3.125, 255, 255),
    8: ("QBX logic CTD", "Temperature, Pressure & Conductivity", 4.625, 255, 255),
    10: ("QBX compass", "Temperature, Pressure, Compass (X,Y)", 6.0, 255, 255),
    14: ("QBX tilt", "Temperature, Pressure, 3D-Tilt", 9.0, 255, 255),
    16: ("QBX magnetic", "Temperature, Pressure, Magnetic&3DTilt", 15.0, 255, 255),
    19: ("QBX Wisk-HRT", "Heart Rate & Temperature", 3.0, 1, 1),
    21: ("Tarvik CTD", "Temperature, Pressure & Conductivity", 8.0, 1, 1),
    22: ("QBX WiskRF-HRT", "Heart Rate & Temperature", 3.0, 1, 1),
    23: ("QBX TiskRF-T", "Temperature", 1.5, 1, 1),
    25: ("QBX Vessa-HRT", "Heart Rate & Temperature", 3.0, 1, 1),
    27: ("Tarvik TD", "Temperature & Pressure", 4.0, 1, 1),
    28: ("PT Hessal", "Temperature, Pressure & Light", 8.0, 1, 1),
    29: ("Krest-Tx", "Temperature & Pressure", 4.0, 1, 1),
    31: ("Tarvik LC", "Load & Tension", 1.5, 255, 255),
    32: ("QBX Ulvo-HRT ACT", "Activity, Heart Rate & Temperature", 9.0, 1, 1),
    33: ("QBX Ulvo-HRT", "Heart Rate & Temperature", 3.0, 1, 1),
    34: ("QBX Ulvo-ACT", "Activity & Temperature", 7.5, 1, 1),
    35: ("Tarvik tilt", "Temperature, Pressure, 3D-Tilt", 10.0, 1, 1),
    39: ("Tarvik compass", "Temp., Press., 3D-Tilt, Compass", 30.0, 1, 1),
    40: ("QBX Wisk-ACT", "Activity & Temperature", 20.0, 1, 1),
    41: ("QBX Ulvo-HRT ACT G2", "Activity, Heart Rate & Temperature", 21.0, 1, 1),
    38: ("QBX Vessa-HRT ACT", "Activity, Heart Rate & Temperature", 21.0, 1, 1),
    42: ("Tarvik Zell USB", "Temperature", 2.0, 1, 1),
    44: ("QBX UlvoAT-HRT", "Heart Rate & Temperature", 3.0, 1, 1),
    20: ("QBX WiskRF", "Temperature", 1.5, 1, 1),
    36: ("QBX Vessa-ACT", "Activity & Temperature", 20.0, 1, 1),
    43: ("QBX Ulvo-ACT G2", "Activity & Temperature", 20.0, 1, 1),
}
SUB_TYPE_SUFFIXES = ["", "-T", "-P", "QBX CT", "Tarvik CT"]


def recorder_identity(model, flags=(), sensor_mode=0):
    """The name with its suffix, the measures text and the bytes per measurement of a recorder;
    sensor_mode is that of an active sub-type, 0 when none is."""
    title, measures, per, _, _ = RECORDER_MODELS[model]
    if model == 0 and "type0Fw22" in flags:
        per = 2.0
    if sensor_mode:
        entry = SUB_TYPE_SUFFIXES[sensor_mode]
        alone = (model, sensor_mode) in ((5, 3), (21, 4))
        title = entry if alone else title + entry
        measures = ("Temperature and Conductivity" if sensor_mode == 3 else
                    "Pressure only" if sensor_mode == 2 else "Temperature only")
        per = 3.0 if sensor_mode == 3 else 2.0 if model == 37 or "type3Fw30Mode1" in flags else 1.5
    suffix = ("16" if model == 3 and "type3Fw30Mode1" in flags else
              " (G2)" if model == 19 and "type19Fw30" in flags else
              " recharge" if model in (27, 35, 39, 42) and "rechargeable" in flags else "")
    return title + suffix, measures, per


def recorder_lines(model, version, name, memory, flags=(), sensor_mode=0):
    """The recorder lines of the .NMS; sensor_mode is that of an active sub-type, 0 when none is."""
    title, measures, per = recorder_identity(model, flags, sensor_mode)
    _, _, _, mso, rst = RECORDER_MODELS[model]
    text = (str(version) + ("/MSO" if version >= mso else "") + ("/RST" if version >= rst else "") +
            (" /HighRes" if model == 0 and "type0Fw22" in flags else ""))
    return ["\tRecorder type              : " + title,
            "\tRecorder version           : " + text,
            "\tRecorder number            : " + name,
            "\tRecorder measures          : " + measures,
            f"\tRecorder memory(Meas./Byte): {round(memory / per)} / {memory}"]


# golden, model, firmware, recorder, memory bytes, firmware variants, sub-type sensor mode
RECORDER_CASES = [
    ("model22_heart_rate_rf", 22, 15, "H0222", 40000, (), 0),
    ("model44_heart_rate_acoustic", 44, 20, "A0444", 20000, (), 0),
    ("model33_continuous_heart_rate", 33, 20, "V0333", 200000, (), 0),
    ("model41_heart_rate_activity", 41, 20, "W0441", 100000, (), 0),
    ("model23_radio_temperature", 23, 10, "R0233", 400, (), 0),
    ("model40_activity", 40, 5, "K0400", 60000, (), 0),
    ("model7_logic", 7, 5, "L0007", 1000, (), 0),
    ("model8_logic_ctd", 8, 7, "K0008", 1000, (), 0),
    ("model5_conductivity", 5, 20, "Q0005", 60, (), 3),
    ("model21_tarvik_ctd", 21, 5, "D0021", 100, (), 4),
    ("model42_bursts", 42, 1, "F0042", 200, (), 0),
    ("model35_new_tilt", 35, 23, "G0035", 5000, (), 0),
    ("model35_old_charged", 35, 20, "G0036", 3000, ("rechargeable",), 0),
    ("model39_compass", 39, 5, "H0039", 600, (), 0),
    ("model14_tilt_burst", 14, 5, "K0014", 300, (), 0),
    ("model16_old_magnetic", 16, 3, "K0016", 200, (), 0),
    ("model29_transmitter", 29, 5, "M0029", 60, (), 0),
    ("model32_heart_activity", 32, 31, "N0032", 6000, (), 0),
    ("model34_activity", 34, 31, "P0034", 150, (), 0),
    ("model19_g2", 19, 30, "S0019", 20000, ("type19Fw30",), 0),
    ("model25_heart_rate", 25, 1, "V0025", 10000, (), 0),
    ("model0_high_resolution", 0, 22, "T0022", 20, ("type0Fw22",), 0),
    ("model3_sixteen_bit", 3, 30, "U0030", 40, ("type3Fw30Mode1",), 1),
    ("model4_burst", 4, 14, "C0004", 200, (), 0),
    ("model13_tisk", 13, 10, "N0013", 60, (), 0),
    ("model2_pasteurisation", 2, 21, "M0002", 60, (), 0),
    ("model37_warm_water", 37, 5, "D0037", 60, (), 0),
    ("model3_temperature_only", 3, 20, "U0020", 30, (), 1),
    ("model3_pressure_only", 3, 20, "U0021", 30, (), 2),
    ("model32_continuous_blink", 32, 20, "N0020", 12000, (), 0),
    ("model38_fixed_layout", 38, 5, "M0038", 3000, (), 0),
    ("model40_long_bursts", 40, 5, "K0401", 720000, (), 0),
    ("model6_more_special_intervals", 6, 15, "J0007", 300, (), 0),
    ("model20_radio_blink", 20, 5, "R0020", 600, (), 0),
    ("model36_activity", 36, 5, "M0036", 20000, (), 0),
    ("model43_activity", 43, 11, "C0043", 9000, (), 0),
]

START = "2024-01-01 12:00:00"
# Definitions whose measurement starts after the start from the PC (at START): the measurement
# start and the seconds between the two.
DELAYED_STARTS = {"model27_delayed_start": ("2024-01-02 14:03:04", 86400 + 2 * 3600 + 3 * 60 + 4)}
ALTERNATE = [1, 2] * 7
# The alternating sequence in registers 115..128.
ALTERNATE_STEPS = {114 + n: 1 if n % 2 else 2 for n in range(1, 15)}
TAG = {"run mode": 1, "surfaced": True, "bulk": (72, 3), "stat": (6, 2), "light": (2, 1),
       "saltwater": True, "release": "2024-03-01 06:30:00"}

# name, model, firmware, recorder, memory bytes, registers written, sequence, tag settings
CASES = [
    ("model0_single_interval", 0, 10, "T0123", 12, {69: 1, 71: 1, 77: 1, 79: 1},
     [1, 2] * 7, None),
    ("model3_multiple_intervals", 3, 15, "U0456", 12,
     {67: 1, 71: 1, 73: 0x18, 74: 1, 76: 2, 78: 2}, ALTERNATE, None),
    ("model28_satellite_tag", 28, 1, "Z0789", 24, {67: 1, 71: 1}, [1] * 14, TAG),
    ("model3_battery_runs_out", 3, 15, "U0456", 12000,
     {67: 0xA0, 68: 0x05, 71: 1, 73: 0x18, 74: 0xA0, 75: 0x05, 76: 2, 78: 2}, ALTERNATE, None),
    ("model28_tag_pops_up", 28, 1, "Z0789", 24000, {67: 1, 71: 1}, [1] * 14, TAG),
    # Oldest layout of the two-interval models: interval 2 of count 3.
    ("model31_load_cell", 31, 1, "C0031", 30, {69: 1, 71: 1, 77: 1, 79: 3}, ALTERNATE, None),
    # Oldest layout: interval 2 compass as primary (options bits 3 and 4) with a secondary
    # measurement every second, count 2.
    ("model10_compass", 10, 5, "K0010", 100,
     {69: 1, 71: 1, 73: 0x18, 75: 2, 76: 1, 78: 2, **{114 + n: 1 if n % 2 else 2 for n in range(1, 15)}},
     ALTERNATE, None),
    # Newest layout (16-bit minutes in slot bytes 1..2, count in 5..6): interval 1 a burst of 10
    # (options 0x20) twice, interval 2 a burst of 20 (0x30) once, interval 3 three single ones.
    ("model27_bursts", 27, 15, "E0027", 700,
     {66: 0x20, 67: 1, 71: 2, 73: 0x30, 74: 1, 78: 1, 81: 1, 85: 3, 115: 1, 116: 2, 117: 3},
     [1, 2, 3] + [0] * 11, None),
    # Oldest layout (hours, secondary count, minutes, seconds, count): interval 1 normal with a fix
    # at every second measurement; interval 2 GPS as primary with the special interval, stopping the
    # GPS after a good fix (options 0x38), every measurement; the special interval of 30 s, 5 times.
    ("model6_gps", 6, 15, "J0006", 400,
     {68: 2, 69: 1, 71: 2, 73: 0x38, 75: 1, 76: 1, 78: 1, 169: 30, 170: 5,
      **{114 + n: 1 if n % 2 else 2 for n in range(1, 15)}}, ALTERNATE, None),
    # Newest layout, the older tilt firmware: bursts of 20 and 100 (options 0x30 and 0x50, with the
    # tilt-only bit 0x04); recharged three times, last on 15 June 2024.
    ("model35_old_charged", 35, 20, "G0036", 3000,
     {33: 3, 35: 15, 36: 6, 37: 24, 66: 0x34, 67: 1, 71: 1, 73: 0x54, 74: 1, 78: 1,
      **{114 + n: 1 if n % 2 else 2 for n in range(1, 15)}}, ALTERNATE, None),
    # Newest layout, hourly: interval 1 normal with its ECG saved in the long buffer (options 0x50),
    # interval 2 temperature as primary (0x08) with a heart rate every second, count 4; steps 1 and 2;
    # the sampling word of setting 5 (201 Hz) in registers 201..202.
    ("model19_g2", 19, 30, "S0019", 20000,
     {66: 0x50, 67: 60, 71: 1, 73: 0x08, 74: 60, 77: 2, 78: 4, 115: 1, 116: 2, 201: 201},
     [1, 2] + [0] * 12, None),
    # The definition of model 27 above, measuring from a day, two hours, three minutes and four
    # seconds after the start from the PC.
    ("model27_delayed_start", 27, 15, "E0027", 700,
     {66: 0x20, 67: 1, 71: 2, 73: 0x30, 74: 1, 78: 1, 81: 1, 85: 3, 115: 1, 116: 2, 117: 3},
     [1, 2, 3] + [0] * 11, None),
    # Model 5 as its temperature-and-conductivity variant, oldest layout: one-minute intervals,
    # interval 2 of count 2.
    ("model5_conductivity", 5, 20, "Q0005", 60, {69: 1, 71: 1, 76: 1, 78: 2, **ALTERNATE_STEPS}, ALTERNATE, None),
    # Model 3 in its 16-bit mode (the temperature variant from firmware 30), newest layout:
    # one-minute intervals, interval 2 of count 3.
    ("model3_sixteen_bit", 3, 30, "U0030", 40, {67: 1, 71: 1, 74: 1, 78: 3, **ALTERNATE_STEPS}, ALTERNATE, None),
    # Newest layout, hourly: interval 1 a heart rate with its ECG saved (options 0x10), interval 2
    # temperature as primary (0x08) with a heart rate every second, count 4; the sampling word of
    # setting 5 at this firmware (201 Hz) in registers 201..202.
    ("model22_heart_rate_rf", 22, 15, "H0222", 40000,
     {66: 0x10, 67: 60, 71: 1, 73: 0x08, 74: 60, 77: 2, 78: 4, 201: 201, **ALTERNATE_STEPS}, ALTERNATE, None),
    # Middle layout (16-bit minutes in slot bytes 1..2, secondary count in 3), every ten minutes:
    # interval 1 count 2 with a radio ratio of 1 (register 69), interval 2 temperature as primary
    # with every third sent, count 6.
    ("model23_radio_temperature", 23, 10, "R0233", 400,
     {67: 10, 69: 1, 71: 2, 73: 0x08, 74: 10, 76: 3, 78: 6, **ALTERNATE_STEPS}, ALTERNATE, None),
    # Newest layout: interval 1 normal with its ECG saved, interval 2 activity as primary (mode
    # byte 52) with its ECG saved and a heart rate every second, count 4; 298 Hz in 141..142.
    ("model32_heart_activity", 32, 31, "N0032", 6000,
     {66: 0x10, 67: 1, 71: 1, 73: 0x18, 74: 1, 76: 52, 77: 2, 78: 4, 141: 0x2A, 142: 0x01, **ALTERNATE_STEPS},
     ALTERNATE, None),
    # Newest layout, steps 1, 2, 3 repeated: interval 2 temperature as primary (mode 1) with the
    # blink (no column outside production mode), an activity value every third, count 3;
    # interval 3 activity as primary (mode 4), a temperature every second, count 2.
    ("model34_activity", 34, 31, "P0034", 150,
     {67: 1, 71: 1, 73: 0x88, 74: 1, 76: 1, 77: 3, 78: 3, 80: 0x08, 81: 1, 83: 4, 84: 2, 85: 2,
      **{114 + n: [1, 2, 3][(n - 1) % 3] for n in range(1, 15)}}, [1, 2, 3] * 4 + [1, 2], None),
    # Every ten minutes: interval 1 normal with 300 activity samples saved (burst byte 172: index 8
    # and the save bit), interval 2 temperature as primary with 60 samples not saved (173: index 5)
    # at every second, count 4.
    ("model40_activity", 40, 5, "K0400", 60000,
     {67: 10, 71: 1, 172: 0x88, 73: 0x08, 74: 10, 77: 2, 78: 4, 173: 5, **ALTERNATE_STEPS}, ALTERNATE, None),
    # Hourly, steps 1..3: interval 1 normal with its ECG saved in the long buffer (0x50) and 600
    # samples saved (172: index 9 and the save bit); interval 2 temperature and activity (mode 5)
    # with 12 samples saved (173); interval 3 temperature and heart rate (mode 3) with its ECG
    # saved, whose sample count is left blank; 301 Hz in 141..142.
    ("model41_heart_rate_activity", 41, 20, "W0441", 100000,
     {66: 0x50, 67: 60, 71: 1, 172: 0x89, 73: 0x08, 74: 60, 76: 5, 78: 1, 173: 0x83, 80: 0x18, 81: 60, 83: 3,
      85: 1, 141: 0x2D, 142: 0x01, 115: 1, 116: 2, 117: 3}, [1, 2, 3] + [0] * 11, None),
    # Newest layout, fourteen steps alternating: interval 1 normal with its ECG saved (0x10) and a
    # burst byte past the burst list (12: its first entry, 2 samples); interval 2 temperature and
    # heart rate (mode 3, the count left blank) with the save bit, count 2; 150 Hz in 141..142.
    ("model38_fixed_layout", 38, 5, "M0038", 3000,
     {66: 0x10, 67: 1, 71: 1, 172: 12, 73: 0x08, 74: 1, 76: 3, 78: 2, 173: 0x85, 141: 150, **ALTERNATE_STEPS},
     ALTERNATE, None),
    # Hourly, steps 1 and 2: interval 1 a heart rate with its ECG saved in the long buffer, interval
    # 2 temperature as primary with a heart rate every second, count 4; 298 Hz in 141..142; sent
    # 5 s after each measurement and again every 15 minutes (registers 196 and 197).
    ("model44_heart_rate_acoustic", 44, 20, "A0444", 20000,
     {66: 0x50, 67: 60, 71: 1, 73: 0x08, 74: 60, 77: 2, 78: 4, 141: 0x2A, 142: 0x01, 196: 5, 197: 15,
      115: 1, 116: 2}, [1, 2] + [0] * 12, None),
    # Middle layout, every ten minutes: interval 1 count 2 with a radio ratio of 1 (register 69),
    # interval 2 temperature as primary with every third sent and the lamp blinking on it
    # (options 0x88), count 6.
    ("model20_radio_blink", 20, 5, "R0020", 600,
     {67: 10, 69: 1, 71: 2, 73: 0x88, 74: 10, 76: 3, 78: 6, **ALTERNATE_STEPS}, ALTERNATE, None),
    # Newest layout, every ten minutes, steps 1 and 2: interval 1 normal with 120 samples saved
    # (burst byte 172: index 6 and the save bit), interval 2 temperature as primary with 12
    # samples not saved (173: index 3) at every third, count 3.
    ("model36_activity", 36, 5, "M0036", 20000,
     {67: 10, 71: 1, 172: 0x86, 73: 0x08, 74: 10, 77: 3, 78: 3, 173: 3, 115: 1, 116: 2}, [1, 2] + [0] * 12, None),
    # Newest layout, every ten minutes, fourteen steps alternating: interval 1 normal with 30
    # samples not saved (172: index 4), interval 2 temperature as primary with 60 samples saved
    # (173: index 5 and the save bit) at every second, count 4.
    ("model43_activity", 43, 11, "C0043", 9000,
     {67: 10, 71: 1, 172: 4, 73: 0x08, 74: 10, 77: 2, 78: 4, 173: 0x85, **ALTERNATE_STEPS}, ALTERNATE, None),
    # Oldest layout, a measurement a minute in intervals of ten, interval 1 in every step; the
    # working pressure limit 300 in registers 59 (high, where the encoder also leaves its 1) and
    # 60, the factory limit 400 in registers 324..325.
    ("model7_logic", 7, 5, "L0007", 1000,
     {59: 0x01, 60: 0x2C, 69: 1, 71: 10, 324: 0x01, 325: 0x90, **{114 + n: 1 for n in range(1, 15)}}, [1] * 14, None),
    # The same definition on the logic recorder measuring conductivity too, whose image is longer:
    # the working limit 300 in registers 59..60, the factory limit 420 in registers 654..655 and
    # the salinity switch on (bit 7 of the settings flag byte, register 55).
    ("model8_logic_ctd", 8, 7, "K0008", 1000,
     {55: 0x80, 59: 0x01, 60: 0x2C, 69: 1, 71: 10, 654: 0x01, 655: 0xA4, **{114 + n: 1 for n in range(1, 15)}},
     [1] * 14, None),
]


def main() -> None:
    blocks = []
    # Recorders whose recorder lines have a block of their own (firmware variants, sub-types).
    own = {case[0] for case in RECORDER_CASES}
    sub_types = {case[0]: case[6] for case in RECORDER_CASES}
    for name, model, version, recorder, memory, image, sequence, tag in CASES:
        sub_type = sub_types.get(name, 0)
        tag_lines = tag_block(tag) if tag else []
        head = [] if name in own else nms_recorder_lines(model, version, recorder, memory)
        heart = HEART_SETTINGS.get(name)
        nms = (head + tag_lines + settings_block(model, version, image, sequence, DELAYED_STARTS.get(name, (START,))[0],
                                                 "NMS", heart, CALC_BLOCKS.get(name, 0), sub_type=sub_type))
        if name in GPS_SCHEDULES:
            fixes, special = GPS_SCHEDULES[name]
            nms += [f"\tGPS mesurements scheduled  : {fixes}", f"\tSI Scheduled               : {special}"]
        if name in WATER_SHARES:
            nms.append(f"\tScheduled time (%) in water: {WATER_SHARES[name]}")
        start, delay = DELAYED_STARTS.get(name, (START, 0))
        rdt = settings_block(model, version, image, sequence, start, "RDT", heart, CALC_BLOCKS.get(name, 0), delay,
                             sub_type)
        blocks.append(f"[nms_{name}.NMS]\n" + "".join(line + "\n" for line in nms))
        blocks.append(f"[rdt_{name}.RDT]\n" + "".join(line + "\n" for line in rdt))
        if tag:
            blocks.append(f"[rdt_{name}.RDT]\n" + "".join(line + "\n" for line in tag_lines))
    for name, model, version, recorder, memory, flags, sensor_mode in RECORDER_CASES:
        lines = recorder_lines(model, version, recorder, memory, flags, sensor_mode)
        blocks.append(f"[nms_{name}.NMS]\n" + "".join(line + "\n" for line in lines))
    Path(__file__).with_name("report_settings_lines.txt").write_text("".join(blocks))


if __name__ == "__main__":
    main()
