// A conversion foretells the rows of its data files from the part of the raw data read, so
// that a file's head fits the room left for it before the rows; the file is the same either way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "conversion/data_set_rows.h"
#include "conversion/raw_line_source.h"
#include "data/data_set.h"
#include "data/data_set_stream.h"
#include "data/test_support.h"

using namespace velmora;

namespace {

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

class RowsExpectationTest : public velmora::test::DataFixture {
 protected:
  void Prepare(TData& d, const std::string& name) {
    d.AddAxis("Temperature(°C)", clRed, false);
    d.AddSeries(0, "Temp(°C)", "Temp(°C)", clRed, 3);
    d.SetRecorder(3, 27, 1234);
    d.SetChart("D1234DAT", "");
    d.SetArrays(0);
    d.SetFilePath(Path(name));
  }

  // Streams `rows` rows, in blocks of four, into `name` behind room for a head of one row;
  // with a `share` the set is told after two rows that they are that part of the input.
  // Returns whether the rows file became the data file (no copy behind the head).
  bool Stream(const std::string& name, int rows, std::optional<double> share) {
    TData d(env);
    Prepare(d, name);
    DataSetStream stream(d, "\t", 4);
    stream.ExpectRows(1);
    DataSetRows sets;
    sets.Set(ConvFileKind::DAT, &stream);
    const ino_t rowsFile = InodeOf(Path(name) + ".rows");
    for (int i = 1; i <= rows; ++i) {
      const double v[] = {i * 0.5};
      sets.Add(ConvFileKind::DAT, i, v, EncodeDate(2024, 3, 5) + EncodeTime(10, 0, i % 60, 0));
      if (i == 2 && share) sets.ExpectRowsAtShare(*share);
    }
    stream.EndRows();
    stream.Finish();
    return InodeOf(Path(name)) == rowsFile;
  }
};

// Twelve rows where one was expected: the count's two digits make a longer head. Told after two
// rows that a sixth of the input is read, the set leaves room for twelve and the head goes in
// place; untold, the rows are copied behind it. Both files hold the same bytes.
TEST_F(RowsExpectationTest, RowsForetoldFromTheShareReadPutTheHeadInPlace) {
  EXPECT_TRUE(Stream("foretold.dat", 12, 2.0 / 12));
  EXPECT_FALSE(Stream("untold.dat", 12, std::nullopt));
  EXPECT_EQ(velmora::test::ReadBytes(Path("foretold.dat")), velmora::test::ReadBytes(Path("untold.dat")));
  // A share outside (0, 1] tells nothing.
  EXPECT_FALSE(Stream("nothing.dat", 12, 0.0));
  EXPECT_FALSE(Stream("too_much.dat", 12, 1.5));
}

// The part of a raw data file read counts the lines handed out, across the buffer's refills
// and a last line without its line end.
TEST_F(RowsExpectationTest, BytesTakenFollowTheLinesHandedOut) {
  const std::string path = Path("M1.DAD");
  std::string text;
  std::vector<size_t> ends;
  for (int i = 0; i < 40000; ++i) {
    text += std::to_string(i % 256) + (i % 7 == 0 ? "\n" : "\r\n");
    ends.push_back(text.size());
  }
  text += "17";
  ends.push_back(text.size());
  std::ofstream(path, std::ios::binary) << text;

  RawLineSource source{std::filesystem::path(path)};
  EXPECT_EQ(source.TotalBytes(), text.size());
  EXPECT_EQ(source.BytesTaken(), 0u);
  int64_t value = 0;
  for (size_t i = 0; i < ends.size(); ++i) {
    ASSERT_EQ(source.Next(value), RawLineSource::Line::Value) << i;
    ASSERT_EQ(source.BytesTaken(), ends[i]) << i;
  }
  EXPECT_EQ(source.Next(value), RawLineSource::Line::End);
  EXPECT_EQ(source.BytesTaken(), source.TotalBytes());

  RawLineSource memory(RawLineSource::InMemory{"1\r\n2\r\n"});
  EXPECT_EQ(memory.TotalBytes(), 6u);
  ASSERT_EQ(memory.Next(value), RawLineSource::Line::Value);
  EXPECT_EQ(memory.BytesTaken(), 3u);
}
