// Golden conversions of the temperature and pressure recorders: a raw data file in, every output
// file compared byte for byte with files worked out by tests/data/conversion/tp_golden.py.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>

#include "conversion/conversion_entry.h"
#include "conversion/conversion_fixture.h"
#include "conversion/golden_job.h"
#include "core/extended_float.h"
#include "core/message_box.h"
#include "core/model_table.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

using test::PutExtended;
using test::ReadFile;

class GoldenConversionTest : public test::ConversionFolderTest {
protected:
  GoldenConversionTest() : ConversionFolderTest("velmora_gold_") {}

  // A recorder of the given model with one measurement a minute from 02.01.2024 12:00:00.
  ConversionJob Job(int type, int recVersion, uint16_t serial, const std::string& name) {
    ConversionJob job;
    job.path = (dir / (name + ".DAT")).string();
    job.recorder.typeNr = type;
    job.recorder.recVersion = recVersion;
    job.recorder.serialNumber = serial;
    job.recorder.sequenceNr = 2;
    job.recorder.recorderName = name;
    job.recorder.sequenceNrText = "2-";
    job.recorder.mid.assign(gTypeTable[static_cast<size_t>(type)].MaxInd, 0);
    test::SetGoldenSettings(job, env, 3);
    return job;
  }

  // Converts the golden case's raw file and compares every output with the golden files; the
  // outputs are exactly the golden files besides the input.
  void ExpectGolden(const ConversionJob& job, const std::string& folder, const std::string& name) {
    const fs::path golden = fs::path(VELMORA_TEST_DATA) / "conversion" / folder;
    fs::copy_file(golden / (name + ".DAD"), dir / (name + ".DAD"));
    const ConversionResult r = ConvertDad(job);
    ASSERT_TRUE(r.ok) << r.failureText;
    ExpectGoldenFiles(golden);
    if (const char* keep = std::getenv("VELMORA_KEEP_GOLDEN_OUTPUT")) {
      fs::create_directories(fs::path(keep) / folder);
      for (const auto& e : fs::directory_iterator(dir))
        fs::copy_file(e.path(), fs::path(keep) / folder / e.path().filename(), fs::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(boxes->Presented().empty());
  }

};

// Model 3 with its sub-type active: in sensor mode 1 it records two temperatures per record,
// in sensor mode 2 two pressures. T = -5 + 0.01·count °C, P = 0.001·count bar.
ConversionJob Model3(ConversionJob job, uint8_t sensorMode) {
  job.recorder.subTypeActive = true;
  job.recorder.sensorMode = sensorMode;
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 200, {0, 0.001L, 0, 0, 0, 0});
  return job;
}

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

TEST_F(GoldenConversionTest, Model3PressureOnly) {
  ExpectGolden(Model3(Job(3, 10, 78, "U78"), 2), "model3_p", "U78");
}

// Model 0: T = -5 + 0.01·count °C. Below firmware 22 two 12-bit counts a record, from
// firmware 22 one 16-bit count.
ConversionJob Model0(ConversionJob job) {
  PutExtended(job.recorder.mid, 90, {-5.0L, 0.01L, 0, 0, 0, 0});
  return job;
}

// The identity reply's extra temperature closes the data as one more measurement.
TEST_F(GoldenConversionTest, Model0BelowFirmware22) {
  ConversionJob job = Model0(Job(0, 21, 500, "T500"));
  job.recorder.extraTempValid = true;
  job.recorder.extraTempRaw = 2345;
  ExpectGolden(job, "model0_fw21", "T500");
}

// The 16-bit counts span the whole word: T = -5 + 0.001·count °C.
TEST_F(GoldenConversionTest, Model0FromFirmware22) {
  ConversionJob job = Job(0, 22, 501, "T501");
  PutExtended(job.recorder.mid, 90, {-5.0L, 0.001L, 0, 0, 0, 0});
  job.recorder.type0Fw22 = true;
  ExpectGolden(job, "model0_fw22", "T501");
}

// Model 7, a block recorder: block headers announce the measurement steps that hold a record.
// T = -5 + 0.01·count °C, P = 0.001·count bar.
TEST_F(GoldenConversionTest, Model7WithBlockHeaders) {
  ConversionJob job = Job(7, 1, 700, "L700");
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 200, {0, 0.001L, 0, 0, 0, 0});
  ExpectGolden(job, "model7_blocks", "L700");
}

