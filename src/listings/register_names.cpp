// The parameter-memory names: one ordered run of stages. Early stages lay down
// the layout a family of models shares, later ones overwrite single registers or
// blocks for particular models; the last stage to name a register wins.
#include "listings/register_names.h"

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/register_operations.h"
#include "link/recorder_identity.h"
#include "listings/model_register_names.h"
#include "listings/register_name_sets.h"

namespace velmora {

using namespace register_name_sets;

// The context is a snapshot of plain values. Reading a register file can change the session's
// variant flags, so it has to be taken after the read, and taken again after the next one.
NameContext CurrentNameContext(const RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger(session);
  NameContext c;
  c.type = logger.TypeNr();
  c.firmware = logger.RecVersion();
  c.registers = logger.GetMaxIndSize(session);
  c.ramBytes = gTypeTable[logger.TypeNr()].MaxRam;
  c.type0Fw22 = session.gType0Fw22;
  c.type3Fw30Mode1 = session.gType3Fw30Mode1;
  c.magneticNewLayout = session.gMagneticNewLayout;
  c.magneticLayout2 = session.gMagneticLayout2;
  c.rechargeable = session.gRechargeable;
  return c;
}

namespace {

// A firmware equal to the threshold already counts as having the feature.
bool AtLeast(int firmware, uint8_t threshold) { return firmware >= threshold; }

// The 23 names fill registers 1 to 23. Registers 24 to 29 are only provisionally unused: LayoutB
// puts the start time there when the firmware is new enough.
void IdentityHeader(NameTable& n) {
  n.SetList(1, {"SubTYPE", "PTN",      "PSN",      "ITEM_0",   "ITEM_1",   "P_DATE_D", "P_DATE_M", "P_DATE_Y",
                "SW_VER",  "PCB_Arc",  "EEP_TYPE", "C_DATE_D", "C_DATE_M", "C_DATE_Y", "C_NUM",    "BP_pr_L",
                "BP_pr_H", "I_DATE_D", "I_DATE_M", "I_DATE_Y", "I_Time_s", "I_Time_m", "I_Time_h"},
            W9);
  n.FillNotUsed(24, 29);
}

// The older recorders with the alternative interval encoding.
void LayoutA(NameTable& n, const NameContext& c) {
  // Extends the unused run up to 41, as the 39 names of this layout begin at 42 and end at 80.
  // Models with an inner temperature sensor get 30 to 40 back below.
  n.FillNotUsed(24, 41);
  n.SetList(42, {"PCB_Pos",   "NSNR_L",  "NSNR_H",  "PSSM",   "MODE",    "RUN_STAT", "ACT_ADR_E", "ACT_ADR_P",
                 "ACT_ADR_A", "MES_DEF", "ADR_INC", "FLAG",   "R_SAC",   "GM_MN",    "TRIM",      "PR_CNT",
                 "RM_CNT",    "MC_CNT",  "L_ROM",   "S_ITC",  "S_CNTH0", "S_CNTH1",  "S_CNTM",    "S_CNTS",
                 "1_ITC",     "1_CNTH0", "1_CNTH1", "1_CNTM", "1_CNTS",  "1_NCNT0",  "1_NCNT1",   "NU",
                 "2_ITC",     "2_CNTH0", "2_CNTH1", "2_CNTM", "2_CNTS",  "2_NCNT0",  "2_NCNT1"},
            W9);
  n.FillNotUsed(81, 83);
  // With 16-bit raw values each extreme takes a full low and high pair, 84 to 87. Otherwise 84 is
  // unused and the extremes share the three registers from 85.
  if (c.type0Fw22) {
    n.NameLowHigh("TBmin", 84);
    n.NameLowHigh("TBmax", 86);
  } else {
    n.SetList(84, {"NU", "MaxTb_L", "MMTb_H", "MinTb_L"}, W9);
  }
  n.NameLowHigh("CRC", 88);
  // Has to follow the general names, since it replaces some of them: 51 and 55 become unused, 59
  // and 60 become counters, and 84 to 87, named as temperature extremes just above, turn into DAC2
  // and the sensor numbers.
  if (kInnerTemperature[c.type]) {
    n.SetList(30,
              {"ABAR_L", "ABAR_H", "MaxTb_L", "MMTb_H", "MinTb_L", "MaxPb_L", "MMPb_H", "MinPb_L", "MaxTib_L",
               "MMTib_H", "MinTib_L"},
              W9);
    n.Set(51, "NU", W9);
    n.Set(55, "NU", W9);
    n.SetList(59, {"E2PSCNT", "E2PTCNT"}, W9);
    n.NameLowHigh("DAC1", 82);
    n.NameLowHigh("DAC2", 84);
    n.SetList(86, {"TsensNr", "PsensNr"}, W9);
  }
}

// Names seven interval slots of seven registers each, from 66 to 114. Slot k starts at 66 + 7 * (k
// - 1), so slot 3 starts at 80 with "3_ITCV" and slot 7 ends at 114, just before the ISP block
// that LayoutB puts at 115.
void IntervalSlots(NameTable& n, const NameContext& c) {
  const bool slotLayout = AtLeast(c.firmware, gLayoutMinVersion[c.type]);
  const bool mso = AtLeast(c.firmware, gMsoMinVersion[c.type]);
  for (int k = 1; k <= 7; ++k) {
    const std::size_t b = 66 + 7 * std::size_t(k - 1);
    const std::string p = std::to_string(k) + "_";
    n.Set(b, p + "ITCV", W9);
    // The slot layout takes precedence: when the firmware reaches both minimum versions, the M0/M1
    // names are not used.
    if (slotLayout) {
      const char* names[] = {"ICO", "IC1", "PSdef", "Scnt", "N0", "N1"};
      for (std::size_t i = 0; i < 6; ++i) n.Set(b + 1 + i, p + names[i], W9);
      continue;
    }
    if (mso) {
      // Slot 2 alone has a width of 6 for its M0 and M1 names, registers 74 and 75.
      const std::size_t w = k == 2 ? 6 : W9;
      n.Set(b + 1, p + "M0", w);
      n.Set(b + 2, p + "M1", w);
      n.Set(b + 3, p + "Scnt", W9);
    } else {
      n.Set(b + 1, p + "CNTH0", W9);
      n.Set(b + 2, p + "CNTH1", W9);
      n.Set(b + 3, p + "CNTM", W9);
    }
    // The last three registers of a slot have the same names in both of the older encodings.
    n.Set(b + 4, p + "CNTS", W9);
    n.Set(b + 5, p + "NCNT0", W9);
    n.Set(b + 6, p + "NCNT1", W9);
  }
}

// Every model outside the alternative encoding.
void LayoutB(NameTable& n, const NameContext& c) {
  const int t = c.type;
  const bool rst = AtLeast(c.firmware, gRstMinVersion[t]);
  const bool mso = AtLeast(c.firmware, gMsoMinVersion[t]);
  // Replaces the unused filling that IdentityHeader left in 24 to 29.
  if (rst) n.SetList(24, {"S_Year", "S_Month", "S_Day", "S_Hour", "S_Minute", "S_second"}, W9);
  n.SetList(30, {"CRC_L", "CRC_H"}, W9);
  // Whichever branch is taken, 32 to 38 are named completely, so a new branch must cover the same
  // seven registers.
  if (kRstFamily[t]) {
    n.SetList(32, {"NU", "RchCnt_L", "RchCnt_H", "RchDate_D", "RchDate_M", "RchDate_Y"}, W9);
    n.Set(38, t == 21 ? "AveShifNr" : t == 39 ? "Comp-Pos" : "NU", W9);
  } else if (IsSatelliteTagModel(t)) {
    n.SetList(32, {"L_G_LAT_0", "L_G_LAT_1", "L_G_LAT_2", "L_G_LAT_3", "L_G_LON_0", "CalibMode"});
    n.Set(38, "NU", W9);
  } else {
    n.SetList(32, {"NU", "F_PORA_E", "F_PORA_P", "F_PORA_W", "L_PORA_E", "L_PORA_P", "L_PORA_W"}, W9);
  }
  n.Set(39, "PC_PORCNT");
  // The sensor test comes first, so the heart-rate mode of model 3 matters here only if the model
  // table gives it a pressure sensor.
  if (!gPressureTypes[t])
    n.SetList(40, {"NU", "NU"}, W9);
  else if (c.type3Fw30Mode1)
    n.SetList(40, {"T-Shift", "NU"}, W9);
  else
    n.SetList(40, {"ABAR_L", "ABAR_H"}, W9);
  n.SetList(42, {"PCB_Pos", "NSNR_L", "NSNR_H", "PSSM", "MODE", "RUN_STAT"}, W9);
  // Both lists hold 13 names for 48 to 60 and agree on FLAG at 55. The single-register changes
  // below rely on that alignment.
  if (kExtendedFlash[t])
    n.SetList(48,
              {"ExF_ADR_0", "ExF_ADR_1", "ExF_ADR_2", "ExF_ADR_3", "MeasCnt_0", "MeasCnt_1", "MeasCnt_2", "FLAG",
               "TRIM", "PR_CNT", "RM_CNT", "Seq.Point", "NU"},
              W9);
  else
    n.SetList(48,
              {"ACT_ADR_E", "ACT_ADR_P", "ACT_ADR_A", "NCNTO", "NCNT1", "ISP", "ISC_CNT", "FLAG", "TRIM", "PR_CNT",
               "RM_CNT", "R_SAC", "NU"},
              W9);
  // Overwrites the seventh name of the list above, MeasCnt_2 or ISC_CNT.
  if (kSecondFlag[t]) n.Set(54, "FLAG2", W9);
  // Register 60 is the unused last entry of both lists above. A radio model claims it further down
  // and would win over this name.
  if (kSalinity[t]) n.Set(60, "SAL_HL", W9);
  n.Set(61, "S_ITC", W9);
  if (mso)
    n.SetList(62, {"S_M0", "S_M1", "S_Scnt"}, W9);
  else
    n.SetList(62, {"S_CNTH0", "S_CNTH1", "S_CNTM"}, W9);
  n.Set(65, "S_CNTS", W9);
  // Must come after the S_ITC to S_CNTS names, because on this firmware the same registers 61 to
  // 65 hold the start time without its seconds.
  if (rst) n.SetList(61, {"S_Year", "S_Month", "S_Day", "S_Hour", "S_Minute"}, W9);
  if (kRadioReference[t]) n.Set(60, "RFD_REF", W9);
  IntervalSlots(n, c);
  n.NameIndexed("ISP", 115, 14);
  n.SetList(129, {"DAC1_L", "DAC1_H", "DAC2_L", "DAC2_H"}, W9);
  // Both branches fill 133 to 139. In the heart-rate mode there are no pressure extremes, and each
  // temperature extreme has a low and a high register of its own.
  if (!c.type3Fw30Mode1) {
    n.SetList(133, {"MAXPB_L", "MMPB_H", "MinPB_L", "MAXTB_L", "MMTB_H", "MINTB_L"}, W9);
    n.Set(139, "PSensType");
  } else {
    n.SetList(133, {"NU", "NU", "NU", "MAXTB_L", "MAXTB_H", "MINTB_L", "MINTB_H"}, W9);
  }
  // Both branches rewrite 129 to 138, removing the DAC and pressure names set above, and leave 139
  // as it is.
  if (kFirstHeartLayout[t]) {
    n.SetList(129, {"MAXTB_L", "MMTB_H", "MINTB_L"}, W9);
    n.Fill(132, 138, "NU", W9);
  } else if (kShortTemperature[t]) {
    n.Fill(129, 135, "NU", W9);
    n.SetList(136, {"MAXTB_L", "MMTB_H", "MINTB_L"}, W9);
  }
  // These stages run last in the layout so that their names replace the shared ones.
  if (IsGpsModel(t)) GpsStage(n);
  if (kTelemetry[t]) TelemetryStage(n);
  if (t == 37) Type37Stage(n);
}

// Lays 30 names over registers r to r + 29. The block is the same for both groups of models and
// only its start differs: at 140 it reaches 169.
void HeartFilter(NameTable& n, std::size_t r) {
  n.SetList(r, {"NU",        "Fs_l",      "Fs_h",      "DelCyc_l",  "DelCyc_h",  "Period_1",  "Period_2",  "Period_3",
                "Max-BPM_l", "Max-BPM_h", "Min-BPM_l", "Min-BPM_h", "OneprMin",  "LP-FIR_C1", "LP_FIR_C2", "LP_FIR_C3",
                "LP_FIR_C4", "LP_FIR_C5", "LP-PScale", "HP-IIRA01", "HP-IIRA02", "HP-IIRA03", "HP-IIRA11", "HP-IIRA12",
                "HP-IIRA13", "HP-IIRA21", "HP-IIRA22", "HP-IIRA23", "HP-IIRB_l", "HP-IIRB_h"},
            W9);
}

}  // namespace

// Runs the stages from general to particular: identity, one of the two layouts, coefficient
// blocks, then the model's own changes. A stage moved earlier can lose its names to a later one.
// c.type indexes the model tables without a check, so it must be a valid ordinal.
NameTable BuildRegisterNames(const NameContext& c) {
  NameTable n(c.registers);
  const int t = c.type;
  const TRec& row = gTypeTable[t];
  IdentityHeader(n);
  if (gAltEncoderTypes[t])
    LayoutA(n, c);
  else
    LayoutB(n, c);
  n.CoefficientBlock("TEMP", row.TCA);
  if (kHeartFilterAfterTemperature[t]) HeartFilter(n, row.TCA + 60);
  if (kHeartFilterAt140[t]) HeartFilter(n, 140);
  // Model 44 keeps coefficient groups of its own from row.PCA on. Its entry in kNoPressureDashes
  // stops the dash filling below from overwriting them.
  if (t == 44) {
    n.SetList(188, {"T_OpId_L", "T_OpId_H", "HR_OpId_L", "HR_OpId_H"}, W9);
    n.SetList(196, {"Tx_Offset", "Tx_ReSend"});
    n.NameCoefficientGroups("T_5\u00B0", row.PCA, 0, 5, 4);
  }
  if (gPressureTypes[t]) {
    n.CoefficientBlock("Pres", row.PCA);
    n.ReferenceBlock("PTR", row.PTCA);
  } else if (!kNoPressureDashes[t]) {
    // Covers 60 registers, PCA to PCA + 59, with a name made of dashes to show that there are no
    // pressure coefficients.
    n.Fill(row.PCA, row.PCA + 59, "------  ");
  }
  // Comes after the coefficient blocks and the dashes so that a model can reuse those registers
  // under other names.
  ModelSpecificStages(n, c);
  return n;
}

}  // namespace velmora
