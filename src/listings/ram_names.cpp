// The RAM names: the satellite tag's variables, the flat maps of the heart,
// activity and telemetry recorders, the two-bank register file of the older
// microcontroller recorders, and the flat maps of the newer Tarvik recorders.
#include <string>

#include "core/link_model_rows.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/sensor_model_rows.h"
#include "listings/register_name_sets.h"
#include "listings/register_names.h"

namespace velmora {

using namespace register_name_sets;

namespace {

// Ten spaces for a register whose name column is to look blank; storing them also replaces a name
// that an earlier step put there.
const std::string kTenBlanks(10, ' ');

// Names the tag's RAM by walking a table of variables and their byte sizes, adding up the sizes to
// find where each variable starts. One byte takes the plain name, two bytes take _L and _H, and
// larger variables are numbered from _1.
void SatelliteTagRam(NameTable& n) {
  struct Variable {
    const char* name;
    std::size_t size;
  };
  // The row order is the memory layout: no register number is written down, so inserting, removing
  // or resizing a row moves every variable after it. The rows before RawDataBuffer add up to 80
  // bytes, which puts RawDataBuffer_1 on register 81 and RawDataBuffer_264 on 344; the whole table
  // covers registers 1 to 456.
  static const Variable kVariables[] = {
      {"FlagSerial", 2},
      {"FlagClock", 2},
      {"FlagTout", 2},
      {"FlagProtocol", 2},
      {"FlagExternalFlash", 1},
      {"NU", 1},
      {"FlagAnalog", 2},
      {"FlagMeasure", 2},
      {"FlagHessal", 2},
      {"FlagData", 2},
      {"FlagConvert", 2},
      {"RawDataIndex", 2},
      {"RawBufferIndex", 2},
      {"ConvertedDataIndex", 2},
      {"ConvBufferIndex", 2},
      {"NU", 1},
      {"NU", 1},
      {"LastDepthLevel", 2},
      {"DepthLevelCounter", 2},
      {"SurfaceLevelCounter", 2},
      {"PrimaryCounter", 2},
      {"LogWriteCount", 2},
      {"RawWriteAddress", 4},
      {"ConvWriteAddress", 4},
      {"CTiltWriteAddress", 4},
      {"BulkWriteAddress", 4},
      {"StatsWriteAddress", 4},
      {"LightWriteAddress", 4},
      {"BulkTransAddress", 4},
      {"StatsTransAddress", 4},
      {"LightTransAddress", 4},
      {"MeasCounter", 4},
      {"RawDataBuffer", 264},
      {"BulkInterval", 2},
      {"PassTime", 6},
      {"ClockTime", 6},
      {"LightWrite", 1},
      {"StatisticsWrite", 1},
      {"BulkWrite", 1},
      {"LightTransmit", 1},
      {"StatisticsTransmit", 1},
      {"BulkTransmit", 1},
      {"internalReleaseStep", 1},
      {"internalTransmissionStep", 1},
      {"loopTransmissionStep", 1},
      {"255", 1},
      {"numberOfPackets", 2},
      {"packetsForUs", 2},
      {"Rx Command 122 Count", 2},
      {"Detect Command 123 Count", 2},
      {"SimulationClock", 6},
      {"lastGoodLatitude", 4},
      {"lastGoodLongitude", 4},
      {"255", 31},
      {"MyArgosAddressTx", 4},
      {"MyArgosAddressRx", 4},
      {"255", 11},
      {"TempIn", 2},
      {"TempOut", 2},
      {"Pressure", 2},
      {"Light", 2},
      {"Conductivity", 2},
      {"Tilt-X", 2},
      {"Tilt-Y", 2},
      {"Tilt-Z", 2},
  };
  // Counts the bytes already passed, from 0, while registers count from 1; hence the + 1 in the
  // calls below.
  std::size_t cursor = 0;
  for (const Variable& v : kVariables) {
    const std::string name = v.name;
    if (v.size == 1) {
      n.Set(cursor + 1, name);
    } else if (v.size == 2) {
      n.Set(cursor + 1, name + "_L");
      n.Set(cursor + 2, name + "_H");
    } else {
      // MeasCounter starts with the cursor at 76, so its four bytes become MeasCounter_1 on
      // register 77 to MeasCounter_4 on 80.
      for (std::size_t i = 1; i <= v.size; ++i) n.Set(cursor + i, name + "_" + std::to_string(i));
    }
    cursor += v.size;
  }
}

// Adds prefix1 ... prefixN (two digits when `twoDigits`) to a list being built.
void Numbered(std::vector<std::string>& list, const std::string& prefix, int count, bool twoDigits = false) {
  // With twoDigits a zero goes before 1 to 9, so "Sequence" and 14 give Sequence01 to Sequence09,
  // then Sequence10 to Sequence14, all of equal length.
  for (int i = 1; i <= count; ++i) list.push_back(prefix + (twoDigits && i < 10 ? "0" : "") + std::to_string(i));
}

// Appends one name several times. The "NU" runs added this way keep the names after them on their
// registers, so the count matters as much as the text.
void Repeat(std::vector<std::string>& list, const std::string& name, int count) {
  for (int i = 0; i < count; ++i) list.push_back(name);
}

// Turns list positions into registers: element i goes to first + i. One name too many or too few
// in a list therefore shifts the rest of it.
void Put(NameTable& n, std::size_t first, const std::vector<std::string>& list, std::size_t width) {
  for (std::size_t i = 0; i < list.size(); ++i) n.Set(first + i, list[i], width);
}

// Builds one flat list of 114 names and stores it from register 1, so a name's position in the
// list is its register. The numbered and repeated runs must keep their lengths: after the first 17
// names, MeasBuff1 to MeasBuff3 take 18 to 20, ten "NU" take 21 to 30 and TickTimer1 lands on 31.
void HeartRam(NameTable& n) {
  std::vector<std::string> l = {"FlagHeartL", "FlagHeartH", "FlagMeasL",  "FlagMeasH",  "FlagProto", "FlagTimeOu",
                                "FlagCLK",    "FlagEFlash", "FlagSerial", "NextStep",   "NU",        "BadMCnt_L",
                                "BadMCnt_H",  "ExtMCnt_L",  "ExtMCnt_H",  "TempMatc_L", "TempMatc_H"};
  Numbered(l, "MeasBuff", 3);
  Repeat(l, "NU", 10);
  Numbered(l, "TickTimer", 2);
  Repeat(l, "NU", 6);
  for (const char* s : {"PCPorCount", "crc16-L",    "crc16-H",    "DataAddr1", "DataAddr2",  "DataAddr3",  "DataAddr4",
                        "Mode",       "RunStatus",  "ACT_ADR_E",  "ACT_ADR_P", "ACT_ADR_W",  "MeasCountL", "MeasCountH",
                        "SeqPtr",     "PSN",        "INDFlag",    "PcCom",     "PorCounter", "RMCounter",  "WrCountMax",
                        "RFDelay",    "Start_Year", "Start_Mont", "Start_Day", "Start_Hour", "Start_Min"})
    l.push_back(s);
  // Takes registers 66 to 79, which puts Serial-L on 80.
  Numbered(l, "Sequence", 14, true);
  for (const char* s : {"Serial-L", "Serial-H", "PrimCountL", "PrimCountH", "SeconCount"}) l.push_back(s);
  Numbered(l, "Interval", 7);
  l.push_back("DecimCount");
  Numbered(l, "Addecimat", 4);
  Numbered(l, "RFBuffer", 12, true);
  for (const char* s : {"RFCount-L", "RFCount-H", "Rx2Temp", "WriteCount", "EEPROMerr", "CLKerror"}) l.push_back(s);
  Put(n, 1, l, W10);
}

// Works like HeartRam, with a list of 114 names stored from register 1. The two maps differ in
// most names but agree on some positions: Sequence01 is on 66 and Serial-L on 80 in both.
void TelemetryRam(NameTable& n) {
  std::vector<std::string> l = {
      "FlagKrestL", "FlagKrestH", "FlagMeasL",  "FlagMeasH",  "FlagProto",  "FlagCLK",    "FlagEFlash", "FlagSerial",
      "NextStep",   "Test-TP11",  "Pulse_L",    "Pulse_H",    "P_Int_L",    "P_Int_H",    "Pack_Int",   "MeasBuff1",
      "MeasBuff2",  "MeasBuff3",  "Temp_L",     "Temp_H",     "Press_L",    "Press_H",    "T_range_l",  "T_range_h",
      "P_range_l",  "P_range_h",  "Last_T11_l", "Last_T11_h", "Last_P11_l", "Last_P11_h", "Tx_Year",    "Tx_Month",
      "Tx_Day",     "Tx_Hour",    "Tx_Min",     "MES_ADR_E",  "MES_Adr_P",  "MES_Adr_W",  "PCPorCount", "crc16-L",
      "crc16-H",    "RAW_Addr1",  "RAW_Addr2",  "RAW_Addr3",  "NU",         "Mode",       "RunStatus",  "RAW_ADR_E",
      "RAW_ADR_P",  "RAW_ADR_W",  "MeasCountL", "MeasCountH", "SeqPtr",     "ISC_Cnt",    "INDFlag",    "PcCom",
      "POR_Cnt",    "RS_Cnt",     "WrCountMax", "TX_ID",      "Start_Year", "Start_Mont", "Start_Day",  "Start_Hour",
      "Start_Min"};
  Numbered(l, "Sequence", 14, true);
  for (const char* s : {"Serial-L", "Serial-H", "PrimCnt_L", "PrimCnt_H", "SecondCnt", "R_ITCV", "R_IC0", "R_IC1",
                        "R_PS-Def", "R_S_cnt", "R_N0", "R_N1", "Temp11_L", "Temp11_H", "Press11_L", "Press11_H"})
    l.push_back(s);
  // TxBuffer_1 to TxBuffer_6 take 96 to 101 and the MES_ names 102 to 107, leaving 108 to 114 for
  // the closing seven.
  Numbered(l, "TxBuffer_", 6);
  Numbered(l, "MES_", 6);
  for (const char* s : {"MESCount-L", "MESCount-H", "TxCount-L", "TxCount-H", "WriteCount", "EEPROMerr", "CLKerror"})
    l.push_back(s);
  Put(n, 1, l, W10);
}

// Seven interval slots of the two-bank RAM, k = first..7, from register r on.
void RamSlots(NameTable& n, std::size_t r, int first) {
  // A slot is seven registers long, so with r = 164 and first = 1, slot 2 starts at 171, slot 7 at
  // 206, and the last name, 7_NCNT1, is on 212.
  for (int k = first; k <= 7; ++k)
    for (const char* s : {"_ITC", "_CNTH0", "_CNTH1", "_CNTM", "_CNTS", "_NCNT0", "_NCNT1"})
      n.Set(r++, std::to_string(k) + s, W10);
}

// Names count pairs, two registers each: 16 pairs from 270 end on 301, 32 pairs end on 333. The
// prefix is a parameter because the MP registers use the same pattern.
void MtPairs(NameTable& n, std::size_t r, const char* prefix, int count) {
  for (int k = 1; k <= count; ++k) {
    n.Set(r++, prefix + std::to_string(k) + "_L", W10);
    n.Set(r++, prefix + std::to_string(k) + "_H", W10);
  }
}

// Overwrites the parts of the first bank that differ on GPS models, so it must run after the
// common names are set. Registers between these lists, such as 39 or 123 to 125, keep the name the
// common layout gave them.
void GpsRam(NameTable& n) {
  n.SetList(32, {"FLGX/TEST1", "ITCV", "MCNTH", "MCNTG", "MCNTM", "MCNTS", "RGPSCNT"}, W10);
  n.SetList(40, {"R_MCNTH", "R_MCNTG"}, W10);
  n.SetList(46, {"S3/SDHRT", "RoundT"}, W10);
  n.SetList(59, {"FLAG2", "HDNSREF"}, W10);
  n.SetList(84, {"B0SA/S1PCN", "B1SA/B2SA", "NUMBER",    "TDATA",      "S1",        "S2",  "T/LCBASE", "MT",
                 "TX1",        "TX2",       "TX3",       "RX1",        "RX2",       "RX3", "E2PSCNT",  "E2PTCNT",
                 "E2PRCNT",    "ADTCNT",    "DAY/LCADD", "MON/SPORNR", "YEAR/SPOK", "SEC", "MIN",      "HOUR"},
            W10);
  n.Set(108, "SPCNT", W11);
  n.SetList(109,
            {"TXC1", "TXC2", "RXC1", "TEST", "RC_CNT", "RXCOUNT", "GPSC1", "GPSC2", "GPSC3", "GPSC4", "GPSCNT",
             "GPSFLAG", "COMP_H", "COMP_L"},
            W10);
  n.Set(126, "CRC/FLAG3", W10);
}

// Second-bank counterpart of GpsRam. It needs the interval slots and the filler names in place
// first, because it replaces parts of both.
void GpsRamBank2(NameTable& n) {
  for (int k = 1; k <= 7; ++k) {
    // Slot k starts at 164 + 7 * (k - 1), so b is its second register. For k = 2 that is 172,
    // where 2_CNTH replaces 2_CNTH0 and 2_CNTG on 173 replaces 2_CNTH1; the slot's other five
    // names stay.
    const std::size_t b = 165 + 7 * std::size_t(k - 1);
    n.Set(b, std::to_string(k) + "_CNTH", W10);
    n.Set(b + 1, std::to_string(k) + "_CNTG", W10);
  }
  for (int k = 1; k <= 14; ++k) n.Set(212 + k, std::to_string(k) + "_SP", W10);
  n.SetList(231, {"GPSMC_L", "GPSMC_H", "GOODC_L", "GOODC_H", "IXC_H", "IXC_M", "IXC_N0", "IXC_N1"}, W10);
}

// Renames the measurement registers with double names, one for each use of the register, split by
// a slash. The first list covers 270 to 301. The second covers 312 to 326, so 327 keeps the name
// it had before.
void GpsRamMeasurements(NameTable& n) {
  n.SetList(270,
            {"T1_L /HG1_1", "T1_H /HG1_2", "T2_L /HG1_3", "T2_H /HG1_4", "T3_L /HG2_1", "T3_H /HG2_2", "T4_L /HG2_3",
             "T4_H /HG2_4", "T5_L /HG3_1", "T5_H /HG3_2", "T6_L /HG3_3", "T6_H /HG3_4", "T7_L /LG1_1", "T7_H /LG1_2",
             "T8_L /LG1_3", "T8_H /LG1_4", "T9_L /LG2_1", "T9_H /LG2_2", "T10_L/LG2_3", "T10_H/LG2_4", "T11_L/LG3_1",
             "T11_H/LG3_2", "T12_L/LG3_3", "T12_H/LG3_4", "T13_L/PSPOK", "T13_H/CX",    "T14_L/EQC1",  "T14_H/EQC2",
             "T15_L/ECC3",  "T15_H/EQC4",  "T16_L/EQC5",  "T16_H/EQC6"},
            W11);
  n.SetList(312,
            {"MP1_L/GC1_1", "MP1_H/GC1_2", "MP2_L/GC1_3", "MP2_H/GC1_4", "MP3_L/GC2_1", "MP3_H/GC2_2", "MP4_L/GC2_3",
             "MP4_H/GC2_4", "MP5_L/GCCPR", "MP5_H/TWX", "MP6_L/LGC_L", "MP6_H/LGC_H", "MP7_L/TDC_1", "MP7_H/TDC_2",
             "MP8_L/TDC_3"},
            W11);
}

void TwoBankRam(NameTable& n, const NameContext& c) {
  const int t = c.type;
  // Chooses between two arrangements, mainly of 37 to 38, 51 to 60, 117 to 122, the slots of the
  // second bank and the measurement pairs.
  const bool alt = gAltEncoderTypes[t];
  // The firmware limit is looked up per model; from that version on, registers 33 to 35 and their
  // R_ counterparts on 40 to 42 carry the M0, M1 and Scnt names.
  const bool mso = c.firmware >= gMsoMinVersion[t];
  const auto put = [&](std::size_t first, std::initializer_list<std::string_view> names) {
    n.SetList(first, names, W10);
  };
  put(1, {"TMRO",    "PCL",   "STATUS", "FSR",   "PORTA",  "PORTB",  "PORTC",   "------", "------", "PCLATH", "INTCON",
          "PIR1",    "PIR2",  "TMR1L",  "TMR1H", "T1CON",  "TMR2",   "T2CON",   "SSPBUF", "SSPCON", "CCPR1L", "CCPR1H",
          "CCP1CON", "RCSTA", "TXREG",  "RCREG", "CCPR2L", "CCPR2H", "CCP2CON", "ADRESH", "ADCON0", "FLAGX"});
  if (mso)
    put(33, {"M0", "M1", "Scnt"});
  else
    put(33, {"MCNT0", "MCNT1", "MCNTM"});
  put(36, {"MCNTS"});
  if (alt)
    put(37, {"NCNT0", "NCNT1"});
  else
    put(37, {"S3", "ROUNDT"});
  put(39, {"R_ITCV"});
  if (mso)
    put(40, {"R_M0", "R_M1", "R_Scnt"});
  else
    put(40, {"R_MCNT0", "R_MCNT1", "R_MCNTM"});
  put(43, {"R_MCNTS", "R_NCNT0", "R_NCNT1", "ITCV", "SA_CNT", "ADR_E", "ADR_P", "ADR_W"});
  if (alt) {
    put(51, {"MES_DEF", "ADR_INC", "FLAG", "R_SAC", "GM_MN", "TRIM", "PR_CNT", "RM_CNT", "MC_CNT", "L_ROM"});
    // Patches four registers of the list just stored: 51 and 55 become "NU", and 59 and 60 take
    // E2PSCNT and E2PTCNT in place of MC_CNT and L_ROM.
    if (kInnerTemperature[t]) {
      put(51, {"NU"});
      put(55, {"NU"});
      put(59, {"E2PSCNT", "E2PTCNT"});
    }
  } else {
    put(51, {"NCNT0", "NCNT1", "ISP", "ISC_CNT", "FLAG", "TRIM", "PR_CNT", "RM_CNT", "R_SAC"});
    n.Set(60, kTenBlanks);
  }
  put(61, {"RTCNT_L", alt ? "DATAEND" : "TDCOUNT"});
  put(63, {"MDI_ADR", "TX", "RX", "I2PAGE", "I2RWADR", "COUNT", "TRDATA", "GPDATA", "RTCNT_H", "D_IT1", "R1", "R2",
           "DAC_L", "DAC_H", "E2P_NR", "E2P_R_ADR", "E2P_W_ADR", "TEMP1_L", "TEMP1_H"});
  if (kSaltRam[t])
    put(82, {"SALT1_L", "SALT1_H", "PRES1_L", "PRES1_H", "SALT0_L", "SALT0_H"});
  else
    put(82, {"TEMP2_L", "TEMP2_H", "PRES1_L", "PRES1_H", "PRES2_L", "PRES2_H"});
  put(88, {"B0SA", "B1SA", "NUMBER", "TDATA", "S1",      "S2",      "T",       "MT",     "TX1", "TX2",
           "TX3",  "RX1",  "RX2",    "RX3",   "E2PSCNT", "E2PTCNT", "E2PRCNT", "ADTCNT", "DAY", "MONTH",
           "YEAR", "SEC",  "MIN",    "HOUR",  "WDAY",    "TXC1",    "TXC2",    "RXC1",   "TEST"});
  if (alt) {
    put(117, {"S3", "ROUNDT", "TDCOUNT", "LASTROM", "TEST1", "E2PNR"});
  } else {
    put(117, {"RTCNT", "RXCOUNT"});
    if (t == 4)
      put(119, {"LASTROM", "TEST1"});
    else
      put(119, {"-------", "-------"});
    put(121, {"-------", "-------"});
  }
  // Both forms keep PCount on 123 and LCount on 127. The newer one starts two registers earlier,
  // so it also replaces whatever the branch above stored on 121 and 122, for instance TEST1 and
  // E2PNR.
  if (c.firmware < gTypeDataFormat[t])
    put(123, {"PCount", "LAdr_P", "LAdr_W", "CRC", "LCount"});
  else
    put(121, {"CRC_H", "CRCBUF", "PCount", kTenBlanks, "LAdr_W", "CRC_L", "LCount"});
  // Has to follow the common lists: it renames 62 and 71, puts the Ti names over RX2, RX3, E2PSCNT
  // and E2PTCNT on 100 to 103, and turns WDAY on 112 into "NU".
  if (kInnerTemperature[t]) {
    put(62, {"RTCNT_H"});
    put(71, {"RTCNT"});
    put(100, {"Ti1_L", "Ti1_H", "Ti2_L", "Ti2_H"});
    put(112, {"NU"});
  }
  if (IsGpsModel(t)) GpsRam(n);
  // The eight names from 82 on run up to 89 and so displace B0SA and B1SA from 88 and 89; the last
  // list gives these two their new places on 120 and 121.
  if (t == 7) {
    n.Set(47, "LC_CNT", W9);
    n.SetList(59, {"PLR_H", "PLR_L"}, W9);
    n.SetList(82, {"PRES1_L", "PRES1_H", "LCAdr_E", "LCAdr_P", "LCAdr_W", "TDCnt_1", "TDCnt_2", "TDCnt_3"}, W9);
    n.SetList(119, {"LC", "B0SA", "B1SA", "NU"}, W9);
  }
  if (kPitchRollRam[t])
    n.SetList(80, {"TEMP_L", "TEMP_H", "PRESS_L", "PRESS_H", "PITCH_L", "PITCH_H", "ROLL_L", "ROLL_H"}, W9);
  // The list from 116 runs to 122 and covers 117 and 118, where the non-alternate layout has RTCNT
  // and RXCOUNT. The double names on 107 and 108 mention the two counters again.
  if (t == 8) {
    put(47, {"LC_CNT"});
    put(59, {"PLR_H", "PLR_L"});
    n.SetList(116, {"LC", "LCAdr_E", "LCAdr_P", "LCAdr_W", "TDCnt_1", "TDCnt_2", "TDCnt_3"}, W9);
    put(107, {"Mon/RXCNT", "Year/RTCnt"});
  }
  if (kCompassReference[t]) {
    n.SetList(59, {"DEG_REF", "DEG_CNT"});
    // The block below stores TiltZ_L and TiltZ_H again on 119 and 120 but leaves 121 alone, so
    // TEST1 stays there for models that have both properties.
    if (kTiltCompassAxes[t]) n.SetList(119, {"TiltZ_L", "TiltZ_H", "TEST1  "});
  }
  // The slash names on 106 to 112 and 116 join a measurement name to the clock or test name the
  // common layout has on that register, for example V_L/YEAR on 108.
  if (kTiltCompassAxes[t]) {
    n.SetList(80, {"TEMP_L", "TEMP_H", "PRESS_L", "PRESS_H", "TiltX_L", "TiltX_H", "TiltY_L", "TiltY_H"}, W9);
    n.SetList(106, {"U_L/DAY", "U_H/MONTH", "V_L/YEAR", "V_H/SEC", "W_L/MIN", "W_H/HOUR"}, W9);
    put(112, {"ADS_R/WDAY"});
    put(116, {"ADS_W/TEST"});
    put(119, {"TiltZ_L", "TiltZ_H"});
    // Must stay after the general axis names, since it replaces the six on 106 to 111 for this one
    // model; the others set above remain.
    if (t == 14) {
      n.SetList(100, {"Z2", "Z3"}, W9);
      n.SetList(106, {"X1 /DAY", "X2 /MONTH", "X3 /YEAR", "Y1 /SEC", "Y2 /MIN", "Y3 /HOUR"}, W9);
    }
  }
  // Reuses registers spread over the bank, among them 80 to 87, where M1_L to M4_H replace the
  // temperature and pressure or salt names.
  if (IsBirdModel(t)) {
    put(59, {"mxCnt", "MxAdr", "RTCNT_L"});
    put(71, {"RTCNT_H"});
    put(75, {"EMxAdr", "EMxCnt"});
    put(80, {"M1_L", "M1_H", "M2_L", "M2_H", "M3_L", "M3_H", "M4_L", "M4_H"});
    put(100, {"RE_Cnt", "R2_Cnt"});
    put(119, {"ARCNT"});
    put(124, {"D_CNT"});
  }
  // Runs last for the first bank, so on 60 and 76 its names win over those of any block above.
  if (kRadioRam[t]) {
    put(60, {"RFD_REF"});
    n.Set(76, "RFD_CNT", W9);
  }
  // Bank 2: special registers and the first interval slots.
  put(128, {"OPTION_REG", "PLC",     "STATUS", "FSR",    "TRISA",  "TRISB",   "TRISC",   "------",  "------",
            "PCLATH",     "INTCON",  "PIE1",   "PIE2",   "PCON",   "-----",   "-----",   "SSPCON2", "PR2",
            "SSPADD",     "SSPSTAT", "------", "------", "------", "TXSTA",   "SPBRG",   "-----",   "REFCON",
            "LVDCON",     "-----",   "ADRESL", "ADCON1", "S_ITC",  "S_CNTH0", "S_CNTH1", "S_CNTM",  "S_CNTS"});
  // Names slots 1 to 7 on 164 to 212 for both arrangements; the branches below then correct what
  // differs.
  RamSlots(n, 164, 1);
  // The alternate arrangement has two slots, with a blank register after each: slot 1 ends on 170,
  // slot 2 moves up by one to 172 to 178, and 171 and 179 are blank. The Fill from 184 on is
  // needed to remove the names of slots 3 to 7 left by the RamSlots call above.
  if (alt) {
    n.Set(171, kTenBlanks);
    put(172, {"2_ITC", "2_CNTH0", "2_CNTH1", "2_CNTM", "2_CNTS", "2_NCNT0", "2_NCNT1"});
    n.Set(179, kTenBlanks);
    put(180, {"DAC1_L", "DAC1_H", "DAC2_L", "DAC2_H"});
    n.Fill(184, 238, "--------", W10);
  } else {
    RamSlots(n, 171, 2);
    for (int k = 1; k <= 14; ++k) n.Set(212 + k, std::to_string(k) + "_SP", W10);
    put(227, {"DAC1_L", "DAC1_H", "DAC2_L", "DAC2_H"});
    n.Fill(231, 238, "--------", W10);
  }
  // Placed after both branches because it replaces names they set, such as the dashes on 231 to
  // 238.
  if (IsGpsModel(t)) GpsRamBank2(n);
  put(239, {"TMRO", "PLC", "STATUS", "FSR", "------", "PORTB", "------", "------", "------", "PCLATH", "INTCON"});
  n.Fill(250, 269, "------", W10);
  // Both branches end on 343, so the dashes from 344 on fit either one. The alternate form has 32
  // MT pairs on 270 to 333 and then the ten counters; the other has 16 pairs, the counters on 302
  // to 311 and 16 MP pairs from 312.
  if (alt) {
    MtPairs(n, 270, "MT", 32);
    put(334, {"ADCTEL", "ADCTEH", "E2PESL", "E2PESH", "E2PETL", "E2PETH", "E2PEAL", "E2PEAH", "E2PERL", "E2PERH"});
  } else {
    MtPairs(n, 270, "MT", 16);
    put(302, {"ADCTEL", "ADCTEH", "E2PESL", "E2PESH", "E2PETL", "E2PETH", "E2PEAL", "E2PEAH", "E2PERL", "E2PERH"});
    MtPairs(n, 312, "MP", 16);
  }
  n.Fill(344, 349, "-------", W10);
  if (IsGpsModel(t)) GpsRamMeasurements(n);
}

// The Tarvik recorders' data buffer: "Data[  1]  " ... "Data[280]  ".
void DataBuffer(NameTable& n, std::size_t first) {
  // Covers 280 registers, so the next free one is first + 280: 293 when called with 13, 425 when
  // called with 145. Callers continue at exactly these numbers.
  for (int b = 1; b <= 280; ++b) {
    std::string number = std::to_string(b);
    // The number is right-aligned in three places. The blank count is unsigned, so a number of
    // four digits would wrap it to a huge length; 280 keeps within the limit.
    n.Set(first + std::size_t(b) - 1, "Data[" + std::string(3 - number.size(), ' ') + number + "]  ");
  }
}

// Appends 32 names, shared by both Tarvik maps. Adding or dropping one shifts the remaining list
// in each of them.
void ParameterHeaderCopy(std::vector<std::string>& l) {
  for (const char* s : {"SubTYPE", "PTN",      "PSN",      "ITEM_0",   "ITEM_1",   "P_DATE_D", "P_DATE_M", "P_DATE_Y",
                        "SW_VER",  "PCB_Arc",  "EEP_TYPE", "C_DATE_D", "C_DATE_M", "C_DATE_Y", "C_NUM",    "BP_pr_L",
                        "BP_pr_H", "I_DATE_D", "I_DATE_M", "I_DATE_Y", "I_Time_s", "I_Time_m", "I_Time_h", "S_Year",
                        "S_Month", "S_Day",    "S_Hour",   "S_Minute", "S_second", "CRC_L",    "CRC_H",    "NU"})
    l.push_back(s);
}

// Appends 67 names: 49 for seven slots of seven, 14 for the _ISP entries and 4 for the DACs. Both
// Tarvik lists end with this run.
void SlotsAndDacs(std::vector<std::string>& l) {
  for (int k = 1; k <= 7; ++k)
    for (const char* s : {"_ITCV", "_ICO", "_IC1", "_PSdef", "_Scnt", "_N0", "_N1"}) l.push_back(std::to_string(k) + s);
  for (int k = 1; k <= 14; ++k) l.push_back(std::to_string(k) + "_ISP");
  for (const char* s : {"DAC1_L", "DAC1_H", "DAC2_L", "DAC2_H"}) l.push_back(s);
}

// Covers registers 1 to 456 without a gap, so nothing of the two-bank names stored before it
// remains. Working variables and the data buffer come first and the parameter copy last.
void TarvikRam(NameTable& n) {
  n.SetList(1, {"Flag_Serial", "Flag_Clk", "Flag_TimOut", "Flag_Proto", "CLK_error", "ADC_error", "Flash_error", "NU"},
            W11);
  n.SetList(9, {"NU", "NU"}, W10);
  n.SetList(11, {"DataIndex_1", "DataIndex_2"});
  DataBuffer(n, 13);
  n.SetList(293, {"Flash_Adr_1", "Flash_Adr_2", "Flash_Adr_3", "Flash_Adr_4"});
  n.SetList(297, {"TempIn_L", "TempIn_H", "Temp_L",  "Temp_H",    "Cond_L",    "Cond_H",   "Cref_L",
                  "Cref_H",   "Press_L",  "Press_H", "ITCV",      "IC_0",      "IC_1",     "PSdef",
                  "Scnt",     "N_0",      "N_1",     "MeasCnt_0", "MeasCnt_1", "BurstNext"},
            W10);
  n.SetList(317, {"Primary_0", "Primary_1", "Secondary", "Flag_EFlash"});
  n.SetList(321, {"Flag_ADC", "Flag_Meas_L", "Flag_Meas_H", "Flag_Tarvik"}, W11);
  std::vector<std::string> l;
  ParameterHeaderCopy(l);
  for (const char* s :
       {"Channel",   "PAN_L",     "PAN_H",     "Node_L",    "Node_H", "NU",       "PC_PORCNT", "ABAR_L",    "ABAR_H",
        "PCB_Pos",   "NSNR_L",    "NSNR_H",    "PSSM",      "MODE",   "RUN_STAT", "ExF_ADR_0", "ExF_ADR_1", "ExF_ADR_2",
        "ExF_ADR_3", "MeasCnt_0", "MeasCnt_1", "MeasCnt_2", "FLAG",   "TRIM",     "PR_CNT",    "RM_CNT",    "Seq_Point",
        "Sal_HL",    "S_Year",    "S_Month",   "S_Day",     "S_Hour", "S_Minute"})
    l.push_back(s);
  SlotsAndDacs(l);
  // The list holds 32 + 33 + 67 = 132 names and so fills 325 to 456; its slots begin with 1_ITCV
  // on 390.
  Put(n, 325, l, W9);
}

// Covers 1 to 456 like TarvikRam but with the parameter copy in front, so if both run, nothing of
// the older map is left. The list must come to 132 names, 32 + 5 + 28 + 67, because the flags are
// stored at the fixed register 133.
void NewerTarvikRam(NameTable& n, const NameContext& c) {
  std::vector<std::string> l;
  ParameterHeaderCopy(l);
  // Either branch adds five names, which keeps MeasShift on register 38 whether or not the
  // recharge fields exist. The model and the recorder itself must both be marked rechargeable.
  if (kRechargeable[c.type] && c.rechargeable)
    for (const char* s : {"RchNr_L", "RchNr_H", "RchDate_D", "RchDate_M", "RchDate_Y"}) l.push_back(s);
  else
    Repeat(l, "NU", 5);
  for (const char* s : {"MeasShift", "PC_PORCNT", "ABAR_L",    "ABAR_H",    "PCB_Pos",   "NSNR_L",    "NSNR_H",
                        "PSSM",      "MODE",      "RUN_STAT",  "ExF_ADR_0", "ExF_ADR_1", "ExF_ADR_2", "ExF_ADR_3",
                        "MeasCnt_0", "MeasCnt_1", "MeasCnt_2", "FLAG",      "TRIM",      "PR_CNT",    "RM_CNT",
                        "Seq_Point", "Sal_Delay", "S_Year",    "S_Month",   "S_Day",     "S_Hour",    "S_Minute"})
    l.push_back(s);
  SlotsAndDacs(l);
  Put(n, 1, l, W9);
  n.SetList(
      133,
      {"Flag_Serial", "Flag_Clk", "Flag_TimOut", "Flag_Proto", IsUsbConductivityModel(c.type) ? "CLK_error" : "   NU",
       "ADC_error", "Flash_error", "Log_Cnt_L", "Log_Cnt_H", "NU", "DataIndex_1", "DataIndex_2"},
      W11);
  DataBuffer(n, 145);
  n.SetList(425, {"Flash_Adr_1", "Flash_Adr_2", "Flash_Adr_3", "Flash_Adr_4"});
  n.SetList(429, {"Temp_L", "Temp_H", "Press_L", "Press_H"}, W10);
  // Each of the three cases names the same six registers, 433 to 438, ahead of ITCV on 439. The
  // conductivity test comes first and so wins for a model that is also in the three-axis table.
  if (IsUsbConductivityModel(c.type))
    n.SetList(433, {"Cond_L", "Cond_H", "TempIn_L", "TempIn_H", "  NU", "  NU"}, W10);
  else if (kThreeAxisFlat[c.type])
    n.SetList(433, {"X_L", "X_H", "Y_L", "Y_H", "Z_L", "Z_H"}, W10);
  else
    n.Fill(433, 438, "  NU", W10);
  n.SetList(439, {"ITCV", "IC_0", "IC_1", "PSdef", "Scnt", "N_0", "N_1", "MeasCnt_0", "MeasCnt_1", "BurstNext"}, W10);
  n.SetList(449, {"Primary_0", "Primary_1", "Secondary", "Flag_EFlash"});
  n.SetList(453, {"Flag_ADC", "Flag_Meas_L", "Flag_Meas_H", "Flag_Tarvik"}, W11);
}

bool NewerTarvikLayout(const NameContext& c) { return HasNewerTarvikRam(c.type, c.firmware); }

}  // namespace

// Picks the RAM map for the recorder. The first three kinds have complete maps of their own and
// return at once; the rest start from the two-bank layout, which a Tarvik map may then replace.
// The table has c.ramBytes registers, and names beyond that are dropped by Set, so one map can
// serve models with less RAM.
NameTable BuildRamNames(const NameContext& c) {
  NameTable n(c.ramBytes);
  if (IsSatelliteTagModel(c.type)) {
    SatelliteTagRam(n);
    return n;
  }
  // Tested before the telemetry and two-bank cases, so the type3Fw30Mode1 flag selects the heart
  // map whatever the per-model tables say.
  if (c.type3Fw30Mode1 || kHeartRam[c.type]) {
    HeartRam(n);
    return n;
  }
  if (kTelemetryRam[c.type]) {
    TelemetryRam(n);
    return n;
  }
  TwoBankRam(n, c);
  if (kTarvikFlat[c.type]) TarvikRam(n);
  // The older and newer conditions are tested separately, and the order matters: when both hold,
  // the newer names must be written last.
  if (NewerTarvikLayout(c)) NewerTarvikRam(n, c);
  return n;
}

}  // namespace velmora
