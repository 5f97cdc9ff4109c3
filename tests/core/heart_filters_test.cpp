/*
 * Checks the heart filter tables, the loading of filter files into them and a few calculations on
 * recorder registers. The file tests generate small text files in a folder of their own and load
 * them either directly or through HeartFilters, which also updates its tables. Two ways of failing
 * are kept apart: a wrong number of values returns false, while an unreadable number or a missing
 * file raises an exception when loaded directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "core/heart_filters.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

class HeartFilterFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests of this fixture do not share files.
    dir_ = fs::temp_directory_path() /
           ("velmora_hrf_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that stopped before TearDown may have left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path write(const std::string& name, const std::string& text) {
    const auto p = dir_ / name;
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Binary mode keeps the \r\n as given.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // A filter file with the given number of list values; the first two give the frequency.
  static std::string filterText(int count, int lowByte = 10, int highByte = 3) {
    std::string t = "Version=2\r\nID=4711\r\nTargetFrequency=800\r\nTitle=Test filter\r\n";
    t += "Frequency=" + std::to_string(lowByte) + ", " + std::to_string(highByte) + "\r\n";
    t += "Filters=";
    // Starts at 2 because the two frequency bytes count towards the total: 31 means 29 listed
    // values, 2 to 30. Each value equals its zero-based position, so a shifted load is easy to
    // spot.
    for (int i = 2; i < count; ++i) t += (i > 2 ? ", " : "") + std::to_string(i);
    return t + "\r\n";
  }
  fs::path dir_;
};

}  // namespace

TEST(HeartFilterTables, DefaultImportFilterIsBlockOneSettingTwelve) {
  HeartFilters hf;
  const auto& f = hf.gImportedHeartFilter;
  EXPECT_EQ(f.FileName, "Halvek_Wisk_V18_800Hz.FLT");
  EXPECT_EQ(f.ActFreq, 778);
  // The frequency is stored low byte first: 10 + 3 * 256 = 778.
  EXPECT_EQ(f.Filter[1] | (f.Filter[2] << 8), 778);
  EXPECT_EQ(f.Filter[3], 6);
  EXPECT_EQ(f.Filter[29], 3);
  EXPECT_EQ(f.Filter[30], 0);
  // Table records count from 0, while Filter in an imported record counts from 1, so first[2]
  // corresponds to Filter[3].
  const auto& first = hf.gHrFilterTables[kHrBlockOldFirmware][0];
  EXPECT_EQ(first[0] | (first[1] << 8), 80);
  EXPECT_EQ(first[2], 146);
  EXPECT_EQ(first[14], 251);
  EXPECT_EQ(first[28], 3);
  EXPECT_TRUE(HrFilterRecordKnown(kHrBlockOldFirmware, 1));
  EXPECT_TRUE(HrFilterRecordKnown(kHrBlockNewFirmware, 1));
  EXPECT_FALSE(HrFilterRecordKnown(kHrBlockNewFirmware, 2));
  EXPECT_FALSE(HrFilterRecordKnown(kHrBlockModels38And41, 12));
  // The older firmware's 80 Hz record differs from the newer one in its first filter byte only.
  auto newer = hf.gHrFilterTables[kHrBlockNewFirmware][0];
  EXPECT_EQ(newer[2], 180);
  newer[2] = 146;
  EXPECT_EQ(newer, first);
  EXPECT_EQ(hf.gHrFilterTables[kHrBlockModels38And41][0], hf.gHrFilterTables[kHrBlockNewFirmware][0]);
  // Index 10 is setting 11; settings are numbered from one.
  const auto& models38 = hf.gHrFilterTables[kHrBlockModels38And41][10];
  EXPECT_EQ(models38[0] | (models38[1] << 8), 807);
}

TEST_F(HeartFilterFiles, FilterFileFillsAllFields) {
  TImportHeartFilter f;
  ASSERT_TRUE(LoadHeartFilterFile(write("a.FLT", filterText(31)), f));
  EXPECT_EQ(f.Version, 2);
  EXPECT_EQ(f.ID, "4711");
  EXPECT_EQ(f.TargetFrequency, 800);
  EXPECT_EQ(f.Title, "Test filter");
  EXPECT_EQ(f.Filter[1], 10);
  EXPECT_EQ(f.Filter[2], 3);
  EXPECT_EQ(f.Filter[3], 2);
  EXPECT_EQ(f.Filter[31], 30);
}

TEST_F(HeartFilterFiles, ImportReplacesSettingTwelveEverywhere) {
  HeartFilters hf;
  ASSERT_TRUE(hf.ImportHeartFilterFile(write("b.flt", filterText(31, 10, 3))));
  for (const auto& block : hf.gHrFilterTables) {
    // Index 11 is setting twelve, which the import overwrites in each block, not just in one.
    EXPECT_EQ(block[11][0] | (block[11][1] << 8), 778);
    EXPECT_EQ(block[11][2], 2);
  }
  EXPECT_EQ(hf.gImportedHeartFilter.ID, "4711");
  // The file was named "b.flt"; the stored type is in capitals.
  EXPECT_EQ(hf.gImportedHeartFilter.FilterType, ".FLT");
  EXPECT_TRUE(hf.RecordKnown(kHrBlockNewFirmware, 12));
  // The import makes setting twelve known and leaves its neighbour unknown.
  EXPECT_FALSE(hf.RecordKnown(kHrBlockNewFirmware, 11));
}

TEST_F(HeartFilterFiles, WrongCountIsRejectedAndKeepsTheFilter) {
  HeartFilters hf;
  const auto before = hf.gHrFilterTables;
  TImportHeartFilter f;
  // 30 values is one too few. The rejected import must leave the tables, the known settings and
  // the default filter's ID untouched.
  EXPECT_FALSE(LoadHeartFilterFile(write("c.FLT", filterText(30)), f));
  EXPECT_FALSE(hf.ImportHeartFilterFile(dir_ / "c.FLT"));
  EXPECT_EQ(hf.gHrFilterTables, before);
  EXPECT_FALSE(hf.RecordKnown(kHrBlockNewFirmware, 12));
  EXPECT_EQ(hf.gImportedHeartFilter.ID, "10000");
  EXPECT_FALSE(LoadHeartFilterFile(write("empty.FLT", "Version=1\r\nTitle=x\r\n"), f));
  // The content is valid here; the .txt extension alone causes the refusal.
  EXPECT_FALSE(hf.ImportHeartFilterFile(write("d.txt", filterText(31))));
}

TEST_F(HeartFilterFiles, BadValuesAndMissingFilesRaise) {
  TImportHeartFilter f;
  EXPECT_THROW(LoadHeartFilterFile(write("e.FLT", "Filters=1, x, 3\r\n"), f), std::invalid_argument);
  EXPECT_THROW(LoadHeartFilterFile(dir_ / "missing.FLT", f), std::runtime_error);
}

TEST_F(HeartFilterFiles, NewestCorrectionFilterWins) {
  EXPECT_EQ(CorrectionFilterFileName(72, 11, 800), "72_11_800.HRF");
  // The differing low bytes identify the file that was loaded, through Filter[1].
  write("72_9_800.HRF", filterText(31, 1, 3));
  write("72_11_800.HRF", filterText(31, 2, 3));
  write("72_12_800.HRF", filterText(5));  // unreadable: the search goes on
  write("72_13_800.HRF", "Filters=1, x\r\n");  // no number: the search goes on too
  HeartFilters hf;
  // The search counts down from 13. Numbers 13 and 12 exist but cannot be used, so 11 is loaded
  // and 9 is not needed.
  ASSERT_TRUE(hf.LoadCorrectionHeartFilter(dir_, 72, 13, 800));
  EXPECT_EQ(hf.gCorrectionHeartFilter.FileName, "72_11_800.HRF");
  EXPECT_EQ(hf.gCorrectionHeartFilter.FilterType, "HRF");
  EXPECT_EQ(hf.gCorrectionHeartFilter.Filter[1], 2);
  // Starting at 8, the search does not look upwards, so the files 9 and 11 are not found.
  EXPECT_FALSE(hf.LoadCorrectionHeartFilter(dir_, 72, 8, 800));
}

TEST(RecorderChecks, AgeRetransmissionsAndSalinity) {
  RegisterImage image(59);
  // Registers 6 to 8 hold day, month and two-digit year: 14 December 2026.
  image[6] = 14;
  image[7] = 12;
  image[8] = 26;
  // The age is rounded to the nearest day: 0.4 gives 0 and 0.6 gives 1.
  EXPECT_EQ(RecorderAgeInDays(image, EncodeDate(2026, 12, 14) + 0.4), 0);
  EXPECT_EQ(RecorderAgeInDays(image, EncodeDate(2026, 12, 14) + 0.6), 1);
  // Five years of 365 days plus the leap day of 2028 make 1826.
  EXPECT_EQ(RecorderAgeInDays(image, EncodeDate(2031, 12, 14)), 1826);
  image[7] = 13;
  EXPECT_THROW(RecorderAgeInDays(image, EncodeDate(2026, 12, 14)), std::invalid_argument);

  EXPECT_EQ(RetransmissionsPerInterval(600, 3, 20), 3);
  EXPECT_EQ(RetransmissionsPerInterval(600, 5, 20), 1);
  // A second argument of 0 is accepted and gives 0.
  EXPECT_EQ(RetransmissionsPerInterval(600, 0, 20), 0);
  EXPECT_EQ(RetransmissionsPerInterval(600, 3, 36), 0);
  EXPECT_EQ(RetransmissionsPerInterval(59, 1, 20), 0);

  // The top bit alone decides: 0x80 is on, and 0x7F, with all the others set, is off.
  image[55] = 0x80;
  EXPECT_TRUE(SalinitySwitchOn(image, 55));
  image[55] = 0x7F;
  EXPECT_FALSE(SalinitySwitchOn(image, 55));
}
