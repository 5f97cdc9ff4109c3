// The recorder and type INI choices reach the work that reads them.
#include <gtest/gtest.h>

#include "conversion/out_of_range.h"
#include "core/conversion_checks.h"
#include "platform/ini_file.h"
#include "shell/oor_choices.h"
#include "shell/recorder_ini.h"

namespace velmora {
namespace {

using platform::IniFile;

// Follows recorder settings from INI text into the out-of-range tests, and the freeze definition
// out to an INI file and back. ReadRecorderIni fills RecorderIniSettings, ApplyRecorderOorChoices
// copies the choices into OorSettings and the session, and the TestOOR functions judge values
// against them. PressureModel supplies the context for reading and writing; its pressureModel flag
// decides whether the freeze section is written.
RecorderIniContext PressureModel() {
  RecorderIniContext c;
  c.model = 2;
  c.pressureModel = true;
  c.maxMeas = 21760;
  c.modelStartDelay = 2;
  c.locale = FormatSettings::Invariant();
  return c;
}

TEST(WiringSettings, TheOutOfRangeChoicesOfTheRecorderIniReachTheTests) {
  IniFile ini;
  ini.SetText(
      "[OOR]\nShow=1\nUOR=3\nUDVMax=3000\nUDVMin=100\nUUVMax=30\nUUVMin=2\n"
      "UPDVMax=3900\nUPDVMin=200\nUPUVMax=120\nUPUVMin=1\n");
  RecorderIniSettings s;
  ReadRecorderIni(ini, s, PressureModel());
  OorSettings oor;
  RecorderSession session;
  // Starts as false, so the true value below must come from `Show=1`.
  session.gOorShow = false;
  ApplyRecorderOorChoices(s, oor, session);
  EXPECT_TRUE(session.gOorShow);
  // Index 3 holds the user's minimum and index 7 the maximum. Index 2 belongs to another set and
  // must keep its value.
  EXPECT_EQ(oor.gOorDvTemp[3], 100);
  EXPECT_EQ(oor.gOorDvTemp[7], 3000);
  EXPECT_EQ(oor.gOorDvPress[3], 200);
  EXPECT_EQ(oor.gOorDvPress[7], 3900);
  EXPECT_EQ(oor.gOorDvTemp[2], 50) << "the register image's set is not the user's";
  EXPECT_EQ(oor.gOorUvTemp.Min, 2);
  EXPECT_EQ(oor.gOorUvTemp.Max, 30);
  EXPECT_EQ(oor.gOorUvPress.Max, 120);

  // The user's set is the one the test reads when the user chose it.
  oor.gOorLimitSet = 3;
  TTestOOR state;
  // The user's limits are 100 and 3000, so 3001 and 99 each miss by one.
  EXPECT_EQ(TestOORTemp(oor, 3001, state), kOorAbove);
  EXPECT_EQ(TestOORTemp(oor, 99, state), kOorBelow);
  EXPECT_EQ(TestOORTemp(oor, 2000, state), kOorInRange);
  long double depth = 121;
  TTestOORE unit;
  EXPECT_EQ(TestOOREPress(oor, depth, unit), kOorAbove);
}

TEST(WiringSettings, TheAxisMinimaGoWithTheirOwnAxis) {
  RecorderIniSettings s;
  // The values are raw maximum, raw minimum, unit maximum and unit minimum. They differ between
  // the axes, so a mix-up of X and Y or of the two minima would show.
  s.angleX = {4000, 11, 170, 3};
  s.angleY = {3900, 12, 160, 4};
  OorSettings oor;
  RecorderSession session;
  ApplyRecorderOorChoices(s, oor, session);
  EXPECT_EQ(oor.gOorDvAngle[0][3], 11);
  EXPECT_EQ(oor.gOorDvAngle[1][7], 3900);
  EXPECT_EQ(oor.gOorUvAngle[0].Min, 3);
  EXPECT_EQ(oor.gOorUvAngle[1].Min, 4);
  EXPECT_EQ(oor.gOorUvAngle[1].Max, 160);
}

TEST(WiringSettings, TheFreezeDefinitionIsWrittenAndReadForPressureModels) {
  RecorderIniSettings s;
  s.gUseFreeze = true;
  s.gFreezeFrom = 5;
  s.gFreezeTo = 40;
  s.gFreezeTemp = 1.5;
  IniFile ini;
  WriteRecorderIni(ini, s, PressureModel());
  EXPECT_EQ(ini.ReadString("FreezeDef", "UseFreeze", ""), "1");
  EXPECT_EQ(ini.ReadString("FreezeDef", "From", ""), "5");
  EXPECT_EQ(ini.ReadString("FreezeDef", "To", ""), "40");
  EXPECT_EQ(ini.ReadString("FreezeDef", "Temp", ""), "1.5");
  RecorderIniSettings back;
  ReadRecorderIni(ini, back, PressureModel());
  EXPECT_TRUE(back.gUseFreeze);
  EXPECT_EQ(back.gFreezeFrom, 5);
  EXPECT_EQ(back.gFreezeTo, 40);
  EXPECT_DOUBLE_EQ(back.gFreezeTemp, 1.5);

  IniFile empty;
  RecorderIniSettings defaults;
  // Set to true beforehand to show that reading an empty INI overwrites old values with the
  // defaults instead of leaving them.
  defaults.gUseFreeze = true;
  ReadRecorderIni(empty, defaults, PressureModel());
  EXPECT_FALSE(defaults.gUseFreeze);
  EXPECT_EQ(defaults.gFreezeFrom, 1);
  EXPECT_EQ(defaults.gFreezeTo, 100);
  EXPECT_DOUBLE_EQ(defaults.gFreezeTemp, 12.34);

  RecorderIniContext temperatureOnly = PressureModel();
  temperatureOnly.pressureModel = false;
  IniFile none;
  // The settings still have gUseFreeze on, so the context alone keeps the section out.
  WriteRecorderIni(none, s, temperatureOnly);
  EXPECT_FALSE(none.SectionExists("FreezeDef"));
}

}  // namespace
}  // namespace velmora
