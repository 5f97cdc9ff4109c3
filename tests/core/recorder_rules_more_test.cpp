/*
 * Checks rules that take their input from the program session and the current recorder: warnings,
 * calibration status, file formats, calculator inputs, GPS defaults, template names, start times
 * and the satellite tag's report. Tests first choose a model and firmware with Use, then set
 * session fields and call the rule. Messages go to a headless box that the test reads back.
 * Session, settings, box service and template hook are program-wide, so the fixture sets or clears
 * what one test could leave to the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/calculator_inputs.h"
#include "core/calibration_ranges.h"
#include "core/conversion_checks.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "core/recorder_rules.h"
#include "core/register_operations.h"
#include "core/settings_report.h"
#include "core/settings_report_texts.h"
#include "core_state.h"

using namespace velmora;

namespace {

// The box is held here and by the message service at once, which lets a test read what the rules
// presented.
class RecorderRuleState : public test::CoreStateTest {
 protected:
  void SetUp() override {
    CoreStateTest::SetUp();
    box = std::make_shared<HeadlessMessageBox>();
    SetMessageBoxService(box);
    ProgramSession().gOorShow = true;
    // With both battery flags off, the remaining life comes from the battery registers. The
    // calculator test turns both on to see the full life instead.
    ProgramSession().gBatteryLifeSet = ProgramSettings().calculator.gBatt100 = false;
    ProgramSession().gUseRbd = false;
    ProgramSession().gCalcSetup = {};
  }
  void TearDown() override {
    SetMessageBoxService(nullptr);
    // The hook can hold a lambda with references to a test's local variables, so it must not
    // outlive the test.
    ExecuteSaveNmsTemplate = nullptr;
    CoreStateTest::TearDown();
  }
  TCurrentLogger& Use(TLoggerType type, uint8_t firmware) {
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(AnyModelLogger(type, firmware));
    // The image sizes come from the logger just stored, so this has to follow the assignment. The
    // reference returned dies with the next Use, which replaces the logger.
    AllocateRegisterImages(ProgramSession().gCurrentLogger->GetMaxIndSize(),
                           ProgramSession().gCurrentLogger->GetRAMSize(), ProgramSession());
    return *ProgramSession().gCurrentLogger;
  }
  std::shared_ptr<HeadlessMessageBox> box;
};

}  // namespace

TEST_F(RecorderRuleState, OutOfRangeWarning) {
  // With no measurement out of range nothing may be shown. The count of 3 then gives one box.
  ShowOorWarning(ProgramSession());
  EXPECT_TRUE(box->Presented().empty());
  ProgramSession().gOorCountDV = 3;
  ShowOorWarning(ProgramSession());
  ASSERT_EQ(box->Presented().size(), 1u);
  EXPECT_EQ(box->Presented()[0].text,
            "There are 3 measurements outside calibration range\r"
            "For more information, please view the\rOOR- and the CIT- files");
  EXPECT_EQ(box->Presented()[0].caption, "");
  EXPECT_EQ(box->Presented()[0].flags, 0x10040u);
  // The count is still 3, so the unchanged number of boxes shows that the switch alone suppresses
  // the warning.
  ProgramSession().gOorShow = false;
  ShowOorWarning(ProgramSession());
  EXPECT_EQ(box->Presented().size(), 1u);
}

TEST_F(RecorderRuleState, CalibrationRangeStatusOfTheModelsChannels) {
  Use(QBXVessaNr, 21);
  // Temperature and pressure have status 1 and light has 2. The result is false just for the model
  // here that has the light channel; a bad status in a channel the recorder lacks does not matter.
  ProgramSession().gTempRangeBins.Status = ProgramSession().gPressRangeBins.Status = 1;
  ProgramSession().gLightRangeBins.Status = 2;
  EXPECT_TRUE(EvaluateCalibrationRangeStatus());
  EXPECT_FALSE(ProgramSession().gOorCorrPrevious);
  Use(QbxBirdNr, 7);  // temperature and light
  EXPECT_FALSE(EvaluateCalibrationRangeStatus());
  ProgramSession().gCurrentLogger->SetSubTypeActive(true);  // model 18 has no sub-type: still two channels
  EXPECT_FALSE(EvaluateCalibrationRangeStatus());
  Use(TarvikZellNr, 23);
  EXPECT_TRUE(EvaluateCalibrationRangeStatus());
}

TEST_F(RecorderRuleState, DataFileFormatFromTheChoices) {
  DatFileFormat dat;
  dat.gDatDateSepChoice = 2;
  dat.gDatTimeSepChoice = 1;
  dat.gDatFieldSepChoice = 1;
  dat.gDatDateFormat = 1;
  dat.gDatDecimalPoint = 0;
  dat.gDatDateTimeTogether = 0;
  ApplyDatFormatSettings(FormatSettings::Invariant(), dat);
  // Choice 1 is a space, and it forces gDatDateTimeTogether from 0 to 1. With the tab further down
  // the 0 stays. Despite its name, 0 means one field for both.
  EXPECT_EQ(dat.gDatFieldSeparator, ' ');
  EXPECT_EQ(dat.gDatDateTimeTogether, 1);
  EXPECT_FALSE(dat.gDatDateTimeTogether == 0);  // date and time in two fields
  EXPECT_EQ(dat.gDatFormatSettings.shortDateFormat, "mm-dd-yyyy");
  EXPECT_EQ(dat.gDatFormatSettings.longTimeFormat, "hh.mm.ss");
  EXPECT_EQ(dat.gDatFormatSettings.decimalSeparator, ',');
  dat.gDatFieldSepChoice = 0;
  dat.gDatDateTimeTogether = 0;
  // The time choice is still 1, the point, from the first half. Choosing points for the date makes
  // the call change that choice to 0 as well, not just the separator.
  dat.gDatDateSepChoice = 0;
  ApplyDatFormatSettings(FormatSettings::Invariant(), dat);
  EXPECT_EQ(dat.gDatFieldSeparator, '\t');
  EXPECT_TRUE(dat.gDatDateTimeTogether == 0);  // date and time in one field
  EXPECT_EQ(dat.gDatDateSeparator, '.');
  // Beside a date of points the time takes a colon, the point chosen or not: the conversion
  // writes it so, and the files are read back with these settings.
  EXPECT_EQ(dat.gDatTimeSepChoice, 0);
  EXPECT_EQ(dat.gDatTimeSeparator, ':');
  EXPECT_EQ(dat.gDatFormatSettings.longTimeFormat, "hh:mm:ss");
}

TEST_F(RecorderRuleState, CalculatorInputsOfAConnectedRecorder) {
  auto& l = Use(QBXVessaNr, 21);
  ProgramSession().gConnected = true;
  TMBC_RES half;
  // High and low byte form the word 0x8000 = 32768, so a little over half of the 65535 remains:
  // 46750 gives 23375.36, stored as 23375.
  half.BLN_H = 0x80;
  half.BLN_L = 0x00;
  RecorderSession& session = ProgramSession();
  UserSettings& settings = ProgramSettings();
  session.MBCalcResult.set(half);
  InitCalculatorInputs(EncodeDate(2026, 12, 14), false, settings, session);
  EXPECT_EQ(session.gCalcSetup.TotMEM, 130751);
  EXPECT_EQ(session.gCalcSetup.TLife, 46750);
  EXPECT_EQ(session.gCalcSetup.BEL, 23375);  // 46750 * 32768 / 65535, rounded
  EXPECT_EQ(session.gCalcSetup.Header, " Temp   Depth");
  EXPECT_EQ(session.gCalcSetup.P1St, "  Temp.");
  EXPECT_EQ(session.gCalcSetup.P2St, "  Depth");
  EXPECT_EQ(session.gCalcSetup.SAR, 10);
  EXPECT_EQ(session.gCalMinVersion, 1);
  // With both flags set the battery word is ignored: BEL equals TLife although the registers still
  // say half.
  settings.calculator.gBatt100 = true;
  session.gBatteryLifeSet = true;
  InitCalculatorInputs(0, false, settings, session);
  EXPECT_EQ(session.gCalcSetup.BEL, 46750);
  // Without a selected recorder the reset falls back to general values, with dashes for the third
  // sensor and the sub-type off.
  l.RecorderNotSelected = true;
  ResetCalculatorInputs(EncodeDate(2026, 12, 14), session);
  EXPECT_EQ(session.gCalcSetup.LTP, 60);
  EXPECT_EQ(session.gCalcSetup.P3St, "  -----");
  EXPECT_FALSE(l.SubTypeActive());
  // This destroys the logger behind `l`, so the checks below fetch the current one again. For this
  // model and firmware the reset itself turns the sub-type on and sets the sensor mode to 1.
  Use(QBXTiskNr, 10);
  ResetCalculatorInputs(0, session);
  EXPECT_TRUE(ProgramSession().gCurrentLogger->SubTypeActive());
  EXPECT_EQ(ProgramSession().gSensorMode, 1);
  EXPECT_EQ(session.gCalcSetup.ST, 1);
}

TEST_F(RecorderRuleState, EstimatedCountAndGpsDefaults) {
  RecorderSession& session = ProgramSession();
  TMBC_RES counted;
  counted.MF10St = "12345";
  session.MBCalcResult.set(counted);
  EXPECT_EQ(EstimatedMeasurementCount(session), 12345);
  // Text that is no number throws; callers cannot count on getting 0.
  counted.MF10St = "n/a";
  session.MBCalcResult.set(counted);
  EXPECT_THROW(EstimatedMeasurementCount(session), std::invalid_argument);
  // Nines in each field make it visible that the reset really writes its defaults.
  ProgramSession().gGpsSettings = {9, 9, 9, 9, 9};
  session.gGpsUseCodeFormats = true;
  EXPECT_FALSE(ResetGpsSettings(session));
  EXPECT_EQ(ProgramSession().gGpsSettings[2], 60);
  EXPECT_EQ(session.gGpsCodeFormats.LK, 20);
  EXPECT_FALSE(session.gGpsUseCodeFormats);
}

TEST_F(RecorderRuleState, TemplateName) {
  auto& l = Use(QBXVessaNr, 21);
  l.SetSerialNumber(42);
  gMeasurementDefinition.NmsMultiInterval = true;
  bool asked = false;
  // The hook takes the place of the question to the user and answers yes. It holds `asked` by
  // reference, which is why TearDown clears it.
  ExecuteSaveNmsTemplate = [&] {
    asked = true;
    return true;
  };
  FormatSettings fs = FormatSettings::Invariant();
  EXPECT_TRUE(AskSaveNmsTemplate(EncodeDate(2026, 12, 14) + EncodeTime(9, 5, 7, 0), fs));
  EXPECT_TRUE(asked);
  // The name is built from the time passed in: 20261214, then M, then 090507 with leading zeros.
  // MI at the end comes from NmsMultiInterval, and the serial number 42 does not appear.
  EXPECT_EQ(gMeasurementDefinition.NmsTemplateName, "MST20261214M090507MI");
  EXPECT_EQ(gMeasurementDefinition.NmsTemplateType, "QBX Vessa");
  EXPECT_TRUE(gMeasurementDefinition.NmsGenIM);
}

TEST_F(RecorderRuleState, StartPartsAndSmallRecords) {
  Use(QBXVessaNr, 21);
  TStartTimeParts p;
  // Mind the argument order: year, month, second, minute, hour, day. This call means 10:30:15 on
  // 14 December 2026.
  SetStartPartsFromParts(p, 2026, 12, 15, 30, 10, 14);
  EXPECT_EQ(p.Year, 26);
  EXPECT_EQ(p.Second, 15);
  EXPECT_EQ(StartTimePartsToDateTime(p), EncodeDate(2026, 12, 14) + EncodeTime(10, 30, 15, 0));
  // Years from 2000 are stored as two digits, 2026 as 26, and converted back by adding 2000. 1999
  // cannot be told that way and stays whole.
  SetStartPartsFromParts(p, 1999, 1, 0, 0, 0, 1);
  EXPECT_EQ(p.Year, 1999);
  // From a date and time the seconds are dropped: 3:04:05 is stored as 3:04:00.
  SetStartPartsFromDateTime(p, EncodeDate(2027, 1, 2), EncodeTime(3, 4, 5, 0));
  EXPECT_EQ(p.Year, 27);
  EXPECT_EQ(p.Minute, 4);
  EXPECT_EQ(p.Second, 0);

  // Flags start as true so that a flag the clearing misses would show. The value 7 is kept on
  // purpose: clearing switches a slot off without losing its number.
  TIntervalSlot slot{true, 7, true, true, 3, true, true, 2, true, true, true, true, true};
  ClearPrimarySecondaryRecord(slot);
  EXPECT_FALSE(slot.Enabled);
  EXPECT_EQ(slot.Value, 7);
  EXPECT_FALSE(slot.BigHrBuffer);
  SetPrimaryFlag(slot, 1);
  EXPECT_TRUE(slot.Primary);
  TSatTagRegisterSettings s;
  EXPECT_EQ(SetRunMode(s, 2), 2);
  EXPECT_EQ(s.RunMode, 2);
}

TEST_F(RecorderRuleState, SatelliteTagBlockOnlyForTheTag) {
  Use(QBXVessaNr, 21);
  std::string out;
  TSatTagRegisterSettings s;
  // For a model other than the tag the text must stay untouched, so a report can call this without
  // asking for the model first.
  WriteSatelliteTagSettings(out, s, 25, FormatSettings::Invariant());
  EXPECT_EQ(out, "");
  Use(PTHessalNr, 35);
  // 7 is no known run mode and has to come out as a word, not as an error. The transmit mode is
  // not set here, so its line shows the record's default.
  s.RunMode = 7;
  s.BulkTransmissions = 3;
  s.BulkMeasurements = 12;
  WriteSatelliteTagSettings(out, s, 25, FormatSettings::Invariant());
  EXPECT_NE(out.find("\tRecorder run mode       : Undefined\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\tBulk trans. / meas.     : 3 / 12\r\n"), std::string::npos);
  EXPECT_NE(out.find("\tTransmit mode           : Tx only when released (Tuna mode)\r\n"), std::string::npos);
}
