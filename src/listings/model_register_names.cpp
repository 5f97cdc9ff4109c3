/*
 * Gives the registers of each recorder model their names in a NameTable. ModelSpecificStages tests
 * the model against the feature sets and runs the stages that apply, one after another on the same
 * table. Many registers are written more than once: a stage fills a stretch with "NU" and then
 * names parts of it, or renames what an earlier stage set. The result therefore depends on the
 * order of the calls, both inside a stage and between stages. GpsStage, TelemetryStage and
 * Type37Stage are separate entry points that ModelSpecificStages does not call.
 */
#include "listings/model_register_names.h"

#include <string>

#include "core/conversion_model_rows.h"
#include "core/model_table.h"
#include "core/recorder_families.h"
#include "core/sensor_model_rows.h"
#include "listings/register_name_sets.h"

namespace velmora {

using namespace register_name_sets;

namespace {

// The start is not checked against the table's length here; where a model's table may be shorter,
// the caller tests lastRegister() first.
void NotUsedToEnd(NameTable& n, std::size_t first) { n.Fill(first, n.lastRegister(), "NU", W9); }

void InnerTemperatureBlock(NameTable& n, const NameContext& c) {
  // First-firmware images keep this block 80 registers higher, at 270 instead of 190.
  if (kInnerTemperature[c.type]) n.CoefficientBlock("Ti", HasFirstFirmwareTiRecords(c.type, c.firmware) ? 270 : 190);
  if (!IsTiCompensated(c.type, c.firmware) && !IsLoadModel(c.type)) return;
  // The first three groups start where the model's row says; from 250 on the places are fixed. A
  // group has ten registers unless a size is given, so Paine's groups 0 to 8 take 250 to 339 and
  // T2ohm follows at 340.
  const TRec& row = gTypeTable[c.type];
  n.NameCoefficientGroups("Ttic", row.TCA, 0, 4);
  n.NameCoefficientGroups("Ptic", row.PCA, 0, 4);
  n.NameCoefficientGroups("Ti", row.PTCA, 0, 5);
  n.NameCoefficientGroups("Paine", 250, 0, 8);
  n.NameCoefficientGroups("T2ohm", 340, 0, 3);
  n.NameCoefficientGroups("P2V", 380, 0, 1);
  n.NameCoefficientGroups("T", 400, 0, 3);
  n.SetList(440, {"MinTiCorL", "MinTiCorH", "MaxTiCorL", "MaxTiCorH", "MinPiCorL", "MinPiCorH", "MaxPiCorL",
                  "MaxPiCorH", "TIC_TL_L", "TIC_TL_H", "TIC_TM_L", "TIC_TM_H"});
  n.SetList(452, {"MaxTiB_L", "MMTiB_H", "MinTiB_L"}, W9);
  // Two groups of eight fill 455 to 470, right up to the list at 471.
  n.NameCoefficientGroups("Pcor", 455, 0, 1, 8);
  n.SetList(471, {"PBin_Z_L", "PBin_Z_H", "PaineSN_0", "PaineSN_1", "PaineSN_2"}, W9);
}

// Names two layouts that share most register places: the conductivity models (ctd) and the other
// salinity models. The prefixes chosen here and the paired lists below keep both in step, so a
// list changed in one branch must still end where the other one does.
void SalinityStage(NameTable& n, const NameContext& c) {
  const bool ctd = IsUsbConductivityModel(c.type);
  const std::string p1 = ctd ? "Cond" : "Salt", p2 = ctd ? "CtcL" : "STR", p3 = ctd ? "CtcH" : "STR1";
  n.Fill(133, 137, "NU", W9);
  n.SetList(138, {"SSTYPE", "PSTYPE"}, W9);
  n.CoefficientBlock(p1, ctd ? 530 : 320);
  n.ReferenceBlock(p2, 380);
  if (ctd)
    n.SetList(440, {"MinPB_L", "MinPB_H", "MaxPB_L", "MaxPB_H", "MinTB_L", "MinTB_H", "MaxTB_L", "MaxTB_H", "NU"}, W8);
  else
    n.SetList(440, {"MaxPB_L", "MMPB_H", "MinPB_L", "MaxTB_L", "MMTB_H", "MinTB_L", "MaxSB_L", "MMSB_H", "MinSB_L"},
              W8);
  n.SetList(449, {"ASalT_L", "ASalT_H", "SalBT_L", "SalBT_H", "SRT_TL_L", "SRT_TL_H", "SRT_TH_L", "SRT_TH_H"}, W8);
  if (ctd)
    n.SetList(457, {"NU", "NU", "NU"}, W9);
  else
    n.SetList(457, {"MaxSTB_L", "MMTSB_H", "MinSTB_L"}, W8);
  n.NameIndexed("Offset", 460, 10);
  // Groups 1 to 5 of ten registers take 470 to 519; the lists at 520 and 523 then run up to 529.
  n.NameCoefficientGroups(p3, 470, 1, 5);
  if (ctd)
    n.SetList(520, {"NU", "NU", "NU"}, W9);
  else
    n.SetList(520, {"MaxSTB1_L", "MMTSB1_H", "MinSTB1_L"}, W9);
  if (ctd) {
    n.SetList(523, {"MinCrtcL_L", "MinCrtcL_H", "MaxCrtcL_L", "MaxCrtcL_H"});
    n.Set(527, "NU", W9);
    n.SetList(528, {"NU", "NU"}, W10);
  } else {
    n.SetList(523, {"MaxPTB_L", "MMPTB_H", "MinPTB_L", "MaxPTB1_L", "MMPTB1_H", "MinPTB1_L", "NU"}, W9);
  }
  std::size_t r = 530;
  // Twelve groups of ten name 530 to 649. From group 10 on the underscore is dropped, so
  // "SA11_C9_0" and "SA11C10_0" are equally long.
  for (int g = 0; g <= 11; ++g)
    for (int d = 0; d < 10; ++d)
      n.Set(r++, (g < 10 ? "SA11_C" : "SA11C") + std::to_string(g) + "_" + std::to_string(d));
  if (!ctd) {
    // Tables that end before 650 have nothing left to fill.
    if (n.lastRegister() >= 650) NotUsedToEnd(n, 650);
    return;
  }
  // From here on only the conductivity models are handled. The blanket "NU" has to come first,
  // since the calls below name 654 to 657, the block at 700 and 833 to 836 inside it.
  n.Fill(650, 1156, "NU", W9);
  n.ReferenceBlock("CtcL", 380);
  n.ReferenceBlock("Ctch", 460);
  n.CoefficientBlock("Ti", 700);
  n.SetList(770, {"MinTiB_L", "MinTiB_H"}, W9);
  n.SetList(772, {"MaxTiB_L", "MaxTiB_H"});
  n.SetList(833, {"MinCrtcH_L", "MinCrtcH_H", "MaxCrtcH_L", "MaxCrtcH_H"});
  n.SetList(654, {"MinCB_L", "MinCB_H", "MaxCB_L", "MaxCB_H"}, W10);
  // Renames registers of the shared part: this list covers 452 to 459, so the SRT names move from
  // 453 to 456 up to 456 to 459. It must stay after the shared lists.
  n.SetList(452,
            {"MinCtcBL_L", "MinCtcBL_H", "MaxCtcBL_L", "MaxCtcBL_H", "SRT_TL_L", "SRT_TL_H", "SRT_TH_L", "SRT_TH_H"});
  n.SetList(524, {"MinCtcBH_L", "MinCtcBH_H", "MaxCtcBH_L", "MaxCtcBH_H"});
}

void TarvikFlatStage(NameTable& n, const NameContext& c) {
  n.Set(138, "NU", W9);
  // Blanks the whole stretch before parts of it are named again: 440 to 443 just below, and 426 to
  // 437 for models with heading correction. Run after SalinityStage, it also replaces that stage's
  // names here.
  n.Fill(320, 443, "NU", W9);
  n.SetList(440, {"MinPB_L", "MinPB_H", "MaxPB_L", "MaxPB_H"}, W8);
  n.SetList(444, {"MinTB_L", "MinTB_H", "MaxTB_L", "MaxTB_H", "NU"}, W8);
  // The three-axis limits take 450 to 461 out of this stretch, so the fill must precede them.
  n.Fill(449, 469, "NU", W9);
  if (kThreeAxisFlat[c.type])
    n.SetList(450,
              {"MinX_L", "MinX_H", "MaxX_L", "MaxX_H", "MinY_L", "MinY_H", "MaxY_L", "MaxY_H", "MinZ_L", "MinZ_H",
               "MaxZ_L", "MaxZ_H"},
              W7);
  if (HasHeadingCorrection(c.type))
    n.SetList(426,
              {"H_Dev_L", "H_Dev_H", "H_Var_L", "H_Var_H", "IronU_L", "IronU_H", "IronV_L", "IronV_H", "IronW_L",
               "IronW_H", "H_IIR_L", "H_IIR_H"},
              W8);
}

void LoadCounterRegisters(NameTable& n) {
  n.SetList(24, {"LCAdr_E", "LCAdr_P", "LCAdr_W", "TDCnt_1", "TDCnt_2", "TDCnt_3"}, W9);
  n.Set(32, "LC_CNT", W9);
  n.SetList(59, {"PLR_H", "PLR_L"}, W9);
}

void MagneticCoefficients(NameTable& n, const NameContext& c) {
  // Blank names rather than "NU". They also cover 356 and 357, where TiltCompassStage has just put
  // the MVec pair.
  n.Fill(356, 359, "       ");
  // Three sets of five groups of ten follow each other without a gap: 360 to 409, 410 to 459 and
  // 460 to 509.
  n.NameCoefficientGroups("UTR", 360, 1, 5);
  n.NameCoefficientGroups("VTR", 410, 1, 5);
  n.NameCoefficientGroups("WTR", 460, 1, 5);
  n.SetList(510, {"MREF_L", "MREF_H", "AccTr_L", "AccTr_H", "MagTr_L", "MagTr_H"}, W8);
  // Without the larger layout the names end at 515. What lies above 575 was already marked "NU" by
  // TiltCompassStage.
  if (!IsGeomagneticModel(c.type) && !c.magneticLayout2) {
    n.Fill(516, 575, "NU", W9);
    return;
  }
  // 21 names fill 516 to 536, three for each of seven quantities; the pair at 537 depends on the
  // model, but its two registers are set either way.
  n.SetList(516, {"MAXPTC_L", "MMPTC_H",  "MINPTC_L", "MAXXTC_L", "MMXTC_H",  "MINXTC_L", "MAXYTC_L",
                  "MMYTC_H",  "MINYTC_L", "MAXZTC_L", "MMZTC_H",  "MINZTC_L", "MAXUTC_L", "MMUTC_H",
                  "MINUTC_L", "MAXVTC_L", "MMVTC_H",  "MINVTC_L", "MAXWTC_L", "MMWTC_H",  "MINWTC_L"},
            W8);
  if (IsGeomagneticModel(c.type))
    n.SetList(537, {"GeoMTr_L", "GeoMTr_H"}, W8);
  else
    n.SetList(537, {"NU", "NU"}, W8);
  n.Set(539, "NU", W8);
  n.NameCoefficientGroups("XTR", 540, 1, 5);
  n.NameCoefficientGroups("YTR", 590, 1, 5);
  n.NameCoefficientGroups("ZTR", 640, 1, 5);
  NotUsedToEnd(n, 690);
}

// Starts with a short layout valid for the whole set: ten names from 320 and "NU" from 330 to the
// end. Model 11 and the models in kTiltCompassAxes then write over parts of it.
void TiltCompassStage(NameTable& n, const NameContext& c) {
  const int t = c.type;
  n.SetList(320,
            {"OrigoX_L", "OrigoX_H", "OrigoY_L", "OrigoY_H", "MaxXaB_L", "MMXaB_H", "MinXaB_L", "MaxYaB_L", "MMYaB_H",
             "MinYaB_L"},
            W9);
  NotUsedToEnd(n, 330);
  if (t == 11) n.SetList(330, {"PTCBL_H", "PTCBL_L", "PTCBH_H", "PTCBH_L", "RPLR_H", "RPLR_L"}, W9);
  if (!kTiltCompassAxes[t]) return;
  // Replaces the short list above with 38 names, 320 to 357.
  n.SetList(320, {"OrigoX_L", "OrigoX_H", "OrigoY_L", "OrigoY_H", "OrigoZ_L", "OrigoZ_H", "MaxTXB_L", "MaxTXB_H",
                  "MinTXB_L", "MinTXB_H", "MaxTYB_L", "MaxTYB_H", "MinTYB_L", "MinTYB_H", "MaxTZB_L", "MaxTZB_H",
                  "MinTZB_L", "MinTZB_H", "OrigoU_L", "OrigoU_H", "OrigoV_L", "OrigoV_H", "OrigoW_L", "OrigoW_H",
                  "MaxUB_L",  "MaxUB_H",  "MinUB_L",  "MinUB_H",  "MaxVB_L",  "MaxVB_H",  "MinVB_L",  "MinVB_H",
                  "MaxWB_L",  "MaxWB_H",  "MinWB_L",  "MinWB_H",  "MVec_L",   "MVec_H"});
  // Model 16 has the magnetic coefficients only with the new layout. Otherwise the registers from
  // 516 on are marked unused, provided the table reaches that far.
  if (t == 17 || (t == 16 && c.magneticNewLayout))
    MagneticCoefficients(n, c);
  else if (n.lastRegister() >= 516)
    NotUsedToEnd(n, 516);
}

// From 133 on the blocks follow one another without gaps up to the last register. A block that
// grows or shrinks therefore moves the start of every block after it.
void SatelliteTagStage(NameTable& n) {
  n.Set(60, "Rel-Status");
  n.Set(133, "SharkMode", W10);
  n.Set(134, "TimeSlot", W10);
  n.SetList(135, {"L_G_LON_1", "L_G_LON_2"});
  n.NameDateTime("Rel", 137);
  // Eight prefixes with four registers each run from 143 to 174, so the next loop starts at 175.
  std::size_t r = 143;
  for (const char* p :
       {"C+3D_W_A", "Calc_W_A", "Bulk_W_A", "Stat_W_A", "Light_W_A", "Bulk_T_A", "Stat_T_A", "Light_T_A"}) {
    n.NameNumbered(p, r, 4);
    r += 4;
  }
  // Six low/high pairs take 175 to 186, just below the latitude at 187.
  r = 175;
  for (const char* p : {"Tilt_Lim", "WeDr_Lim", "Dead_DR", "Dead_T", "AcRel_D", "AcRel_T"}) {
    n.NameLowHigh(p, r);
    r += 2;
  }
  n.NameNumbered("Latitude_", 187, 4);
  n.NameNumbered("Longitud_", 191, 4);
  n.NameNumbered("SR_Orbi_", 195, 38);
  n.NameNumbered("MA_Orbi_", 233, 38);
  n.NameDateTime("Renew", 271);
  n.NameIndexed("ARGOS ID Hex", 277, 4);
  n.NameIndexed("ARGOS ID CLS", 281, 4);
  n.NameLowHigh("ArPSIZE", 285);
  n.NameLowHigh("ArXSIZE", 287);
  n.NameLowHigh("ArYSIZE", 289);
  n.NameIndexed("ArP_CRC", 291, 3);
  n.NameIndexed("ArX_CRC", 294, 3);
  n.NameIndexed("ArY_CRC", 297, 3);
  n.SetList(300, {"Timeout on GoAhead (sec)", "Timeout on ACK (sec)", "Warmup delay (sec)", "L_G_LON_3",
                  "Max elevation in Pass (\u00B0)"});
  r = 305;
  for (const char* p : {"W_BulkPacks_Cnt", "W_StatPacks_Cnt", "W_LightPacks_Cnt", "T_BulkPacks_Cnt", "T_StatPacks_Cnt",
                        "T_LightPacks_Cnt"}) {
    n.NameLowHigh(p, r);
    r += 2;
  }
  n.SetList(317, {"Major Version", "Minor Version"});
  n.NameLowHigh("LogWriteCount", 319);
  // Sensor limits and coefficient groups of four.
  struct Groups {
    const char* prefix;
    std::size_t r;
    int lastGroup;
  };
  // Groups count from 0, so a lastGroup of 5 means six groups of four: "Ti_5°" takes 24 registers,
  // 329 to 352, and "Ti_1°" goes on at 353.
  const auto groups = [&](std::initializer_list<Groups> list) {
    for (const Groups& g : list) n.NameCoefficientGroups(g.prefix, g.r, 0, g.lastGroup, 4);
  };
  n.NameMaxMin("Ti_b", 321);
  n.NameMaxMin("Ti_u", 325);
  groups({{"Ti_5\u00B0", 329, 5}, {"Ti_1\u00B0", 353, 1}});
  n.NameMaxMin("T_b", 361);
  n.NameMaxMin("T_u", 365);
  groups({{"Ttic5", 369, 5}, {"Ttic1", 393, 1}, {"T_5\u00B0", 401, 5}, {"T_1\u00B0", 425, 1}});
  n.NameMaxMin("P_b", 433);
  groups({{"Ptic5", 437, 5},
          {"Ptic1", 461, 1},
          {"Ptc5", 469, 5},
          {"Ptc1", 493, 1},
          {"P_5\u00B0", 501, 5},
          {"P_1\u00B0", 525, 1}});
  n.NameMaxMin("L_b", 533);
  groups({{"Ltic5", 537, 5},
          {"Ltic1", 561, 1},
          {"Ltc5", 569, 5},
          {"Ltc1", 593, 1},
          {"L_5\u00B0", 601, 5},
          {"L_1\u00B0", 625, 1}});
  n.NameMaxMin("X_b", 633);
  n.NameMaxMin("Y_b", 637);
  n.NameMaxMin("Z_b", 641);
  n.NameMaxMin("C_b", 645);
  n.NameLowHigh("DAC1", 649);
  n.NameLowHigh("DAC2", 651);
  n.NameLowHigh("ADC-Off", 653);
  n.NameIndexed("ADC-Gain", 655, 4);
  n.FillNotUsed(659, n.lastRegister());
}

}  // namespace

void GpsStage(NameTable& n) {
  n.SetList(24, {"NU", "N/S", "E/W", "Lati-kvad", "Long-kvad", "Prim-code"}, W9);
  n.SetList(59, {"FLAG2", "HDNSREF"}, W9);
  // The seven blocks lie seven registers apart, and only the first two registers of each are
  // renamed: 67 and 68 for block 1, 109 and 110 for block 7.
  for (int k = 1; k <= 7; ++k) {
    const std::size_t b = 66 + 7 * std::size_t(k - 1);
    n.Set(b + 1, std::to_string(k) + "_CNTH", W9);
    n.Set(b + 2, std::to_string(k) + "_CNTG", W9);
  }
  // Seven times four names take 133 to 160, so the list below can start at 161; its 39 names end
  // at 199.
  std::size_t r = 133;
  for (int k = 1; k <= 7; ++k)
    for (const char* s : {"_H", "_M", "_N0", "_N1"}) n.Set(r++, "I" + std::to_string(k) + "C" + s, W9);
  n.SetList(161, {"GPSMC_L", "GPSMC_H",  "GOODC_L", "GOODC_H", "SI_ITCV", "SI_H",    "SI_G",   "SI_M",
                  "SI_S",    "SI_N0",    "SI_N1",   "NU",      "L_ITCV",  "L_MCH",   "L_MCG",  "L_MCM",
                  "L_MCS",   "L_GPSCNT", "L_RITCV", "L_RMCH",  "L_RMCG",  "L_RMCM",  "L_RMCS", "L_RN0",
                  "L_RN1",   "L_N0",     "L_N1",    "L_ISP",   "LGCNT_L", "LGCNT_H", "TDC_1",  "TDC_2",
                  "TDC_3",   "MAXPB_L",  "MMPB_H",  "MinPB_L", "MAXTB_L", "MMTB_H",  "MINTB_L"},
            W9);
  n.SetList(380,
            {"Gain1_L", "Gain1_H", "Gain2_L", "Gain2_H", "M1HG_L", "M1HG_H", "M1LG_L", "M1LG_H", "M2HG_L", "M2HG_H",
             "M2LG_L",  "M2LG_H",  "M3HG_L",  "M3HG_H",  "M3LG_L", "M3LG_H", "M4HG_L", "M4HG_H", "M4LG_L", "M4LG_H"},
            W9);
}

void TelemetryStage(NameTable& n) {
  n.Set(54, "ISC_Cnt", W9);
  n.Set(60, "Tx_ID", W9);
  n.SetList(133, {"Pulse_L", "Pulse_H", "P_Int_L", "P_Int_H", "Pack_Int", "TestTP_ON"}, W9);
  // Fifteen names end at 153, and Type37Stage continues at 154.
  n.SetList(139,
            {"Tx_Year", "Tx_Month", "Tx_Day", "Tx_Hour", "Tx_Minute", "MES_ADR_E", "MES_ADR_P", "MES_ADR_W", "Tx_ADR_E",
             "Tx_ADR_P", "Tx_ADR_W", "MES_Cnt_l", "MES_Cnt_h", "Tx_Cnt_l", "Tx_Cnt_h"},
            W10);
  Type37Stage(n);
}

// Also the tail of TelemetryStage, so a change here shows in both layouts.
void Type37Stage(NameTable& n) {
  n.Fill(154, 162, "NU", W10);
  n.SetList(163, {"MAXPB_L", "MMPB_H", "MinPB_L", "MAXTB_L", "MMTB_H", "MINTB_L", "PSensType"}, W9);
  n.Fill(350, 352, "NU", W10);
}

// Runs the stages from general to specific. A model may be in several sets, and where two stages
// name the same register, such as 59 and 60, the one further down decides.
void ModelSpecificStages(NameTable& n, const NameContext& c) {
  const int t = c.type;
  // Comes first because later stages reuse its places, for instance the load models' coefficients
  // below.
  InnerTemperatureBlock(n, c);
  if (kSalinity[t]) SalinityStage(n, c);
  if (kTarvikFlat[t]) TarvikFlatStage(n, c);
  if (t == 8) {
    LoadCounterRegisters(n);
    n.SetList(650, {"PTCBL_H", "PTCBL_L", "PTCBH_H", "PTCBH_L", "RPLR_H", "RPLR_L"}, W9);
  }
  if (kCompassReference[t]) {
    if (t == 14)
      n.SetList(59, {"BU/AV_CNT", "Z1"});
    else
      n.SetList(59, {"DEG_REF", "DEG_CNT"});
  }
  if (kLoadCounter[t]) {
    LoadCounterRegisters(n);
    n.SetList(320, {"PTCBL_H", "PTCBL_L", "PTCBH_H", "PTCBH_L", "RPLR_H", "RPLR_L"}, W9);
    // Everything above the six names at 320 becomes unused, including what earlier stages put
    // there.
    NotUsedToEnd(n, 326);
  }
  if (kTiltCompass[t]) TiltCompassStage(n, c);
  if (IsBirdModel(t)) {
    n.SetList(59, {"MxCnt", "MxAdr"}, W9);
    n.CoefficientBlock("Ligh", gTypeTable[t].PCA);
    n.ReferenceBlock("LTR", gTypeTable[t].PTCA);
  }
  if (IsLoadModel(t)) {
    n.SetList(32, {"LC-Snr_0", "LC-Snr_1", "LC-Snr_2", "ZeroBn_0", "ZeroBn_1", "NU"}, W8);
    // InnerTemperatureBlock has already named these same groups "Ptic" for load models, at the
    // same PCA start; this call renames them.
    n.NameCoefficientGroups("LCcc", gTypeTable[t].PCA, 0, 4);
  }
  if (IsSatelliteTagModel(t)) {
    SatelliteTagStage(n);
    // The tag layout uses 195 to 232 for orbit data, so the acceleration limits at 201 to 212 must
    // not be written over it.
    return;
  }
  if (kAccelerationLimits[t]) {
    n.NameMaxMin("X_b", 201);
    n.NameMaxMin("Y_b", 205);
    n.NameMaxMin("Z_b", 209);
  }
}

}  // namespace velmora
