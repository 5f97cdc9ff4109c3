/*
 * Checks how a recorder's settings travel to INI keys and back. Writing takes them from one
 * RecorderIniSettings and reading puts them into another, often in a different field: DataPath
 * returns as gRecorderDataPath, and an "AtRetrieve" switch can return as the current one. The
 * RecorderIniContext steers both directions, since model number, model flags and locale decide
 * which keys count and what a missing key gives. Tests therefore use the same context for both
 * unless the difference is the point. Work is done on an IniFile in memory, except where the file
 * functions themselves are tested.
 */
#include "shell/recorder_ini.h"

#include <gtest/gtest.h>

#include "core/date_time.h"
#include "platform/ini_file.h"
#include "temp_dir.h"

namespace velmora {
namespace {

using platform::IniFile;

// The maximum count and start delay are distinctive values that come back as defaults when their
// keys are missing. Flags such as pressureModel, tiltCompType and multiMode are left for each test
// to set, and the invariant locale keeps the host's regional settings out of the results.
RecorderIniContext RecorderContext(int model) {
  RecorderIniContext c;
  c.model = model;
  c.maxMeas = 21760;
  c.modelStartDelay = 2;
  c.locale = FormatSettings::Invariant();
  return c;
}

TEST(RecorderIni, MissingFileReadsTheDefaults) {
  IniFile ini;
  RecorderIniContext c = RecorderContext(8);  // salinity, logic level
  c.pressureModel = true;
  RecorderIniSettings s;
  // Starting from false shows that the read itself sets the switch to true.
  s.gDisableInnerTempCorrection = false;
  ReadRecorderIni(ini, s, c);
  EXPECT_EQ(s.gRecorderDataPath, "");
  EXPECT_EQ(s.TestLastUplMeasNr, 0u);
  EXPECT_FALSE(s.gOffsetT.on);
  EXPECT_EQ(s.gOffsetT.value, -1);
  EXPECT_EQ(s.gOffsetSal.startPoint, 1);
  EXPECT_TRUE(s.gDisableInnerTempCorrection);
  EXPECT_TRUE(s.gDensityAdjusAtRetrieve);
  EXPECT_TRUE(s.gUseSWD);
  EXPECT_EQ(s.temperature.dvMax, 4090);
  EXPECT_EQ(s.temperature.uvMin, -5);
  EXPECT_EQ(s.pressure.uvMax, 900);
  EXPECT_EQ(s.conductivity.uvMax, 70);
  EXPECT_EQ(s.conductivity.uvMin, 4);
  EXPECT_EQ(s.salinityUvMax, 50);
  EXPECT_EQ(s.gLastReconStartNr, 1);
  EXPECT_EQ(s.gLastReconEndNr, 21760);  // the model's maximum measurement count
  EXPECT_EQ(s.gLastReconStartDate, 2000.0);
  EXPECT_EQ(s.gLogicMValue, 1);  // "Value" 10 div 10
  EXPECT_EQ(s.gLogicSource, 1);
  EXPECT_EQ(s.NmsExtraDelay, 2);
}

TEST(RecorderIni, KeysWrittenAndReadBack) {
  test::TempDir dir;
  const auto file = (dir / "T1234.INI").string();
  RecorderIniContext c = RecorderContext(5);
  c.pressureModel = true;
  RecorderIniSettings s;
  s.DataPath = "/d/QBXCTD/T1234/";
  s.LastUplMeasNr = 17;
  s.gLastUplNrData = 1200;
  s.gLastUplNrByte = 3600;
  // The order is value, on, on at retrieve, start point.
  s.gOffsetT = {0.25, true, true, 1};
  s.gLinEstT = {true, true};
  s.gOffsetP = {1.5, true, false, 1};
  s.gDensityAdjusAtRetrieve = false;
  s.gUseSWD = false;
  s.gOcrLinCalcAtRetrieve = true;
  s.gOffsetSal = {-0.5, true, true, 7};
  s.gZeroOorSal = true;
  // Written in milliseconds and read back in seconds: 3000 returns as an NmsExtraDelay of 3.
  s.NmsMeasDD = 3000;
  s.gOorShow = true;
  s.gOorUor = 2;
  // The order is dvMax, dvMin, uvMax, uvMin, the same for all three limit sets.
  s.temperature = {4000, 20, 40, -2};
  s.pressure = {3000, 30, 500, 1};
  s.conductivity = {3500, 15, 60, 5};
  s.salinityUvMax = 45;
  s.salinityUvMin = 3;
  s.gLastReconStartNr = 5;
  s.gLastReconEndNr = 900;
  s.gLastReconStartDate = EncodeDate(2024, 2, 29);
  s.gLastReconStartTime = EncodeTime(23, 59, 58, 0);
  s.RecentMeasurements = {"/d/1T1234.DAT", "/d/2T1234.DAT"};
  WriteRecorderIniFile(file, s, c);

  RecorderIniSettings r;
  // The swap must be cleared by reading, so it's set beforehand to make the change visible.
  r.gSwapXZ = true;
  ReadRecorderIniFile(file, r, c);
  EXPECT_FALSE(r.gSwapXZ);
  EXPECT_EQ(r.gRecorderDataPath, "/d/QBXCTD/T1234/");
  EXPECT_EQ(r.TestLastUplMeasNr, 17u);
  EXPECT_EQ(r.readLastUplNrData, 1200);
  EXPECT_EQ(r.readLastUplNrByte, 3600);
  EXPECT_EQ(r.gOffsetT.value, 0.25);
  EXPECT_TRUE(r.gOffsetT.on && r.gOffsetT.onAtRetrieve);
  EXPECT_TRUE(r.gLinEstT.on && r.gLinEstT.onAtRetrieve);
  EXPECT_EQ(r.gOffsetP.value, 1.5);
  EXPECT_FALSE(r.gDensityAdjusAtRetrieve);
  EXPECT_FALSE(r.gUseSWD);
  EXPECT_TRUE(r.gOcrLinCalcAtRetrieve);
  EXPECT_EQ(r.gOffsetSal.value, -0.5);
  EXPECT_EQ(r.gOffsetSal.startPoint, 7);
  EXPECT_TRUE(r.gZeroOorSal);
  EXPECT_EQ(r.NmsExtraDelay, 3);
  EXPECT_TRUE(r.gOorShow);
  EXPECT_EQ(r.gOorUor, 2);
  EXPECT_EQ(r.temperature.dvMax, 4000);
  EXPECT_EQ(r.temperature.uvMin, -2);
  EXPECT_EQ(r.pressure.dvMin, 30);
  EXPECT_EQ(r.pressure.uvMax, 500);
  EXPECT_EQ(r.conductivity.uvMin, 5);
  EXPECT_EQ(r.salinityUvMax, 45);
  EXPECT_EQ(r.salinityUvMin, 3);
  EXPECT_EQ(r.gLastReconStartNr, 5);
  EXPECT_EQ(r.gLastReconEndNr, 900);
  EXPECT_EQ(r.gLastReconStartDate, EncodeDate(2024, 2, 29));
  // A time is a fraction of a day rebuilt from text, so a tiny rounding difference is allowed. The
  // date above is compared exactly.
  EXPECT_DOUBLE_EQ(r.gLastReconStartTime, EncodeTime(23, 59, 58, 0));
  EXPECT_EQ(r.RecentMeasurements, s.RecentMeasurements);

  // Opening the file afresh checks the text on disk, which a reader and writer sharing the same
  // mistake would hide.
  const IniFile written(file);
  EXPECT_EQ(written.ReadString("LastReconUserDef", "StartDate", ""), "2024-02-29");
  EXPECT_EQ(written.ReadString("LastReconUserDef", "StartTime", ""), "23:59:58");
  EXPECT_TRUE(written.ValueExists("Settings Pressure", "ATM correction"));
}

// The key is written as 0 for model 3 too, yet reading with model 3 ignores it and gives true.
// Only model 26 takes the stored 0.
TEST(RecorderIni, InnerTemperatureSwitchIsReadForType26Only) {
  IniFile ini;
  RecorderIniSettings s;
  s.gDisableInnerTempCorrection = false;
  WriteRecorderIni(ini, s, RecorderContext(3));
  EXPECT_EQ(ini.ReadString("Settings Temperature", "Disable inner temp correction", ""), "0");
  RecorderIniSettings r;
  ReadRecorderIni(ini, r, RecorderContext(3));
  EXPECT_TRUE(r.gDisableInnerTempCorrection);
  ReadRecorderIni(ini, r, RecorderContext(26));
  EXPECT_FALSE(r.gDisableInnerTempCorrection);
}

TEST(RecorderIni, Type9WritesTiltAnd2DKeysFromOneValueAndReadsOnly2D) {
  IniFile ini;
  RecorderIniContext c = RecorderContext(9);
  RecorderIniSettings s;
  s.gXAdjust = 1.25;
  s.g2DAdjusAtRetrieve = true;
  WriteRecorderIni(ini, s, c);
  EXPECT_EQ(ini.ReadString("Measurments", "2D-XAdjust", ""), "1.25");
  EXPECT_EQ(ini.ReadString("OOR", "UXUVMax", ""), "180");
  // The two keys now disagree, so getting 1.25 back proves that the 2D key was the one read.
  ini.WriteString("Measurments", "Tilt-XAdjust", "9");  // not read for this model
  RecorderIniSettings r;
  ReadRecorderIni(ini, r, c);
  EXPECT_EQ(r.gXAdjust, 1.25);
  EXPECT_TRUE(r.g2DAdjust);
}

TEST(RecorderIni, TiltModelsWriteBothKeySetsAndReadTheTiltKeys) {
  IniFile ini;
  RecorderIniContext c = RecorderContext(14);
  c.tiltCompType = true;
  RecorderIniSettings s;
  s.gXAdjust = 2;
  s.gZAdjust = 3;
  // Set as the retrieve switch, it comes back as the current switch gTiltNewOrigo.
  s.gTiltNewOrigoRetrieve = true;
  WriteRecorderIni(ini, s, c);
  EXPECT_TRUE(ini.ValueExists("Measurments", "Tilt-XAdjust"));
  EXPECT_TRUE(ini.ValueExists("Measurments", "2D-XAdjust"));
  EXPECT_TRUE(ini.ValueExists("Measurments", "N_Zmax"));
  RecorderIniSettings r;
  ReadRecorderIni(ini, r, c);
  EXPECT_EQ(r.gZAdjust, 3);
  EXPECT_TRUE(r.gTiltNewOrigo);
}

TEST(RecorderIni, MagneticLimitsGiveMidsAndSpansAndStatisticsDefaults) {
  IniFile ini;
  ini.WriteInteger("Measurments", "Umin", 10000);
  ini.WriteInteger("Measurments", "Umax", 30000);
  // Vmin is missing and defaults to 15000, so the middle is (15000 + 14000) / 2 = 14500 and the
  // span is the distance, 1000. For U the keys give a middle and a span of 20000 each.
  ini.WriteInteger("Measurments", "Vmax", 14000);  // below the minimum: the span stays positive
  RecorderIniSettings r;
  ReadRecorderIni(ini, r, RecorderContext(16));
  EXPECT_EQ(r.gUMid, 20000);
  EXPECT_EQ(r.gUSpan, 20000);
  EXPECT_EQ(r.gVMid, 14500);
  EXPECT_EQ(r.gVSpan, 1000);
  EXPECT_EQ(r.gWSpan, 10000);
  // gStat holds a minimum and a maximum per axis in the order X, Y, Z, U, V, W, which puts the W
  // pair at 10 and 11.
  EXPECT_EQ(r.gStat[11], 17000);  // StatW_max
  EXPECT_EQ(r.gStat[10], 15000);

  RecorderIniSettings s;
  s.gStat = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  IniFile stats;
  WriteStatistics(stats, s);
  // The section lists its keys in the order they were written, so this also fixes the order of the
  // array.
  EXPECT_EQ(stats.ReadSection("Measurments"),
            (std::vector<std::string>{"StatX_min", "StatX_max", "StatY_min", "StatY_max", "StatZ_min", "StatZ_max",
                                      "StatU_min", "StatU_max", "StatV_min", "StatV_max", "StatW_min", "StatW_max"}));
}

TEST(RecorderIni, LogicLevelFromTheOldValueUnlessMultipleMode) {
  IniFile ini;
  ini.WriteInteger("LogicLevel", "Value", 45);
  RecorderIniSettings r;
  ReadRecorderIni(ini, r, RecorderContext(7));
  // The old value is divided by 10 and the rest dropped: 45 gives 4. Once MValue exists it wins
  // and is taken undivided, so 12 stays 12.
  EXPECT_EQ(r.gLogicMValue, 4);
  ini.WriteInteger("LogicLevel", "MValue", 12);
  ReadRecorderIni(ini, r, RecorderContext(7));
  EXPECT_EQ(r.gLogicMValue, 12);
  RecorderIniContext multi = RecorderContext(7);
  multi.multiMode = true;
  RecorderIniSettings m;
  ReadRecorderIni(ini, m, multi);
  // Multiple mode gives source 0, where the defaults test for a single-mode recorder expects 1.
  EXPECT_EQ(m.gLogicSource, 0);
}

TEST(RecorderIni, RegionalDatesOfEarlierFilesStillRead) {
  FormatSettings us;
  us.dateSeparator = '/';
  us.shortDateFormat = "m/d/yyyy";
  RecorderIniContext c = RecorderContext(13);
  c.locale = us;
  IniFile ini;
  // The 29 can't be a month, so the date reads correctly only if the context's month-first format
  // is used.
  ini.WriteString("LastReconUserDef", "StartDate", "2/29/2024");
  RecorderIniSettings r;
  ReadRecorderIni(ini, r, c);
  EXPECT_EQ(r.gLastReconStartDate, EncodeDate(2024, 2, 29));
}

TEST(RecorderIni, ByteOutOfRangeRaisesAfterWritingBackAndClearsTheSwap) {
  test::TempDir dir;
  // A byte ends at 255, so 300 raises the range error instead of being wrapped or cut.
  const auto file = dir.WriteText("R.INI", "[OOR]\r\nUOR=300\r\n");
  RecorderIniSettings r;
  r.gSwapXZ = true;
  EXPECT_THROW(ReadRecorderIniFile(file.string(), r, RecorderContext(13)), platform::IniRangeError);
  // The swap has to be cleared even though the read ended in an exception, so the caller isn't
  // left with the old setting.
  EXPECT_FALSE(r.gSwapXZ);
}

TEST(SequenceReconNr, KeyIsTheSequenceNumber) {
  IniFile ini;
  // A sequence without a key reads as 0. The key is the plain decimal number, so each sequence has
  // its own entry in the section.
  EXPECT_EQ(ReadSequenceReconNr(ini, 12), 0);
  WriteSequenceReconNr(ini, 12, 3);
  EXPECT_EQ(ini.ReadString("SeqReconNr", "12", ""), "3");
  EXPECT_EQ(ReadSequenceReconNr(ini, 12), 3);
}

}  // namespace
}  // namespace velmora
