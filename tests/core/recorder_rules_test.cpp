/*
 * Checks the rules on memory capacity, used bytes, heart rate tables, interval texts and the
 * recorder's state. The capacity depends on model, firmware and session flags together, so a test
 * sets the flags and the current logger before it asks. GetRecorderCapacity is the base for the
 * used-bytes check, while GetMaxDataBytes gives a limit of its own. The last tests look at
 * functions that write into a session given to them, and at the resets of session fields.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>

#include "core/program_reset.h"
#include "core/measurement_definition.h"
#include "core/message_box.h"
#include "core/recorder_rules.h"
#include "core/sequence_timing.h"
#include "core_state.h"

using namespace velmora;

namespace {

class RecorderRules : public test::CoreStateTest {
 protected:
  void SetUp() override {
    CoreStateTest::SetUp();
    // The encode flag changes capacities: model 2 with firmware 15 has 21738 measurements with it
    // and 10816 without. It is set before each test and again afterwards.
    ProgramSession().gEncodeFlag = true;
    ProgramSession().gLastUplNrByte = 0;
    ProgramSession().gMeasBytesCorrected = false;
    // The definition is a global outside the session, so it needs its own clearing; the interval
    // texts would otherwise show values of an earlier test.
    gMeasurementDefinition = TMeasurementDefinition{};
  }
  void TearDown() override {
    SetMessageBoxService(nullptr);
    ProgramSession().gEncodeFlag = true;
    CoreStateTest::TearDown();
  }
  // The returned reference is valid until the next Use, which replaces the logger it points to.
  TCurrentLogger& Use(TLoggerType type, uint8_t firmware) {
    ProgramSession().gCurrentLogger = std::make_unique<TCurrentLogger>(AnyModelLogger(type, firmware));
    return *ProgramSession().gCurrentLogger;
  }
};

struct CapacityCase {
  const char* name;
  TLoggerType type;
  uint8_t firmware;
  // A plain function pointer, so the lambdas in the table cannot capture anything and reach the
  // flags through ProgramSession().
  void (*flags)();
  int32_t measurements, bytes;
};

void none() {}

}  // namespace

TEST_F(RecorderRules, CapacityByModelFirmwareAndVariant) {
  // In the first rows the count is the bytes divided by three with the rest dropped: 130751 / 3 =
  // 43583. This is no general rule: register 11 with older firmware has 130749 bytes but 43582
  // measurements, one fewer. Both columns are therefore written out.
  const CapacityCase cases[] = {
      {"model 2 newer firmware", QBXVessaNr, 21, none, 43583, 130751},
      {"model 2 older firmware", QBXVessaNr, 15, none, 21738, 65214},
      {"model 2 older, no encode flag", QBXVessaNr, 15, [] { ProgramSession().gEncodeFlag = false; }, 10816, 32448},
      {"model 2 register 11, older", QBXVessaNr, 15, [] { ProgramSession().gType2Reg11 = true; }, 43582, 130749},
      {"model 2 register 11, newer", QBXVessaNr, 16, [] { ProgramSession().gType2Reg11 = true; }, 87273, 261821},
      {"model 0 fw 15-17, variant 31", TarvikZellNr, 16,
       [] { ProgramSession().gType0Fw15to17 = ProgramSession().gType0Reg31 = true; }, 698868, 1048335},
      {"model 0 fw 22, variant 15/23", TarvikZellNr, 22,
       [] { ProgramSession().gType0Fw22 = ProgramSession().gType0Reg15or23 = true; }, 393088, 786199},
      {"model 0 fw 12-14", TarvikZellNr, 13, [] { ProgramSession().gType0Fw12to14 = true; }, 174612, 261927},
      {"model 4 register 11, newer", QBXUlvoNr, 9, [] { ProgramSession().gType4Reg11 = true; }, 262033, 786101},
      {"model 14 below firmware 5", QbxTiltNr, 4, none, 29062, 261575},
      {"model 13 firmware 8", QBXTiskNr, 8, none, 5354, 16064},
      {"model 13 firmware 9", QBXTiskNr, 9, none, 21738, 65216},
      {"model 25 below firmware 5", QbxVessaHRTnr, 4, none, 21844, 65535},
      {"model 16 old firmware", QbxMagneticNr, 4, [] { ProgramSession().gOldFwType16 = true; }, 17437, 261575},
      {"extended heart layout", QbxWiskHRTNr, 32, [] { ProgramSession().gHrtExtLayout = true; }, 699050, 2097152},
      {"model 3 fw 40 mode 1", QBXWiskNr, 40, [] { ProgramSession().gType3Fw30Mode1 = true; }, 131070, 262140},
      {"model 3 fw 35 mode 1", QBXWiskNr, 35, [] { ProgramSession().gType3Fw30Mode1 = true; }, 65535, 131070},
      {"model 19 fw 30 layout", QbxWiskHRTNr, 30, [] { ProgramSession().gType19Fw30 = true; }, 87381, 262144},
      {"model 21 register 2", TarvikCTDnr, 5, [] { ProgramSession().gType21Reg2 = true; }, 11184810, 67108864},
  };
  for (const auto& c : cases) {
    // The reset must come before c.flags(), or it would wipe the flags of the case. It also keeps
    // one case's variant from reaching the next.
    ProgramSession().Reset();
    // These two are set by hand so that the cases start alike whatever the reset leaves in them;
    // one case turns the first off and another turns the second on.
    ProgramSession().gEncodeFlag = true;
    ProgramSession().gOldFwType16 = false;
    c.flags();
    Use(c.type, c.firmware);
    int32_t m = 0, d = 0;
    GetRecorderCapacity(m, d);
    EXPECT_EQ(m, c.measurements) << c.name;
    EXPECT_EQ(d, c.bytes) << c.name;
  }
}

TEST_F(RecorderRules, SubTypeDoublesMeasurementsOnly) {
  auto& l = Use(QBXWiskNr, 15);
  l.SetSubTypeActive(true);
  ProgramSession().gSensorMode = 1;
  int32_t m = 0, d = 0;
  GetRecorderCapacity(m, d);
  // 65215 bytes hold 21738 measurements of three bytes. The sub-type makes that 43476 while the
  // bytes stay the same.
  EXPECT_EQ(m, 2 * 21738);
  EXPECT_EQ(d, 65215);
  auto& ctd = Use(QBXCTDNr, 11);
  ctd.SetSubTypeActive(true);
  // In mode 3 this model gives 392478 / 3 = 130826 although its sub-type is on.
  ProgramSession().gSensorMode = 3;
  GetRecorderCapacity(m, d);
  EXPECT_EQ(m, 130826);
  EXPECT_EQ(d, 392478);
}

TEST_F(RecorderRules, MaxDataBytesDiffersFromTheCapacity) {
  ProgramSession().gType0Fw22 = ProgramSession().gType0Reg15or23 = true;
  Use(TarvikZellNr, 22);
  // For the same model, firmware and flags GetRecorderCapacity gives 786199 bytes, so the two
  // functions cannot stand in for each other.
  EXPECT_EQ(GetMaxDataBytes(), 524063);
  // There is no session reset between the parts of this test, so the flags are taken back before
  // the next model.
  ProgramSession().gType0Fw22 = ProgramSession().gType0Reg15or23 = false;
  auto& l = Use(QBXUlvoNr, 3);
  l.RecorderNotSelected = true;
  EXPECT_EQ(GetMaxDataBytes(), 261821);
  Use(QBXCTDNr, 7);
  ProgramSession().gOldFwType5 = true;
  EXPECT_EQ(GetMaxDataBytes(), 196127);
}

TEST_F(RecorderRules, UsedBytesCheckAllowsTenBytesOfSlack) {
  auto box = std::make_shared<HeadlessMessageBox>();
  SetMessageBoxService(box);
  Use(QBXVessaNr, 21);  // 130751 bytes
  // The slack is inclusive: 130761 passes without a box and without being cut to the capacity,
  // 130762 is the first value refused.
  ProgramSession().gLastUplNrByte = 130751 + 10;
  EXPECT_TRUE(CheckMeasBytesUsed(true, true, true));
  EXPECT_FALSE(ProgramSession().gMeasBytesCorrected);
  ProgramSession().gLastUplNrByte = 130751 + 11;
  // With false as first and last argument the excess is reported but left alone, and the box
  // speaks of the MID. With all three true the value is cut to 130751, the corrected flag is set
  // and the box speaks of the RID. Both calls return false.
  EXPECT_FALSE(CheckMeasBytesUsed(false, true, false));
  EXPECT_EQ(ProgramSession().gLastUplNrByte, 130762);
  EXPECT_FALSE(CheckMeasBytesUsed(true, true, true));
  EXPECT_TRUE(ProgramSession().gMeasBytesCorrected);
  EXPECT_EQ(ProgramSession().gLastUplNrByte, 130751);
  const auto shown = box->Presented();
  // Two boxes for three calls: the call within the slack showed none.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, "Wrong MID-number of meas.bytes used");
  EXPECT_EQ(shown[0].text, "The value was not changed");
  EXPECT_EQ(shown[1].caption, "Wrong RID-number of meas.bytes used");
  EXPECT_EQ(shown[1].text, "Changed from 130762 to 130751");
  EXPECT_EQ(shown[1].flags, 0x10010u);
}

TEST_F(RecorderRules, HeartRateFrequenciesByFirmwareAndModel) {
  // The table changes between firmware 30 and 31: the same index 6 gives 304 and then 298.
  Use(QbxVessaHRTnr, 30);
  EXPECT_EQ(HrSamplingFrequency(6), 304);
  Use(QbxVessaHRTnr, 31);
  EXPECT_EQ(HrSamplingFrequency(6), 298);
  Use(QbxVessaHrtActNr, 1);
  EXPECT_EQ(HrSamplingFrequency(11), 807);
  // An index past this model's table throws instead of reading beyond it.
  EXPECT_THROW(HrSamplingFrequency(13), std::out_of_range);
}

TEST_F(RecorderRules, IntervalLinesAndSequence) {
  Use(QBXGPSNr, 17);
  TMeasurementDefinition& def = gMeasurementDefinition;
  def.NmsMiH1 = 1;
  def.NmsMiM1 = 2;
  def.NmsMiS1 = 3;
  def.NmsMiN1 = 45;
  EXPECT_EQ(FormatAlternatingIntervalLine(1), "1. Measurement interval : 01:02:03      00045\r");
  // Just intervals 1 and 2 have values in the alternating scheme; any other number gets the label
  // alone.
  EXPECT_EQ(FormatAlternatingIntervalLine(3), "3. Measurement interval : \r");
  // The sequence counts from 1 to 14, so index 0 stays unused. Odd steps take type 1 and even
  // steps type 3.
  for (int i = 1; i <= 14; ++i) def.NmsIntSeq[i] = (i % 2) ? 1 : 3;
  // The list of types counts from 0 while the texts count from 1, so entry 2 is printed as type 3.
  // The count 120 is filled to five digits and the 7 to three.
  def.NmsMeasITs[2] = {0, 30, 0, 120, 7, {}};
  EXPECT_EQ(FormatIntervalTypeLine(3), "3. Measurement interval : 00:30:00      00120     007\r");
  // Type 2 has no values and does not occur in the sequence, and gives no line at all, not even a
  // label.
  EXPECT_EQ(FormatIntervalTypeLine(2), "");
  EXPECT_EQ(SequenceText(), "1-3-1-3-1-3-1-3-1-3-1-3-1-3");
}

// The reconversion's clock of the recorders of two alternating intervals: into the session it
// is given, the program's session left alone.
TEST_F(RecorderRules, AlternatingIntervalsAndReconversionStartIntoTheSessionGiven) {
  Use(TarvikZellNr, 21);
  RecorderSession session;
  session.gCurrentLogger = std::make_unique<TCurrentLogger>(AnyModelLogger(TarvikZellNr, 21));
  TMeasurementDefinition def;
  def.NmsSiH = 0;
  def.NmsSiM = 10;
  def.NmsSiS = 0;
  // Without multiple intervals the single interval of ten minutes fills both places, 600 seconds
  // each with equal counts, so later code can alternate without a special case.
  SetupAlternatingIntervals(def, session);
  EXPECT_EQ(session.gAltInterval1, 600);
  EXPECT_EQ(session.gAltInterval2, 600);
  EXPECT_EQ(session.gAltInterval1Count, 25700);
  EXPECT_EQ(session.gAltInterval2Count, 25700);
  // 1:02:03 three times, then 0:00:30 twice.
  def.NmsMultiInterval = true;
  def.NmsMiH1 = 1, def.NmsMiM1 = 2, def.NmsMiS1 = 3, def.NmsMiN1 = 3;
  def.NmsMiH2 = 0, def.NmsMiM2 = 0, def.NmsMiS2 = 30, def.NmsMiN2 = 2;
  SetupAlternatingIntervals(def, session);
  // 1 * 3600 + 2 * 60 + 3 = 3723 seconds.
  EXPECT_EQ(session.gAltInterval1, 3723);
  EXPECT_EQ(session.gAltInterval2, 30);
  EXPECT_EQ(session.gAltInterval1Count, 3);
  EXPECT_EQ(session.gAltInterval2Count, 2);

  // 06.05.2024 07:30:45; the clock starts on the whole minute, without delay.
  session.gStartDelay = 90;
  InitStartDateTimeParts(EncodeDate(2024, 5, 6), EncodeTime(7, 30, 45, 0), session);
  const TStartTimeParts& p = session.gStartDateTimeParts;
  EXPECT_EQ((std::array<int, 6>{p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second}),
            (std::array<int, 6>{24, 5, 6, 7, 30, 0}));
  EXPECT_EQ(session.gStartDelay, 0);

  // Zeros here prove that nothing was written to the program's session by mistake, as its logger
  // is the same model and would not give an error.
  EXPECT_EQ(ProgramSession().gAltInterval1, 0);
  EXPECT_EQ(ProgramSession().gAltInterval1Count, 0);
  EXPECT_EQ(ProgramSession().gStartDateTimeParts.Year, 0);
}

TEST_F(RecorderRules, RecorderStateAndResets) {
  auto& l = Use(QBXVessaNr, 21);
  // The states are tried from the lowest up, each step changing one thing: not selected 0,
  // selected with sequence number -1 1, a sequence number from 0 2, connected 3.
  l.RecorderNotSelected = true;
  l.SetSequenceNumber(-1);
  EXPECT_EQ(GetRecorderState(), 0);
  l.RecorderNotSelected = false;
  EXPECT_EQ(GetRecorderState(), 1);
  l.SetSequenceNumber(0);
  EXPECT_EQ(GetRecorderState(), 2);
  ProgramSession().gConnected = true;
  EXPECT_EQ(GetRecorderState(), 3);
  RecorderSession& session = ProgramSession();
  session.gTimeLinearOn = true;
  session.gTimeLinearDays = 5;
  ResetTimeCorrection(session);
  EXPECT_FALSE(session.gTimeLinearOn);
  // The reset value is one day, not zero.
  EXPECT_EQ(session.gTimeLinearDays, 1);
  SetDurationsToOneDay(session);
  EXPECT_EQ(session.gMeasDuration2.Seconds, 86400);
  ClearDurations(session);
  EXPECT_EQ(session.gMeasDuration1.Minutes, 0);
}
