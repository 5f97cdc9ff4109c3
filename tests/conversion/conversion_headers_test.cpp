/*
 * Compares the header text of a data file with lines worked out in advance. Inputs fills the
 * fields common to the tests, and each test then switches on corrections and looks for their
 * remarks. A remark depends on the recorder type as well as on the switch.
 */
#include <gtest/gtest.h>

#include "conversion/conversion_headers.h"

using namespace velmora;

namespace {

// The inputs keep a pointer to the settings, so the settings must outlive them. A later change to
// the settings is seen by the same inputs, which the drift test relies on when it switches the
// correction off.
HeaderInputs Inputs(int type, const ConversionSettings& settings) {
  HeaderInputs in;
  in.typeNr = type;
  in.recorderText = "2-C402";
  in.dateTimeText = "04.03.2024 10:20:30";
  in.settings = &settings;
  return in;
}

// The correction remarks of a temperature-depth recorder's data file, worked out by hand.
TEST(ConversionHeaders, DataFileNamesTheCorrectionsApplied) {
  ConversionSettings s;
  s.gUnitsT = {eCelsius, 3};
  s.gUnitsP = {eBar, 3};
  s.gPressDriftOn = true;
  s.gCondDriftOn = true;  // not a conductivity recorder: no remark
  HeaderInputs in = Inputs(4, s);
  in.corrections.pressDriftAmount = 25;
  in.corrections.pressDriftDays = 30;
  in.corrections.timeLinearOn = true;
  in.corrections.timeLinearDays = 7;
  in.corrections.condCorrFlag = true;
  in.corrections.condLoadMeasured = 1.5L;
  in.corrections.condLoadReal = 1.25L;
  ColumnTitles titles;
  // Amounts and days are padded on the left to five characters, so 25 is written as three spaces
  // and 25. The loads have three decimals, 1.5 becoming 1.500.
  EXPECT_EQ(DatHeader(in, {}, titles),
            "#0\tDate-time:\t04.03.2024 10:20:30\r\n#1\tRecorder:\t2-C402\r\n#2\tFile type:\t1\r\n"
            "#3\tColumns:\t4\r\n#4\tChannels:\t2\r\n#5\tField separation:\t0\r\n#6\tDecimal point:\t1\r\n"
            "#7\tDate def.:\t0\t0\r\n#8\tTime def.:\t0\r\n"
            "#9\tChannel 1:\tTemperature(\u00b0C)\tTemp(\u00b0C)\t3\t1\r\n"
            "#10\tChannel 2:\tPressure(Bar)\tPress(Bar)\t3\t1\r\n#11\tReconvertion:\t0\r\n"
            "#19\tLine color:\t1\t2\t3\t4\r\n#27\tPressure linear correction:\t   25\t   30\r\n"
            "#29\tTime linear correction:\tNst\t    7\r\n#30\tTrend Type Number:\t1\r\n"
            "#31\tConductivity load correction:\t1\t1.500\t1.250\r\n");
}

TEST(ConversionHeaders, ConductivityDriftIsNamedForTheConductivityRecorders) {
  ConversionSettings s;
  s.gCondDriftOn = true;
  HeaderInputs in = Inputs(8, s);
  in.corrections.condDriftDays = 10;
  ColumnTitles titles;
  // The line break in front of #26 makes sure that the remark starts a line of its own.
  EXPECT_NE(DatHeader(in, {}, titles).find("\r\n#26\tConductivity linear correction:\tNst\t   10\r\n"),
            std::string::npos);
  s.gCondDriftOn = false;
  EXPECT_EQ(DatHeader(in, {}, titles).find("#26"), std::string::npos);
}

}  // namespace
