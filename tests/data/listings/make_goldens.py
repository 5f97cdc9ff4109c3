#!/usr/bin/env python3
"""Writes the input register files and the expected listings of the listings tests.

Worked out by hand from the recorder documentation of the register names,
independently of the program: each case is one recorder model and firmware.
For every case it writes, in a folder named after the case:
  7X.MED, 7X.MDD, 7X.RDD, 7X.MRD   the binary inputs
  7X.MET, 7X.MDR, 7X.RDR, 7X.MRT   the expected listings
  7X.DMD                           the expected comparison listing
The listings hold "@FILE@" in place of the listing's own full name and "@NOW@"
in place of the time, which the test fills in. Run: python3 make_goldens.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Per-model constants: registers, RAM bytes, TCA, PCA, PTCA.
MODEL = {
    0: (209, 349, 90, 150, 150),
    2: (319, 349, 140, 200, 260),
    3: (319, 349, 140, 200, 260),
    5: (731, 349, 140, 200, 260),
    16: (831, 349, 140, 200, 260),
    19: (231, 114, 140, 319, 260),
    21: (1156, 456, 140, 200, 260),
    28: (1024, 456, 401, 501, 469),
    42: (1156, 456, 140, 200, 260),
}
NEVER = 255
RST_MIN = {3: 17, 19: 1, 21: 1, 28: 1, 42: 1}
MSO_MIN = {3: 11, 19: 1, 21: 1, 28: 1, 42: 1}
LAYOUT_MIN = {3: 20, 19: 1, 21: 1, 28: 1, 42: 1}
DATA_FORMAT = {0: 255, 2: 16, 3: 11, 5: 11, 16: 1, 19: 1, 21: 1, 28: 1, 42: 1}
PRESSURE = set(list(range(1, 18)) + [21, 26, 27, 28, 29, 35, 37, 39])
ALT_ENCODER = {0, 1, 26, 31}
POWERED_FROM_PORT = set(list(range(2, 21)) + [22, 23, 25, 29, 32, 33, 34, 36, 37, 38, 40, 41, 43, 44])
DEG = "\u00b0"


def pad(s, w):
    return s + " " * (w - len(s)) if len(s) < w else s


class Names:
    def __init__(self, last):
        self.n = [""] * (last + 1)

    def put(self, r, name, w=0):
        if 1 <= r < len(self.n):  # names beyond the image are dropped
            self.n[r] = pad(name, w)

    def seq(self, r, names, w=0):
        for i, name in enumerate(names):
            self.put(r + i, name, w)

    def fill(self, a, b, name, w=0):
        for r in range(a, b + 1):
            self.put(r, name, w)

    def lowhigh(self, p, r):
        self.seq(r, [p + "_L", p + "_H"])

    def maxmin(self, p, r):
        self.seq(r, [p + "_max_L", p + "_max_H", p + "_min_L", p + "_min_H"])

    def datetime(self, p, r):
        self.seq(r, [p + s for s in ("_Year", "_Month", "_Day", "_Hour", "_Min", "_Sec")])

    def numbered(self, p, r, count):
        self.seq(r, ["%s%d" % (p, i) for i in range(count)])

    def indexed(self, p, r, count):
        self.seq(r, ["%s_%d" % (p, i) for i in range(count)])

    def groups(self, p, r, g0, g1, per=10):
        self.seq(r, ["%s_C%d_%d" % (p, g, d) for g in range(g0, g1 + 1) for d in range(per)])

    def coef(self, p, r):
        self.groups(p, r, 0, 5)

    def ref(self, p, r):
        self.seq(r, ["%s_REF_%d" % (p, i) for i in range(10)])
        self.groups(p, r + 10, 1, 5)


def parameter_names(t, v, f):
    maxind, _, tca, pca, ptca = MODEL[t]
    n = Names(maxind)
    ge = lambda table: v >= table.get(t, NEVER)
    n.seq(1, "SubTYPE PTN PSN ITEM_0 ITEM_1 P_DATE_D P_DATE_M P_DATE_Y SW_VER PCB_Arc EEP_TYPE C_DATE_D "
             "C_DATE_M C_DATE_Y C_NUM BP_pr_L BP_pr_H I_DATE_D I_DATE_M I_DATE_Y I_Time_s I_Time_m "
             "I_Time_h".split(), 9)
    n.fill(24, 29, "NU")
    if t in ALT_ENCODER:
        n.fill(24, 41, "NU")
        n.seq(42, "PCB_Pos NSNR_L NSNR_H PSSM MODE RUN_STAT ACT_ADR_E ACT_ADR_P ACT_ADR_A MES_DEF ADR_INC FLAG "
                  "R_SAC GM_MN TRIM PR_CNT RM_CNT MC_CNT L_ROM S_ITC S_CNTH0 S_CNTH1 S_CNTM S_CNTS 1_ITC 1_CNTH0 "
                  "1_CNTH1 1_CNTM 1_CNTS 1_NCNT0 1_NCNT1 NU 2_ITC 2_CNTH0 2_CNTH1 2_CNTM 2_CNTS 2_NCNT0 "
                  "2_NCNT1".split(), 9)
        n.fill(81, 83, "NU")
        if f.get("type0Fw22"):
            n.lowhigh("TBmin", 84)
            n.lowhigh("TBmax", 86)
        else:
            n.seq(84, ["NU", "MaxTb_L", "MMTb_H", "MinTb_L"], 9)
        n.lowhigh("CRC", 88)
    else:
        rst, mso = ge(RST_MIN), ge(MSO_MIN)
        if rst:
            n.seq(24, "S_Year S_Month S_Day S_Hour S_Minute S_second".split(), 9)
        n.seq(30, ["CRC_L", "CRC_H"], 9)
        if t in (21, 27, 35, 39, 42):
            n.seq(32, "NU RchCnt_L RchCnt_H RchDate_D RchDate_M RchDate_Y".split(), 9)
            n.put(38, {21: "AveShifNr", 39: "Comp-Pos"}.get(t, "NU"), 9)
        elif t == 28:
            n.seq(32, "L_G_LAT_0 L_G_LAT_1 L_G_LAT_2 L_G_LAT_3 L_G_LON_0".split())
            n.put(37, "CalibMode")
            n.put(38, "NU", 9)
        else:
            n.seq(32, "NU F_PORA_E F_PORA_P F_PORA_W L_PORA_E L_PORA_P L_PORA_W".split(), 9)
        n.put(39, "PC_PORCNT")
        if t in PRESSURE:
            n.seq(40, ["T-Shift", "NU"] if f.get("type3Fw30Mode1") else ["ABAR_L", "ABAR_H"], 9)
        else:
            n.seq(40, ["NU", "NU"], 9)
        n.seq(42, "PCB_Pos NSNR_L NSNR_H PSSM MODE RUN_STAT".split(), 9)
        if t in (21, 27, 28, 35, 39, 42):
            n.seq(48, "ExF_ADR_0 ExF_ADR_1 ExF_ADR_2 ExF_ADR_3 MeasCnt_0 MeasCnt_1 MeasCnt_2 FLAG TRIM PR_CNT "
                      "RM_CNT Seq.Point NU".split(), 9)
        else:
            n.seq(48, "ACT_ADR_E ACT_ADR_P ACT_ADR_A NCNTO NCNT1 ISP ISC_CNT FLAG TRIM PR_CNT RM_CNT R_SAC "
                      "NU".split(), 9)
        if t in (19, 22, 25, 32, 33, 34, 36, 38, 40, 41, 43, 44):
            n.put(54, "FLAG2", 9)
        if t in (5, 8, 21):
            n.put(60, "SAL_HL", 9)
        n.put(61, "S_ITC", 9)
        n.seq(62, ["S_M0", "S_M1", "S_Scnt"] if mso else ["S_CNTH0", "S_CNTH1", "S_CNTM"], 9)
        n.put(65, "S_CNTS", 9)
        if rst:
            n.seq(61, "S_Year S_Month S_Day S_Hour S_Minute".split(), 9)
        for k in range(1, 8):
            b = 66 + 7 * (k - 1)
            n.put(b, "%d_ITCV" % k, 9)
            if ge(LAYOUT_MIN):
                n.seq(b + 1, ["%d_%s" % (k, s) for s in "ICO IC1 PSdef Scnt N0 N1".split()], 9)
            else:
                if mso:
                    w = 6 if k == 2 else 9
                    n.put(b + 1, "%d_M0" % k, w)
                    n.put(b + 2, "%d_M1" % k, w)
                    n.put(b + 3, "%d_Scnt" % k, 9)
                else:
                    n.seq(b + 1, ["%d_CNTH0" % k, "%d_CNTH1" % k, "%d_CNTM" % k], 9)
                n.seq(b + 4, ["%d_CNTS" % k, "%d_NCNT0" % k, "%d_NCNT1" % k], 9)
        n.indexed("ISP", 115, 14)
        n.seq(129, "DAC1_L DAC1_H DAC2_L DAC2_H".split(), 9)
        if f.get("type3Fw30Mode1"):
            n.seq(133, "NU NU NU MAXTB_L MAXTB_H MINTB_L MINTB_H".split(), 9)
        else:
            n.seq(133, "MAXPB_L MMPB_H MinPB_L MAXTB_L MMTB_H MINTB_L".split(), 9)
            n.put(139, "PSensType")
        if t in (19, 22):
            n.seq(129, ["MAXTB_L", "MMTB_H", "MINTB_L"] + ["NU"] * 7, 9)
        elif t in (25, 32, 33, 34, 36, 38, 40, 41, 43, 44):
            n.seq(129, ["NU"] * 7 + ["MAXTB_L", "MMTB_H", "MINTB_L"], 9)
    n.coef("TEMP", tca)
    heart = ("NU Fs_l Fs_h DelCyc_l DelCyc_h Period_1 Period_2 Period_3 Max-BPM_l Max-BPM_h Min-BPM_l Min-BPM_h "
             "OneprMin LP-FIR_C1 LP_FIR_C2 LP_FIR_C3 LP_FIR_C4 LP_FIR_C5 LP-PScale HP-IIRA01 HP-IIRA02 HP-IIRA03 "
             "HP-IIRA11 HP-IIRA12 HP-IIRA13 HP-IIRA21 HP-IIRA22 HP-IIRA23 HP-IIRB_l HP-IIRB_h").split()
    if t in (19, 22, 25, 33):
        n.seq(tca + 60, heart, 9)
    if t in PRESSURE:
        n.coef("Pres", pca)
        n.ref("PTR", ptca)
    elif t in (0, 18, 20, 23, 24, 31, 42):
        n.fill(pca, pca + 59, "------  ")
    # Model stages after the pressure block.
    if t in (5, 21):
        ctd = t == 21
        n.fill(133, 137, "NU", 9)
        n.seq(138, ["SSTYPE", "PSTYPE"], 9)
        n.coef("Cond" if ctd else "Salt", 530 if ctd else 320)
        n.ref("CtcL" if ctd else "STR", 380)
        if ctd:
            n.seq(440, "MinPB_L MinPB_H MaxPB_L MaxPB_H MinTB_L MinTB_H MaxTB_L MaxTB_H NU".split(), 8)
        else:
            n.seq(440, "MaxPB_L MMPB_H MinPB_L MaxTB_L MMTB_H MinTB_L MaxSB_L MMSB_H MinSB_L".split(), 8)
        n.seq(449, "ASalT_L ASalT_H SalBT_L SalBT_H SRT_TL_L SRT_TL_H SRT_TH_L SRT_TH_H".split(), 8)
        if ctd:
            n.seq(457, ["NU"] * 3, 9)
        else:
            n.seq(457, ["MaxSTB_L", "MMTSB_H", "MinSTB_L"], 8)
        n.seq(460, ["Offset_%d" % i for i in range(10)])
        n.groups("CtcH" if ctd else "STR1", 470, 1, 5)
        n.seq(520, ["NU"] * 3 if ctd else ["MaxSTB1_L", "MMTSB1_H", "MinSTB1_L"], 9)
        if ctd:
            n.seq(523, "MinCrtcL_L MinCrtcL_H MaxCrtcL_L MaxCrtcL_H".split())
            n.put(527, "NU", 9)
            n.put(528, "NU", 10)
            n.put(529, "NU", 10)
        else:
            n.seq(523, "MaxPTB_L MMPTB_H MinPTB_L MaxPTB1_L MMPTB1_H MinPTB1_L NU".split(), 9)
        sa = []
        for g in range(12):
            for d in range(10):
                sa.append(("SA11_C%d_%d" if g < 10 else "SA11C%d_%d") % (g, d))
        n.seq(530, sa)
        if not ctd:
            if maxind >= 650:
                n.fill(650, maxind, "NU", 9)
        else:
            n.fill(650, 1156, "NU", 9)
            n.ref("CtcL", 380)
            n.ref("Ctch", 460)
            n.coef("Ti", 700)
            n.seq(770, ["MinTiB_L", "MinTiB_H"], 9)
            n.seq(772, ["MaxTiB_L", "MaxTiB_H"])
            n.seq(833, ["MinCrtcH_L", "MinCrtcH_H", "MaxCrtcH_L", "MaxCrtcH_H"])
            n.seq(654, "MinCB_L MinCB_H MaxCB_L MaxCB_H".split(), 10)
            n.seq(452, "MinCtcBL_L MinCtcBL_H MaxCtcBL_L MaxCtcBL_H SRT_TL_L SRT_TL_H SRT_TH_L SRT_TH_H".split())
            n.seq(524, "MinCtcBH_L MinCtcBH_H MaxCtcBH_L MaxCtcBH_H".split())
    if t == 16:
        n.seq(59, ["DEG_REF", "DEG_CNT"])
        n.seq(320, "OrigoX_L OrigoX_H OrigoY_L OrigoY_H MaxXaB_L MMXaB_H MinXaB_L MaxYaB_L MMYaB_H "
                   "MinYaB_L".split(), 9)
        n.fill(330, maxind, "NU", 9)
        n.seq(320, "OrigoX_L OrigoX_H OrigoY_L OrigoY_H OrigoZ_L OrigoZ_H MaxTXB_L MaxTXB_H MinTXB_L MinTXB_H "
                   "MaxTYB_L MaxTYB_H MinTYB_L MinTYB_H MaxTZB_L MaxTZB_H MinTZB_L MinTZB_H OrigoU_L OrigoU_H "
                   "OrigoV_L OrigoV_H OrigoW_L OrigoW_H MaxUB_L MaxUB_H MinUB_L MinUB_H MaxVB_L MaxVB_H MinVB_L "
                   "MinVB_H MaxWB_L MaxWB_H".split())
        n.seq(354, ["MinWB_L", "MinWB_H"])  # completes the W pair
        n.seq(356, ["MVec_L", "MVec_H"])
        if f.get("magneticNewLayout"):
            n.seq(356, [" " * 7] * 4)
            n.groups("UTR", 360, 1, 5)
            n.groups("VTR", 410, 1, 5)
            n.groups("WTR", 460, 1, 5)
            n.seq(510, "MREF_L MREF_H AccTr_L AccTr_H MagTr_L MagTr_H".split(), 8)
            if f.get("magneticLayout2"):
                n.seq(516, "MAXPTC_L MMPTC_H MINPTC_L MAXXTC_L MMXTC_H MINXTC_L MAXYTC_L MMYTC_H MINYTC_L "
                           "MAXZTC_L MMZTC_H MINZTC_L MAXUTC_L MMUTC_H MINUTC_L MAXVTC_L MMVTC_H MINVTC_L "
                           "MAXWTC_L MMWTC_H MINWTC_L".split(), 8)
                n.seq(537, ["NU", "NU", "NU"], 8)
                n.groups("XTR", 540, 1, 5)
                n.groups("YTR", 590, 1, 5)
                n.groups("ZTR", 640, 1, 5)
                n.fill(690, maxind, "NU", 9)
            else:
                n.fill(516, 575, "NU", 9)
        else:
            n.fill(516, maxind, "NU", 9)
    if t == 28:
        n.put(60, "Rel-Status")
        n.put(133, "SharkMode", 10)
        n.put(134, "TimeSlot", 10)
        n.seq(135, ["L_G_LON_1", "L_G_LON_2"])
        n.datetime("Rel", 137)
        for i, p in enumerate("C+3D_W_A Calc_W_A Bulk_W_A Stat_W_A Light_W_A Bulk_T_A Stat_T_A Light_T_A".split()):
            n.numbered(p, 143 + 4 * i, 4)
        for i, p in enumerate("Tilt_Lim WeDr_Lim Dead_DR Dead_T AcRel_D AcRel_T".split()):
            n.lowhigh(p, 175 + 2 * i)
        n.numbered("Latitude_", 187, 4)
        n.numbered("Longitud_", 191, 4)
        n.numbered("SR_Orbi_", 195, 38)
        n.numbered("MA_Orbi_", 233, 38)
        n.datetime("Renew", 271)
        n.indexed("ARGOS ID Hex", 277, 4)
        n.indexed("ARGOS ID CLS", 281, 4)
        n.lowhigh("ArPSIZE", 285)
        n.lowhigh("ArXSIZE", 287)
        n.lowhigh("ArYSIZE", 289)
        n.indexed("ArP_CRC", 291, 3)
        n.indexed("ArX_CRC", 294, 3)
        n.indexed("ArY_CRC", 297, 3)
        n.seq(300, ["Timeout on GoAhead (sec)", "Timeout on ACK (sec)", "Warmup delay (sec)", "L_G_LON_3",
                    "Max elevation in Pass (" + DEG + ")"])
        for i, p in enumerate("W_BulkPacks_Cnt W_StatPacks_Cnt W_LightPacks_Cnt T_BulkPacks_Cnt T_StatPacks_Cnt "
                              "T_LightPacks_Cnt".split()):
            n.lowhigh(p, 305 + 2 * i)
        n.seq(317, ["Major Version", "Minor Version"])
        n.lowhigh("LogWriteCount", 319)
        n.maxmin("Ti_b", 321)
        n.maxmin("Ti_u", 325)
        n.groups("Ti_5" + DEG, 329, 0, 5, 4)
        n.groups("Ti_1" + DEG, 353, 0, 1, 4)
        n.maxmin("T_b", 361)
        n.maxmin("T_u", 365)
        for p, r, g in (("Ttic5", 369, 5), ("Ttic1", 393, 1), ("T_5" + DEG, 401, 5), ("T_1" + DEG, 425, 1)):
            n.groups(p, r, 0, g, 4)
        n.maxmin("P_b", 433)
        for p, r, g in (("Ptic5", 437, 5), ("Ptic1", 461, 1), ("Ptc5", 469, 5), ("Ptc1", 493, 1),
                        ("P_5" + DEG, 501, 5), ("P_1" + DEG, 525, 1)):
            n.groups(p, r, 0, g, 4)
        n.maxmin("L_b", 533)
        for p, r, g in (("Ltic5", 537, 5), ("Ltic1", 561, 1), ("Ltc5", 569, 5), ("Ltc1", 593, 1),
                        ("L_5" + DEG, 601, 5), ("L_1" + DEG, 625, 1)):
            n.groups(p, r, 0, g, 4)
        for i, p in enumerate(["X_b", "Y_b", "Z_b", "C_b"]):
            n.maxmin(p, 633 + 4 * i)
        n.lowhigh("DAC1", 649)
        n.lowhigh("DAC2", 651)
        n.lowhigh("ADC-Off", 653)
        n.indexed("ADC-Gain", 655, 4)
        n.fill(659, maxind, "NU")
    return n.n


def ram_names(t, v, f):
    _, ram, _, _, _ = MODEL[t]
    n = Names(ram)
    if t == 28:
        pairs = [("FlagSerial", 2), ("FlagClock", 2), ("FlagTout", 2), ("FlagProtocol", 2), ("FlagExternalFlash", 1),
                 ("NU", 1), ("FlagAnalog", 2), ("FlagMeasure", 2), ("FlagHessal", 2), ("FlagData", 2),
                 ("FlagConvert", 2), ("RawDataIndex", 2), ("RawBufferIndex", 2), ("ConvertedDataIndex", 2),
                 ("ConvBufferIndex", 2), ("NU", 1), ("NU", 1), ("LastDepthLevel", 2), ("DepthLevelCounter", 2),
                 ("SurfaceLevelCounter", 2), ("PrimaryCounter", 2), ("LogWriteCount", 2), ("RawWriteAddress", 4),
                 ("ConvWriteAddress", 4), ("CTiltWriteAddress", 4), ("BulkWriteAddress", 4),
                 ("StatsWriteAddress", 4), ("LightWriteAddress", 4), ("BulkTransAddress", 4),
                 ("StatsTransAddress", 4), ("LightTransAddress", 4), ("MeasCounter", 4), ("RawDataBuffer", 264),
                 ("BulkInterval", 2), ("PassTime", 6), ("ClockTime", 6), ("LightWrite", 1), ("StatisticsWrite", 1),
                 ("BulkWrite", 1), ("LightTransmit", 1), ("StatisticsTransmit", 1), ("BulkTransmit", 1),
                 ("internalReleaseStep", 1), ("internalTransmissionStep", 1), ("loopTransmissionStep", 1),
                 ("255", 1), ("numberOfPackets", 2), ("packetsForUs", 2), ("Rx Command 122 Count", 2),
                 ("Detect Command 123 Count", 2), ("SimulationClock", 6), ("lastGoodLatitude", 4),
                 ("lastGoodLongitude", 4), ("255", 31), ("MyArgosAddressTx", 4), ("MyArgosAddressRx", 4),
                 ("255", 11), ("TempIn", 2), ("TempOut", 2), ("Pressure", 2), ("Light", 2), ("Conductivity", 2),
                 ("Tilt-X", 2), ("Tilt-Y", 2), ("Tilt-Z", 2)]
        cur = 0
        for name, size in pairs:
            if size == 1:
                n.put(cur + 1, name)
            elif size == 2:
                n.seq(cur + 1, [name + "_L", name + "_H"])
            else:
                n.seq(cur + 1, ["%s_%d" % (name, i) for i in range(1, size + 1)])
            cur += size
        assert cur == 456
        return n.n
    heart_types = (19, 22, 25, 32, 33, 38, 41, 44, 34, 36, 40, 43)
    if f.get("type3Fw30Mode1") or t in heart_types:
        l = ("FlagHeartL FlagHeartH FlagMeasL FlagMeasH FlagProto FlagTimeOu FlagCLK FlagEFlash FlagSerial NextStep "
             "NU BadMCnt_L BadMCnt_H ExtMCnt_L ExtMCnt_H TempMatc_L TempMatc_H MeasBuff1 MeasBuff2 "
             "MeasBuff3").split()
        l += ["NU"] * 10 + ["TickTimer1", "TickTimer2"] + ["NU"] * 6
        l += ("PCPorCount crc16-L crc16-H DataAddr1 DataAddr2 DataAddr3 DataAddr4 Mode RunStatus ACT_ADR_E ACT_ADR_P "
              "ACT_ADR_W MeasCountL MeasCountH SeqPtr PSN INDFlag PcCom PorCounter RMCounter WrCountMax RFDelay "
              "Start_Year Start_Mont Start_Day Start_Hour Start_Min").split()
        l += ["Sequence%02d" % i for i in range(1, 15)]
        l += "Serial-L Serial-H PrimCountL PrimCountH SeconCount".split()
        l += ["Interval%d" % i for i in range(1, 8)] + ["DecimCount"] + ["Addecimat%d" % i for i in range(1, 5)]
        l += ["RFBuffer%02d" % i for i in range(1, 13)]
        l += "RFCount-L RFCount-H Rx2Temp WriteCount EEPROMerr CLKerror".split()
        assert len(l) == 114
        n.seq(1, l, 10)
        return n.n
    # Two-bank register file.
    W = 10
    alt = t in ALT_ENCODER
    mso = v >= MSO_MIN.get(t, NEVER)
    n.seq(1, "TMRO PCL STATUS FSR PORTA PORTB PORTC ------ ------ PCLATH INTCON PIR1 PIR2 TMR1L TMR1H T1CON TMR2 "
             "T2CON SSPBUF SSPCON CCPR1L CCPR1H CCP1CON RCSTA TXREG RCREG CCPR2L CCPR2H CCP2CON ADRESH ADCON0 "
             "FLAGX".split(), W)
    n.seq(33, ["M0", "M1", "Scnt"] if mso else ["MCNT0", "MCNT1", "MCNTM"], W)
    n.put(36, "MCNTS", W)
    n.seq(37, ["NCNT0", "NCNT1"] if alt else ["S3", "ROUNDT"], W)
    n.put(39, "R_ITCV", W)
    n.seq(40, ["R_M0", "R_M1", "R_Scnt"] if mso else ["R_MCNT0", "R_MCNT1", "R_MCNTM"], W)
    n.seq(43, "R_MCNTS R_NCNT0 R_NCNT1 ITCV SA_CNT ADR_E ADR_P ADR_W".split(), W)
    if alt:
        n.seq(51, "MES_DEF ADR_INC FLAG R_SAC GM_MN TRIM PR_CNT RM_CNT MC_CNT L_ROM".split(), W)
    else:
        n.seq(51, "NCNT0 NCNT1 ISP ISC_CNT FLAG TRIM PR_CNT RM_CNT R_SAC".split() + [" " * 10], W)
    n.put(61, "RTCNT_L", W)
    n.put(62, "DATAEND" if alt else "TDCOUNT", W)
    n.seq(63, "MDI_ADR TX RX I2PAGE I2RWADR COUNT TRDATA GPDATA RTCNT_H D_IT1 R1 R2 DAC_L DAC_H E2P_NR E2P_R_ADR "
              "E2P_W_ADR TEMP1_L TEMP1_H".split(), W)
    if t in (5, 8):
        n.seq(82, "SALT1_L SALT1_H PRES1_L PRES1_H SALT0_L SALT0_H".split(), W)
    else:
        n.seq(82, "TEMP2_L TEMP2_H PRES1_L PRES1_H PRES2_L PRES2_H".split(), W)
    n.seq(88, "B0SA B1SA NUMBER TDATA S1 S2 T MT TX1 TX2 TX3 RX1 RX2 RX3 E2PSCNT E2PTCNT E2PRCNT ADTCNT DAY MONTH "
              "YEAR SEC MIN HOUR WDAY TXC1 TXC2 RXC1 TEST".split(), W)
    if alt:
        n.seq(117, "S3 ROUNDT TDCOUNT LASTROM TEST1 E2PNR".split(), W)
    else:
        n.seq(117, ["RTCNT", "RXCOUNT"], W)
        n.seq(119, ["LASTROM", "TEST1"] if t == 4 else ["-------"] * 2, W)
        n.seq(121, ["-------"] * 2, W)
    if v < DATA_FORMAT[t]:
        n.seq(123, "PCount LAdr_P LAdr_W CRC LCount".split(), W)
    else:
        n.seq(121, ["CRC_H", "CRCBUF", "PCount", " " * 10, "LAdr_W", "CRC_L", "LCount"], W)
    if t in (10, 14, 15, 16, 17):
        n.seq(59, ["DEG_REF", "DEG_CNT"])
        if t >= 14:
            n.seq(119, ["TiltZ_L", "TiltZ_H", "TEST1  "])
    if t in (14, 15, 16, 17):
        n.seq(80, "TEMP_L TEMP_H PRESS_L PRESS_H TiltX_L TiltX_H TiltY_L TiltY_H".split(), 9)
        n.seq(106, "U_L/DAY U_H/MONTH V_L/YEAR V_H/SEC W_L/MIN W_H/HOUR".split(), 9)
        n.put(112, "ADS_R/WDAY", W)
        n.put(116, "ADS_W/TEST", W)
        n.seq(119, ["TiltZ_L", "TiltZ_H"], W)
    n.seq(128, "OPTION_REG PLC STATUS FSR TRISA TRISB TRISC ------ ------ PCLATH INTCON PIE1 PIE2 PCON ----- ----- "
               "SSPCON2 PR2 SSPADD SSPSTAT ------ ------ ------ TXSTA SPBRG ----- REFCON LVDCON ----- ADRESL ADCON1 "
               "S_ITC S_CNTH0 S_CNTH1 S_CNTM S_CNTS 1_ITC 1_CNTH0 1_CNTH1 1_CNTM 1_CNTS 1_NCNT0 1_NCNT1".split(), W)
    if alt:
        n.put(171, " " * 10)
        n.seq(172, "2_ITC 2_CNTH0 2_CNTH1 2_CNTM 2_CNTS 2_NCNT0 2_NCNT1".split(), W)
        n.put(179, " " * 10)
        n.seq(180, "DAC1_L DAC1_H DAC2_L DAC2_H".split(), W)
        n.fill(184, 238, "--------", W)
    else:
        slots = []
        for k in range(2, 8):
            slots += ["%d_%s" % (k, s) for s in "ITC CNTH0 CNTH1 CNTM CNTS NCNT0 NCNT1".split()]
        n.seq(171, slots, W)
        n.seq(213, ["%d_SP" % k for k in range(1, 15)], W)
        n.seq(227, "DAC1_L DAC1_H DAC2_L DAC2_H".split(), W)
        n.fill(231, 238, "--------", W)
    n.seq(239, "TMRO PLC STATUS FSR ------ PORTB ------ ------ ------ PCLATH INTCON".split(), W)
    n.fill(250, 269, "------", W)
    e2p = "ADCTEL ADCTEH E2PESL E2PESH E2PETL E2PETH E2PEAL E2PEAH E2PERL E2PERH".split()
    mt = lambda p, count: [x for k in range(1, count + 1) for x in ("%s%d_L" % (p, k), "%s%d_H" % (p, k))]
    if alt:
        n.seq(270, mt("MT", 32) + e2p, W)
    else:
        n.seq(270, mt("MT", 16) + e2p + mt("MP", 16), W)
    n.fill(344, 349, "-------", W)
    if t in (21, 42):
        header = ("SubTYPE PTN PSN ITEM_0 ITEM_1 P_DATE_D P_DATE_M P_DATE_Y SW_VER PCB_Arc EEP_TYPE C_DATE_D C_DATE_M "
                  "C_DATE_Y C_NUM BP_pr_L BP_pr_H I_DATE_D I_DATE_M I_DATE_Y I_Time_s I_Time_m I_Time_h S_Year "
                  "S_Month S_Day S_Hour S_Minute S_second CRC_L CRC_H NU").split()
        if t == 42 and f.get("rechargeable"):
            header += "RchNr_L RchNr_H RchDate_D RchDate_M RchDate_Y".split()
        else:
            header += ["NU"] * 5
        header += ("MeasShift PC_PORCNT ABAR_L ABAR_H PCB_Pos NSNR_L NSNR_H PSSM MODE RUN_STAT ExF_ADR_0 ExF_ADR_1 "
                   "ExF_ADR_2 ExF_ADR_3 MeasCnt_0 MeasCnt_1 MeasCnt_2 FLAG TRIM PR_CNT RM_CNT Seq_Point Sal_Delay "
                   "S_Year S_Month S_Day S_Hour S_Minute").split()
        for k in range(1, 8):
            header += ["%d_%s" % (k, s) for s in "ITCV ICO IC1 PSdef Scnt N0 N1".split()]
        header += ["%d_ISP" % k for k in range(1, 15)] + "DAC1_L DAC1_H DAC2_L DAC2_H".split()
        assert len(header) == 132
        n.seq(1, header, 9)
        n.seq(133, ["Flag_Serial", "Flag_Clk", "Flag_TimOut", "Flag_Proto",
                    "CLK_error" if t == 21 else "   NU", "ADC_error", "Flash_error", "Log_Cnt_L", "Log_Cnt_H",
                    "NU", "DataIndex_1", "DataIndex_2"], 11)
        n.seq(145, ["Data[%3d]  " % b for b in range(1, 281)])
        n.seq(425, ["Flash_Adr_%d" % i for i in range(1, 5)])
        n.seq(429, "Temp_L Temp_H Press_L Press_H".split(), 10)
        if t == 21:
            n.seq(433, ["Cond_L", "Cond_H", "TempIn_L", "TempIn_H", "  NU", "  NU"], 10)
        else:
            n.seq(433, ["  NU"] * 6, 10)
        n.seq(439, "ITCV IC_0 IC_1 PSdef Scnt N_0 N_1 MeasCnt_0 MeasCnt_1 BurstNext".split(), 10)
        n.seq(449, "Primary_0 Primary_1 Secondary Flag_EFlash".split())
        n.seq(453, "Flag_ADC Flag_Meas_L Flag_Meas_H Flag_Tarvik".split(), 11)
    return n.n


RULE = "   ---------------------------"
SEP = "   - - - - - - - - - - - - - -"


def reg_line(r, value, name):
    return "   %3d    %3d    %s" % (r, value, name)


def listing_header():
    return ["", "", "   Filename: @FILE@", "", "", "", "   Reg.   Value  Function", RULE]


def parameter_listing(names, image):
    lines = listing_header()
    for r in range(1, len(names)):
        lines.append(reg_line(r, image[r - 1], names[r]))
    return lines + [RULE]


def rdr_listing(names, image, sequence):
    lines = ["", "", "   Filename: @FILE@", "   Sequence number: %d" % sequence, "   SNMS Time: @NOW@", "", "",
             "   Reg.   Value  Function", RULE]
    for r in range(1, len(names)):
        lines.append(reg_line(r, image[r - 1], names[r]))
    return lines + [RULE]


def ram_listing(t, f, names, ram):
    lines = listing_header()
    flat = (t in (19, 22, 25, 29, 30, 32, 33, 34, 36, 37, 38, 40, 41, 43, 44) or f.get("type3Fw30Mode1")
            or t in (21, 27, 28, 35, 39, 42))
    size = len(names) - 1

    def block(a, b, after=()):
        for r in range(a, b + 1):
            lines.append(reg_line(r, ram[r - 1], names[r]))
            if r in after:
                lines.append(SEP)

    if flat:
        block(1, size)
    else:
        block(1, 127, (31, 67))
        lines.append("   - - - - - BANK 1 - - - - - - - - -")
        block(128, 238, (158,))
        lines.append("   - - - - - BANK 2 - - - - - - - - -")
        block(239, size, (269,))
    return lines + [RULE]


def compared(t, v, maxind):
    ranges = [(1, 15)]
    if t in ALT_ENCODER:
        ranges.append((54, 56))
    if t in POWERED_FROM_PORT:
        e = 160 if t == 6 else 132
    elif t in (21, 27, 28, 35, 39, 42):
        e = 132
    else:
        e = 80
    ranges.append((61, e))
    cal = {0: (90, 149), 2: (140, 319), 3: (140, 319), 5: (140, 731), 16: (140, 831), 21: (140, 1156),
           28: (140, 1024), 42: (140, 1156)}.get(t, (90, 149))
    ranges.append(cal)
    seen, order = set(), []
    for a, b in ranges:
        for r in range(a, min(b, maxind) + 1):
            if r not in seen:  # a register in two ranges counts once
                seen.add(r)
                order.append(r)
    return order


def dmd_listing(names, med, mdd, regs):
    diff = [r for r in regs if med[r - 1] != mdd[r - 1]]
    lines = ["", "", "   Filename: @FILE@", "", "", "", "   Reg.   MED    MDD    Function",
             "   ----------------------------------"]
    for r in diff:
        lines.append("   %3d    %3d    %3d    %s" % (r, med[r - 1], mdd[r - 1], names[r]))
    return lines + [RULE, "   Number of Errors: %d" % len(diff)]


# case name, model, firmware, flags
CASES = [
    ("m0", 0, 22, {"type0Fw22": True}),
    ("m2", 2, 5, {}),
    ("m3fw10", 3, 10, {}),
    ("m3fw11", 3, 11, {}),
    ("m3fw17", 3, 17, {}),
    ("m3fw20", 3, 20, {}),
    ("m5", 5, 8, {}),
    ("m16", 16, 5, {"magneticNewLayout": True}),
    ("m19", 19, 7, {}),
    ("m21", 21, 5, {}),
    ("m28", 28, 3, {}),
    ("m42", 42, 3, {}),
]

# Registers changed in the .MDD against the .MED: one inside each compared range,
# one in two ranges (100 for models whose interval range reaches 132) and one
# outside every range (20).
CHANGED = [3, 20, 55, 70, 100, 145, 300, 700, 1100]


def write(path, lines):
    with open(path, "wb") as out:
        out.write("".join(l + "\r\n" for l in lines).encode("cp1252"))


def main():
    for case, t, v, f in CASES:
        maxind, ram, _, _, _ = MODEL[t]
        folder = os.path.join(HERE, case)
        os.makedirs(folder, exist_ok=True)
        med = [(r * 7 + t) % 256 for r in range(1, maxind + 1)]
        mdd = list(med)
        for r in CHANGED:
            if r <= maxind:
                mdd[r - 1] = (mdd[r - 1] + 1) % 256
        rdd = [(r * 3 + 1) % 256 for r in range(1, maxind + 1)]
        mrd = [(r * 13 + 5) % 256 for r in range(1, ram + 1)]
        for ext, data in ((".MED", med), (".MDD", mdd), (".RDD", rdd), (".MRD", mrd)):
            with open(os.path.join(folder, "7X" + ext), "wb") as out:
                out.write(bytes(data))
        names = parameter_names(t, v, f)
        assert len(names) == maxind + 1
        write(os.path.join(folder, "7X.MET"), parameter_listing(names, med))
        write(os.path.join(folder, "7X.MDR"), parameter_listing(names, mdd))
        write(os.path.join(folder, "7X.RDR"), rdr_listing(names, rdd, 7))
        write(os.path.join(folder, "7X.MRT"), ram_listing(t, f, ram_names(t, v, f), mrd))
        write(os.path.join(folder, "7X.DMD"), dmd_listing(names, med, mdd, compared(t, v, maxind)))


if __name__ == "__main__":
    main()
