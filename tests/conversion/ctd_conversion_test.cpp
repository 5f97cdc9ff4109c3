// The CTD recorders and the USB line beyond their golden cases: the logic CTD's frames over its
// block sub-steps, the binary zero correction switched off, erased memory, and the USB line's
// data sets written in chunks of the row limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conversion/ctd_golden_cases.h"
#include "conversion/dac_writer.h"
#include "core/model_table.h"
#include "core/per_model_tables.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

class CtdConversionTest : public test::GoldenConversionTest {
 protected:
  CtdConversionTest() : GoldenConversionTest("velmora_ctd_") {}
};

TEST_F(CtdConversionTest, LogicCtdFramesKeepTheirFirstRecordsNumberAcrossAbsentSubSteps) {
  ExpectGolden(test::Model8(Job(8, 10, 800, "K800")), "model8_blocks", "K800");
}

// A memory block of the logic CTD that ends between a frame's second and third records: its two
// trailer values are not read as the third record, so every frame of the same counts converts
// alike.
TEST_F(CtdConversionTest, ABlockEndBetweenAFramesSecondAndThirdRecordsIsPassedOver) {
  ConversionJob job = test::Model8(Job(8, 10, 801, "K801"));
  const DacModel dm{.typeNr = 8, .recVersion = job.recorder.recVersion};
  const DacBlockEnd kind = DacBlockEndFor(dm);
  ASSERT_TRUE(kind == DacBlockEnd::Block32K || kind == DacBlockEnd::Block64K);
  const int end = kind == DacBlockEnd::Block32K ? gTypeTable[8].FEEnd : gTypeDataEnd[8];
  // One frame of the golden: three records of three values. The first record of the memory
  // stands alone in the last sub-step; a header then announces the sub-steps of the next eight:
  // a frame's first record takes one, its second and third the next.
  const std::vector<int> r0{220, 232, 53}, r1{220, 76, 69}, r2{218, 208, 119};
  std::vector<int> values;
  auto append = [&values](const std::vector<int>& v) { values.insert(values.end(), v.begin(), v.end()); };
  auto group = [&](bool blockEndAfterSecond) {
    values.push_back(0xFF);
    for (int f = 0; f < 4; ++f) {
      append(r1);
      if (f == 0 && blockEndAfterSecond) {
        ASSERT_EQ(int(values.size()), end - 2);
        values.insert(values.end(), {7, 7});  // the block's trailer values
      }
      append(r2);
      append(r0);
    }
  };
  append(r0);
  // Empty headers (eight absent sub-steps each) align the data so that the block's first
  // trailer comes right after a second record.
  const int kGroup = 1 + 4 * 9;
  const int lead = (end - 9) % kGroup;
  values.insert(values.end(), std::size_t(lead), 0);
  int groups = 0;
  while (int(values.size()) + 4 < end - 2) {
    group(false);
    ++groups;
  }
  group(true);
  values.push_back(0x01);  // the last frame's second and third records
  append(r1);
  append(r2);
  const int frames = 4 * (groups + 1) + 1;
  WriteDad(dir / "K801.DAD", values);

  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;
  const std::vector<std::string> rows = Rows(dir / "K801.DAB");
  ASSERT_EQ(rows.size(), std::size_t(2 * frames));
  // Counts after the number and the date-time: the first and second measurement of each frame.
  auto counts = [](const std::string& row) { return row.substr(row.find('\t', row.find('\t') + 1)); };
  for (std::size_t i = 2; i < rows.size(); ++i) EXPECT_EQ(counts(rows[i]), counts(rows[i % 2])) << "row " << i;
}

TEST_F(CtdConversionTest, WithoutBinaryZeroCorrectionAZeroCountStaysZero) {
  ConversionJob job = test::Model27Bursts(Job(27, 13, 271, "D271"));
  job.settings.gBinaryZeroCorrection = false;
  job.intervals.gIntervalSlots[0][7] = 0;  // no bursts
  // Temperature 1234, then 0; pressure 10 both times.
  WriteDad(dir / "D271.DAD", {1234 % 256, 1234 / 256, 10, 0, 0, 0, 10, 0});
  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;
  const std::vector<std::string> rows = Rows(dir / "D271.DAB");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "1\t02.01.2024 12:00:00.000\t1234\t10");
  EXPECT_EQ(rows[1], "2\t02.01.2024 12:01:00.000\t0\t10");
}

// Erased memory (all 255) of the QBX CTD gives no row when invalid measurements are skipped;
// its measurement number passes all the same.
TEST_F(CtdConversionTest, ErasedCtRecordsGiveNoRows) {
  ConversionJob job = test::Model5Ct(Job(5, 5, 502, "S502"));
  job.gConvOption = true;
  WriteDad(dir / "S502.DAD", {208, 208, 119, 255, 255, 255, 208, 208, 119});
  const ConversionResult r = ConvertDad(job);
  ASSERT_TRUE(r.ok) << r.failureText;
  const std::vector<std::string> rows = Rows(dir / "S502.DAB");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 2), "1\t");
  EXPECT_EQ(rows[1].substr(0, 2), "3\t");
  EXPECT_EQ(rows[1].substr(rows[1].size() - 10), "\t2000\t2000");
}

// A Tarvik Zell USB file whose every record holds a value above 255 has no measurement to
// convert: a failure in the program's words, not an empty data file reported as converted.
TEST_F(CtdConversionTest, AUsbFileWithNoRecordOfBytesIsAFailure) {
  ConversionJob job = test::Model42(Job(42, 10, 421, "Z421"));
  WriteDad(dir / "Z421.DAD", {300, 1, 16, 400});
  const ConversionResult r = ConvertDad(job);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.failureText,
            "The raw data file holds no valid measurement: 2 value(s) are above 255, the first in line 1. "
            "No data file was written.");
  EXPECT_FALSE(fs::exists(dir / "Z421.DAT"));
}

// A long USB-line file goes to its data sets in chunks of the row limit; the files equal those
// written at once.
TEST_F(CtdConversionTest, ThirtyThousandRowsWrittenInChunksEqualTheFileWrittenAtOnce) {
  std::vector<int> values;
  for (int i = 0; i < 30000; ++i) {
    const int t = 10000 + i, p = 1000 + i % 5000;
    values.insert(values.end(), {t % 256, t / 256, p % 256, p / 256});
  }
  const auto convert = [&](const std::string& folder, uint32_t rowLimit) {
    fs::create_directories(dir / folder);
    ConversionJob job = test::Model27Bursts(Job(27, 13, 272, "D272"));
    job.path = (dir / folder / "D272.DAT").string();
    job.dataRowLimit = rowLimit;
    WriteDad(dir / folder / "D272.DAD", values);
    const ConversionResult r = ConvertDad(job);
    ASSERT_TRUE(r.ok) << r.failureText;
  };
  convert("chunks", 10000);
  convert("whole", 0);
  for (const char* ext : {".DAT", ".DAB", ".BPD"}) {
    const std::string chunks = test::ReadFile(dir / "chunks" / (std::string("D272") + ext));
    EXPECT_EQ(Rows(dir / "chunks" / (std::string("D272") + ext)).size(), 30000u) << ext;
    EXPECT_EQ(chunks, test::ReadFile(dir / "whole" / (std::string("D272") + ext))) << ext;
  }
}

}  // namespace
