// The pitch-and-roll and compass recorders beyond the decoder table's golden cases: the logic
// recorder's blocks of combined measurements, and measurements that carry only the angles or
// only temperature and pressure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conversion/two_axis_golden_cases.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

class TwoAxisConversionTest : public test::GoldenConversionTest {
 protected:
  TwoAxisConversionTest() : GoldenConversionTest("velmora_two_axis_") {}

  static std::vector<int> Record(int low, int high) { return {low & 255, high & 255, (low >> 8) | ((high >> 8) << 4)}; }
};

TEST_F(TwoAxisConversionTest, LogicPitchRollBlocksHoldCombinedMeasurements) {
  ExpectGolden(test::TwoAxis(Job(11, 10, 1100, "Y1100")), "model11_blocks", "Y1100");
}

// Slot 1 takes one combined measurement in three; the others carry the second channel only (the
// angles) or, in the other setting, the first only (temperature and pressure); the missing
// values are the data files' null.
TEST_F(TwoAxisConversionTest, SingleMeasurementsCarryTheirOwnChannelsOnly) {
  struct Case {
    bool firstChannelOnly;
    std::vector<std::vector<int>> records;
    std::vector<std::string> dat;
  };
  const auto cat = [](std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const Case cases[] = {
      {false,
       {cat({Record(1500, 100), Record(2548, 1548)}), Record(2048, 2048), Record(3048, 1048),
        cat({Record(1600, 1000), Record(2548, 1548)}), Record(2548, 1548)},
       {"1\t02.01.2024 12:00:00\t10.000\t0.100\t-30.0\t30.0", "2\t02.01.2024 12:01:00\t____\t____\t0.0\t0.0",
        "3\t02.01.2024 12:02:00\t____\t____\t-90.0\t90.0", "4\t02.01.2024 12:03:00\t11.000\t1.000\t-30.0\t30.0",
        "5\t02.01.2024 12:04:00\t____\t____\t-30.0\t30.0"}},
      {true,
       {cat({Record(1500, 100), Record(2548, 1548)}), Record(1510, 200), Record(1520, 300),
        cat({Record(1600, 1000), Record(2548, 1548)})},
       {"1\t02.01.2024 12:00:00\t10.000\t0.100\t-30.0\t30.0", "2\t02.01.2024 12:01:00\t10.100\t0.200\t____\t____",
        "3\t02.01.2024 12:02:00\t10.200\t0.300\t____\t____", "4\t02.01.2024 12:03:00\t11.000\t1.000\t-30.0\t30.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstChannelOnly ? "temperature and pressure only" : "angles only");
    fs::remove_all(dir);
    fs::create_directories(dir);
    ConversionJob job = test::TwoAxis(Job(9, 10, 901, "X901"));
    job.recorder.supportsPrimarySecondary = true;
    // A reconversion of the whole memory keeps the slot settings of the job.
    job.isReconvert = true;
    job.range.gReconAllMeas = true;
    TIntervalSlotSettings& slot = job.intervals.gIntervalSlots[0];
    slot[0] = 1;
    slot[2] = c.firstChannelOnly ? 1 : 0;
    slot[3] = c.firstChannelOnly ? 0 : 1;
    slot[4] = 3;
    std::vector<int> raw;
    for (const auto& r : c.records) raw.insert(raw.end(), r.begin(), r.end());
    WriteDad(dir / "X901.DAD", raw);
    const ConversionResult r = ConvertDad(job);
    ASSERT_TRUE(r.ok) << r.failureText;
    EXPECT_EQ(Rows(dir / "X901.DAT"), c.dat);
  }
}

// A measurement outside the user's range still moves the measurement number on; a combined one
// outside it still starts the next cycle of single measurements.
TEST_F(TwoAxisConversionTest, MeasurementsOutsideTheRangeWriteNoRows) {
  ConversionJob job = test::TwoAxis(Job(10, 1, 1001, "Q1001"));
  job.isReconvert = true;
  job.range.isReconversion = true;
  job.range.gReconAllMeas = false;
  job.range.gConvertFromNr = 2;
  job.range.gConvertToNr = 3;
  std::vector<int> raw;
  for (int i = 0; i < 4; ++i)
    for (const auto& r : {Record(1500 + i, 100), Record(2048, 2048)}) raw.insert(raw.end(), r.begin(), r.end());
  WriteDad(dir / "Q1001.DAD", raw);
  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;
  // The heading of a compass without field is the marker 1000, compass point 0.
  EXPECT_EQ(Rows(dir / "Q1001.DAT"), (std::vector<std::string>{"2\t02.01.2024 12:01:00\t10.010\t0.100\t1000\t0",
                                                               "3\t02.01.2024 12:02:00\t10.020\t0.100\t1000\t0"}));
}

}  // namespace
