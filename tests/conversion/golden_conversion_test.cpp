// Golden conversions of the temperature and pressure recorders: a raw data file in, every output
// file compared byte for byte with files worked out by tests/data/conversion/tp_golden.py.
#include <gtest/gtest.h>

#include <filesystem>

#include "conversion/conversion_entry.h"
#include "conversion/golden_cases.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

using test::GoldenConversionTest;
using test::Model0;
using test::Model3;
using test::Model31;
using test::PutExtended;
using test::ReadFile;
using test::TemperatureDepth;

TEST_F(GoldenConversionTest, Model3TemperatureOnly) {
  ExpectGolden(Model3(Job(3, 10, 77, "U77"), 1), "model3_t", "U77");
}

// The pressure-only variant corrected with a fixed reference temperature of 20 °C.
TEST_F(GoldenConversionTest, Model3PressureOnlyWithAReferenceTemperature) {
  ConversionJob job = Model3(Job(3, 10, 81, "U81"), 2);
  PutExtended(job.recorder.mid, 260, {1500.0L, 2.0L, 0, 0, 0, 0});
  job.settings.gTempCorPonly = true;
  job.settings.gJustPTref = 20.0L;
  ExpectGolden(job, "model3_p_ref", "U81");
}

// A reconversion of measurements 2 to 5: records straddling the range write their inside
// measurement only, and the pass stops at the end of the range.
TEST_F(GoldenConversionTest, Model3ReconversionOfARange) {
  ConversionJob job = Model3(Job(3, 10, 79, "U79"), 1);
  job.isReconvert = true;
  job.range.isReconversion = true;
  job.range.gReconAllMeas = false;
  job.range.gConvertFromNr = 2;
  job.range.gConvertToNr = 5;
  job.recorder.extraTempValid = true;  // no closing row: the range ends before it
  job.recorder.extraTempRaw = 2000;
  ExpectGolden(job, "model3_t_range", "U79");
}

// Model 3 from firmware 30 in sensor mode 1: 16-bit counts after a block marker.
TEST_F(GoldenConversionTest, Model3Firmware30SixteenBitTemperatures) {
  ConversionJob job = Model3(Job(3, 30, 80, "U80"), 1);
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.001L, 0, 0, 0, 0});
  job.recorder.type3Fw30Mode1 = true;
  ExpectGolden(job, "model3_fw30", "U80");
}

TEST_F(GoldenConversionTest, Model3PressureOnly) { ExpectGolden(Model3(Job(3, 10, 78, "U78"), 2), "model3_p", "U78"); }

// The identity reply's extra temperature closes the data as one more measurement.
TEST_F(GoldenConversionTest, Model0BelowFirmware22) {
  ConversionJob job = Model0(Job(0, 21, 500, "T500"));
  job.recorder.extraTempValid = true;
  job.recorder.extraTempRaw = 2345;
  ExpectGolden(job, "model0_fw21", "T500");
}

TEST_F(GoldenConversionTest, Model0FromFirmware22) {
  ExpectGolden(test::Model0Firmware22(Job(0, 22, 501, "T501")), "model0_fw22", "T501");
}

// Model 7, a block recorder: block headers announce the measurement steps that hold a record.
// T = -5 + 0.01·count °C, P = 0.001·count bar.
TEST_F(GoldenConversionTest, Model7WithBlockHeaders) {
  ConversionJob job = Job(7, 1, 700, "L700");
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 200, {0, 0.001L, 0, 0, 0, 0});
  ExpectGolden(job, "model7_blocks", "L700");
}

TEST_F(GoldenConversionTest, Model26TiCompensated) {
  ExpectGolden(test::Model26(Job(26, 2, 606, "O606")), "model26_ti", "O606");
}

TEST_F(GoldenConversionTest, Model1FirmwareVersion1) {
  ExpectGolden(test::Model1Firmware1(Job(1, 1, 111, "P111")), "model1_fw1", "P111");
}

TEST_F(GoldenConversionTest, Model31LoadCellInKilograms) {
  ExpectGolden(Model31(Job(31, 2, 310, "SLL310"), eKilogram), "model31_kg", "SLL310");
}

