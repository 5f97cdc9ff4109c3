#!/usr/bin/env python3
"""The View > Data Trend and Table kinds each model shows right after it is chosen as the
recorder type: no recorder read yet, so no magnetic layout flags, the satellite tag's run mode 0,
no active sub-type (the Velmora edition) and the model's newest firmware.

Written from the table of the View menu by model; prints one line per model:
"<model>: <kind> <kind> ..." in the menu's order. Run: python3 view_kinds_by_model.py > view_kinds_by_model.txt
"""

MODELS = [m for m in range(45) if m != 24]  # model 24 is enabled in no edition
LATEST_FIRMWARE = {1: 3}  # the only model whose kind depends on its firmware here

TILT_COMP = {14, 15, 16, 17}
MOTION = {32, 34, 35, 36, 38, 39, 40, 41, 43}
PRESSURE = set(range(1, 18)) | {21, 26, 27, 28, 29, 35, 37, 39}

# The menu's order of kinds, with the rule of each (model -> shown).
KINDS = [
    (1, lambda m: True),  # DAT
    (2, lambda m: True),  # TSD
    (3, lambda m: True),  # ROC
    (4, lambda m: True),  # DAB
    (5, lambda m: False if m == 28 else m in TILT_COMP | MOTION),  # TNR: as ACC
    (6, lambda m: m in {16, 17}),  # MNR
    (7, lambda m: m in {16, 17}),  # MHN
    (8, lambda m: False if m == 28 else m in TILT_COMP | MOTION),  # ACC: tag in run mode 0
    (9, lambda m: m in {15, 16, 17}),  # MAG
    (10, lambda m: m in PRESSURE and m != 26),  # BPD
    (53, lambda m: False),  # BPI
    (11, lambda m: m in {5, 8, 21}),  # BCD
    (12, lambda m: m in TILT_COMP | MOTION),  # A90
    (13, lambda m: m == 17),  # BMD: 16 and 17 only with the newer layout, 17 always
    (14, lambda m: False),  # BAD: only with the second magnetic layout
    (15, lambda m: m in {19, 22, 25, 32, 33, 38, 41, 44}),  # HAT
    (16, lambda m: True),  # HAS
    (17, lambda m: m == 26 or (m == 1 and LATEST_FIRMWARE[1] >= 2)),  # BTD
    (52, lambda m: m == 26),  # VOH
    (54, lambda m: m == 26),  # UPD
    (55, lambda m: m == 28),  # COT
    (56, lambda m: m == 28),  # BUT
    (60, lambda m: m == 28),  # TPL
    (61, lambda m: m in {14, 32, 34, 36, 38, 40, 41, 43}),  # ACT
    (62, lambda m: m == 39),  # DAX
]

for model in MODELS:
    print(f"{model}: " + " ".join(str(kind) for kind, shown in KINDS if shown(model)))
