// A data set written while its rows come, block by block, gives the file that writing all
// the rows at once gives: the hand-made goldens of the data file tests.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/data_errors.h"
#include "data/data_set.h"
#include "data/data_set_stream.h"
#include "test_support.h"

using namespace velmora;
using velmora::test::At;
using velmora::test::DatFormat;
using velmora::test::DescribeTemperatureDepth;
using velmora::test::Golden;
using velmora::test::ReadBytes;

namespace {

struct Row {
  double number;
  TDateTime when;
  std::vector<Cell> cells;
};

}  // namespace

class DataSetStreamTest : public velmora::test::DataFixture {
 protected:
  // Streams `rows` in blocks of `blockRows` and returns the file's bytes.
  std::string Stream(TData& d, const std::vector<Row>& rows, const char* separator, int blockRows,
                     long long expectedRows = 0) {
    d.SetFilePath(Path("streamed.dat"));
    DataSetStream stream(d, separator, blockRows);
    if (expectedRows > 0) stream.ExpectRows(expectedRows);
    for (const Row& r : rows) stream.Add(r.number, r.when, r.cells);
    EXPECT_EQ(stream.RowCount(), static_cast<long long>(rows.size()));
    stream.EndRows();
    stream.Finish();
    return ReadBytes(Path("streamed.dat"));
  }
};

TEST_F(DataSetStreamTest, TemperatureDepthRowsInAnyBlockSizeGiveTheFileOfAllRows) {
  env.datFormatSettings = DatFormat('.', '.', "dd.mm.yyyy");
  const std::vector<Row> rows = {{1, At(2024, 3, 5, 10, 15, 0, 250), {12.345, 1.5}},
                                 {2, At(2024, 3, 5, 10, 15, 0, 500), {-1.2345, std::nullopt}},
                                 {3, At(2024, 3, 5, 10, 15, 1, 750), {kNullValue, 10.125}}};
  const std::string golden = ReadBytes(Golden("td_meta.dat"));
  for (int blockRows : {1, 2, 3, 64}) {
    TData d(env);
    DescribeTemperatureDepth(d);
    EXPECT_EQ(Stream(d, rows, "\t", blockRows), golden) << blockRows << " rows a block";
  }
}

// The room left for the head is sized for the rows expected; a count of other length gives
// a head of other length, and the file is still the one of all rows, with nothing beside it.
TEST_F(DataSetStreamTest, RowsOtherThanExpectedStillGiveTheFileOfAllRows) {
  env.datFormatSettings = DatFormat('.', '.', "dd.mm.yyyy");
  const std::vector<Row> rows = {{1, At(2024, 3, 5, 10, 15, 0, 250), {12.345, 1.5}},
                                 {2, At(2024, 3, 5, 10, 15, 0, 500), {-1.2345, std::nullopt}},
                                 {3, At(2024, 3, 5, 10, 15, 1, 750), {kNullValue, 10.125}}};
  const std::string golden = ReadBytes(Golden("td_meta.dat"));
  for (long long expected : {1LL, 3LL, 40LL, 123456789LL}) {
    TData d(env);
    DescribeTemperatureDepth(d);
    EXPECT_EQ(Stream(d, rows, "\t", 2, expected), golden) << expected << " rows expected";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
  }
}

// The date text kept from one row to the next must follow the day across a block's end.
TEST_F(DataSetStreamTest, TiltRowsAcrossMidnightAndABlockEndKeepTheirDates) {
  env.datChoices.dateTimeTogether = 1;
  env.datFormatSettings = DatFormat(',', '/', "mm/dd/yy");
  const std::vector<Row> rows = {{10, At(2023, 12, 31, 23, 59, 59, 500), {-45.25, 2.0, 1.0}},
                                 {11, At(2024, 1, 1, 0, 0, 0, 0), {0.05, std::nullopt, 0.0}}};
  TData d(env);
  d.AddAxis("Angle(°)", clGreen, false);
  d.AddAxis("EAL", clSkyBlue, false);
  d.AddSeries(0, "Tilt-X(°)", "Tilt-X(°)", clGreen, 1);
  d.AddSeries(0, "Tilt-Y(°)", "Tilt-Y(°)", 0x00404080, 1);
  d.AddSeries(1, "EAL", "EAL", clSkyBlue, 0);
  d.SetRecorder(7, 14, 55);
  d.SetChart("H0055DAT", "Harbour test");
  d.HistogramSetting(4);
  d.SetFrequencyHz(25);
  d.SetArrays(0);
  EXPECT_EQ(Stream(d, rows, " ", 1), ReadBytes(Golden("tilt_meta.dat")));
}

TEST_F(DataSetStreamTest, SetWithoutRowsCountsNoneAndNamesNoDate) {
  env.datFormatSettings = DatFormat('.', '.', "dd.mm.yyyy");
  TData d(env);
  d.AddAxis("Temperature(°C)", clRed, false);
  d.AddSeries(0, "Temp(°C)", "Temp(°C)", clRed, 3);
  d.SetArrays(0);
  const std::string text = Stream(d, {}, "\t", 4);
  EXPECT_NE(text.find("#D\tData:\t0\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  EXPECT_EQ(text.find("#D"), text.rfind("#D"));
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

TEST_F(DataSetStreamTest, FolderThatCannotBeWrittenIsToldByName) {
  TData d(env);
  d.SetSeriesCount(1);
  d.SetFilePath(Path("no such folder/streamed.dat"));
  try {
    DataSetStream stream(d, "\t");
    FAIL() << "a stream into a missing folder";
  } catch (const DataFileError& e) {
    EXPECT_NE(std::string(e.what()).find("no such folder/streamed.dat.rows"), std::string::npos) << e.what();
  }
}

// A USB-line recorder's set is sized once for its row limit: the blocks trade their rooms at
// every batch and never grow.
TEST_F(DataSetStreamTest, ARowLimitedSetKeepsItsOneRoomAcrossItsBatches) {
  env.datFormatSettings = DatFormat('.', '.', "dd.mm.yyyy");
  env.currentModel = 27;
  env.dataRowLimit = 4;
  TData d(env);
  DescribeTemperatureDepth(d);
  d.SetArrays(5);
  d.SetFilePath(Path("limited.dat"));
  DataSetStream stream(d, "\t", 4);
  for (int i = 1; i <= 13; ++i) {
    stream.Add(i, At(2024, 3, 5, 10, 15, i % 60, 0), std::vector<Cell>{1.0 * i, 2.0});
    ASSERT_EQ(d.Capacity(), 5) << "after row " << i;
  }
  stream.EndRows();
  stream.Finish();
  EXPECT_EQ(stream.RowCount(), 13);
}