TEST_F(GoldenConversionTest, Model31LoadCellInPounds) {
  ExpectGolden(Model31(Job(31, 2, 311, "SLL311"), ePound), "model31_lb", "SLL311");
}

TEST_F(GoldenConversionTest, Model4TemperatureDepthBurst) {
  ExpectGolden(test::Model4Burst(Job(4, 5, 400, "C400")), "model4_burst", "C400");
}

// Model 4 with the other data-file choices: °F, metres, decimal comma, month first with "/",
// date and time in separate columns.
TEST_F(GoldenConversionTest, Model4WithOtherDataFileChoices) {
  ConversionJob job = TemperatureDepth(Job(4, 5, 401, "C401"));
  job.settings.gUnitsT = {eFahrenheit, 2};
  job.settings.gUnitsP = {eMeter, 2};
  job.choices = {0, 1, 1, 0, 0, 1};  // decimal comma, month first, "/", ":", tab, two columns
  job.clock.text = ClockTextFormat::FromChoices(1, 1, 0, 0, 1);
  env.datChoices = job.choices;
  env.datFormatSettings.decimalSeparator = ',';
  env.datFormatSettings.dateSeparator = '/';
  env.datFormatSettings.shortDateFormat = "mm/dd/yyyy";
  ExpectGolden(job, "model4_formats", "C401");
}

// Model 2 whose identity reply holds an extra temperature and an extra pressure.
TEST_F(GoldenConversionTest, Model2ClosingRowsFromTheIdentityReply) {
  ConversionJob job = TemperatureDepth(Job(2, 10, 126, "M126"));
  job.recorder.extraTempValid = job.recorder.extraPressValid = true;
  job.recorder.extraTempRaw = 2345;
  job.recorder.extraPressRaw = 1500;
  ExpectGolden(job, "model2_closing", "M126");
}

// Model 37: 16-bit temperature and pressure counts in records of four values, or 16-bit
// temperatures alone with its sub-type active in sensor mode 1.
ConversionJob Model37(ConversionJob job) {
  PutExtended(job.recorder.mid, 170, {-5.0L, 0.001L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 230, {0, 0.001L, 0, 0, 0, 0});
  return job;
}

TEST_F(GoldenConversionTest, Model37WordCounts) {
  ExpectGolden(Model37(Job(37, 10, 370, "DTL370")), "model37_td", "DTL370");
}

TEST_F(GoldenConversionTest, Model37TemperatureOnly) {
  ConversionJob job = Model37(Job(37, 10, 371, "DTL371"));
  job.recorder.subTypeActive = true;
  job.recorder.sensorMode = 1;
  ExpectGolden(job, "model37_t", "DTL371");
}

// Model 2 measuring every second: the dive shift runs a second pass over the same input.
TEST_F(GoldenConversionTest, Model2DiveShiftSecondPass) {
  ConversionJob job = TemperatureDepth(Job(2, 10, 124, "M124"));
  job.intervals.gIntervalSeconds[0] = 1;
  job.settings.gEnabledTSD = true;
  job.settings.gShiftTSD = 2;
  job.settings.gStartTSD = 1;
  job.settings.gEndTSD = 4;
  std::vector<std::string> copied;
  job.copyDatToGroups = [&](int sequence, uint16_t serial, int type, const std::string& path) {
    copied.push_back(std::to_string(sequence) + "/" + std::to_string(serial) + "/" + std::to_string(type) + " " +
                     ReadFile(path).substr(0, 2));
  };
  ExpectGolden(job, "model2_diveshift", "M124");
  // The group gets the finished file once a conversion (the golden case converts twice), after
  // both passes.
  EXPECT_EQ(copied, (std::vector<std::string>{"2/124/2 #B", "2/124/2 #B"}));
}

TEST_F(GoldenConversionTest, AFailedConversionHandsNothingToTheGroup) {
  ConversionJob job = TemperatureDepth(Job(2, 10, 125, "M125"));
  bool copied = false;
  job.copyDatToGroups = [&](int, uint16_t, int, const std::string&) { copied = true; };
  EXPECT_FALSE(ConvertDad(job).ok);  // no raw data file
  EXPECT_FALSE(copied);
}

}  // namespace