void PutDouble(std::vector<uint8_t>& image, int firstRegister, std::initializer_list<double> values) {
  int r = firstRegister;
  for (double v : values) {
    std::memcpy(&image[static_cast<size_t>(r - 1)], &v, sizeof v);
    r += 8;
  }
}

// Model 26: two inner-temperature-compensated samples in every three records; the sets of
// tp_golden.py, the unit-bar correction on.
TEST_F(GoldenConversionTest, Model26TiCompensated) {
  ConversionJob job = Job(26, 2, 606, "O606");
  std::vector<uint8_t>& mid = job.recorder.mid;
  PutExtended(mid, 90, {0, 0.5L, 0, 0, 0});
  PutExtended(mid, 140, {0, 1.0L, 0, 0, 0});
  PutExtended(mid, 190, {-5.0L, 0.01L, 0, 0, 0, 0});
  PutExtended(mid, 250, {0, 0, 0, 0, 0, 100.0L, 0, 0.1L, 0});
  PutExtended(mid, 340, {900.0L, 0.1L, 0, 0});
  PutExtended(mid, 380, {0, 0.001L});
  PutExtended(mid, 400, {-250.0L, 0.25L, 0, 0});
  PutDouble(mid, 455, {0.01, 0.002});
  job.settings.gUnitsTi = {eCelsius, 3};
  job.settings.gUnitBarCorrection = true;
  ExpectGolden(job, "model26_ti", "O606");
}

// Model 1 with firmware 1: temperatures, pressures and inner temperatures in three records.
TEST_F(GoldenConversionTest, Model1FirmwareVersion1) {
  ConversionJob job = Job(1, 1, 111, "P111");
  PutExtended(job.recorder.mid, 90, {-5.0L, 0.01L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 150, {0, 0.001L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 270, {-5.0L, 0.02L, 0, 0, 0, 0});
  job.settings.gUnitsTi = {eCelsius, 3};
  ExpectGolden(job, "model1_fw1", "P111");
}

// Model 31, the load cell: load = 0.01·count kg, shown in kilograms or pounds.
ConversionJob Model31(ConversionJob job, TLoadCell unit) {
  PutExtended(job.recorder.mid, 140, {0, 0.01L});
  job.gUnitsLC = {unit, 3};
  return job;
}

TEST_F(GoldenConversionTest, Model31LoadCellInKilograms) {
  ExpectGolden(Model31(Job(31, 2, 310, "SLL310"), eKilogram), "model31_kg", "SLL310");
}

TEST_F(GoldenConversionTest, Model31LoadCellInPounds) {
  ExpectGolden(Model31(Job(31, 2, 311, "SLL311"), ePound), "model31_lb", "SLL311");
}

ConversionJob TemperatureDepth(ConversionJob job) {
  PutExtended(job.recorder.mid, 140, {-5.0L, 0.01L, 0, 0, 0, 0});
  PutExtended(job.recorder.mid, 200, {0, 0.001L, 0, 0, 0, 0});
  return job;
}

// Model 4 with a burst of four measurements in every step of slot 1 (burst option 1).
TEST_F(GoldenConversionTest, Model4TemperatureDepthBurst) {
  ConversionJob job = TemperatureDepth(Job(4, 5, 400, "C400"));
  job.intervals.gIntervalSlots[0][6] = 1;
  job.intervals.gIntervalSlots[0][7] = 1;
  job.recorder.burstCounts = {0, 4};
  ExpectGolden(job, "model4_burst", "C400");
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
  // The group gets the finished file once, after both passes.
  EXPECT_EQ(copied, std::vector<std::string>{"2/124/2 #B"});
}

TEST_F(GoldenConversionTest, AFailedConversionHandsNothingToTheGroup) {
  ConversionJob job = TemperatureDepth(Job(2, 10, 125, "M125"));
  bool copied = false;
  job.copyDatToGroups = [&](int, uint16_t, int, const std::string&) { copied = true; };
  EXPECT_FALSE(ConvertDad(job).ok);  // no raw data file
  EXPECT_FALSE(copied);
}

}  // namespace
