// The memory-block ends of the raw echo (.DAC): trailer values and separator lines, worked out
// by hand from the block-end rules for each writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "conversion/dac_writer.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {

const std::string kFirst = "------------  1  -----------------------------------\r\n";
std::string S2(int block) {
  return "------------  " + std::to_string(block) + "  -----------------------------------\r\n";
}

struct BlockCase {
  const char* name;
  DacModel model;
  DacBlockEnd writer;
  std::string dad;           // values left in the raw data file
  std::vector<int> lineNrs;  // the block position before each call (one call each)
  std::string expected;      // the .DAC after the first line
  int recordBytes;           // raw values counted by the calls
  int missingTrailers = 0;   // trailers the data ended before
};

class DacBlockEndTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(DacBlockEndTest, WritesTrailersAndSeparators) {
  const BlockCase& c = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("velmora_dac_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string text;
  {
    OutputText out(dir / "x.DAC", dir / "x.DAC.part");
    RawLineSource source(RawLineSource::InMemory{c.dad});
    TDadReader reader(source);
    DacWriter writer(out, reader, c.model);
    writer.Start();
    if (c.lineNrs.front() < 0) {  // a record read before, then the data ends at the block end
      ASSERT_TRUE(reader.ReadRecord3(false));
      reader.gRecordBytes = 0;
    }
    for (int lineNr : c.lineNrs) {
      reader.gDadLineNr = lineNr < 0 ? -lineNr : lineNr;
      writer.FinishBlock(c.writer);
    }
    EXPECT_EQ(reader.gRecordBytes, c.recordBytes);
    EXPECT_EQ(reader.report.missingTrailers, c.missingTrailers);
    EXPECT_EQ(reader.report.Clean(), c.missingTrailers == 0);
    out.Close();
    std::ifstream in(dir / "x.DAC.part", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  fs::remove_all(dir);
  EXPECT_EQ(text, kFirst + c.expected);
}

DacModel Model(int type, int recVersion) {
  DacModel m;
  m.typeNr = type;
  m.recVersion = recVersion;
  return m;
}

DacModel Type3Fw14() {
  DacModel m = Model(3, 14);
  m.type3Fw14 = true;
  return m;
}

DacModel Type0Fw22() {
  DacModel m = Model(0, 22);
  m.type0Fw22 = true;
  return m;
}

INSTANTIATE_TEST_SUITE_P(
    Writers, DacBlockEndTest,
    ::testing::Values(
        // Block 1 of model 2 ends at 32448 values: two trailers, the second closing the line.
        BlockCase{"FirstBlockTwoTrailers",
                  Model(2, 10),
                  DacBlockEnd::FirstBlock,
                  "7\r\n9\r\n",
                  {32447, 32448},
                  "    7 9 ------------\r\n" + S2(2),
                  2},
        // Model 26 has no trailers: the separator alone.
        BlockCase{"FirstBlockNoTrailer", Model(26, 2), DacBlockEnd::FirstBlock, "", {32292}, S2(2), 0},
        // The data ends at the block end: the missing trailers are reported, not made up from
        // the last value read.
        BlockCase{"FirstBlockAtTheEndOfTheData",
                  Model(0, 21),
                  DacBlockEnd::FirstBlock,
                  "1\r\n2\r\n3\r\n",
                  {-32556},
                  " ------------\r\n" + S2(2),
                  0,
                  2},
        // Model 7 before the large layout: 32K blocks, T(t1) T(t2), S1 and S2 at every end.
        BlockCase{"Block32K",
                  Model(7, 1),
                  DacBlockEnd::Block32K,
                  "5\r\n6\r\n11\r\n12\r\n",
                  {32416, 32765},
                  "    5     6  ------------\r\n" + S2(2) + "    11     12  ------------\r\n" + S2(3),
                  4},
        // The 32K writers skip a trailer the data does not hold, and report it.
        BlockCase{"Block32KAtTheEndOfTheData",
                  Model(7, 1),
                  DacBlockEnd::Block32K,
                  "5\r\n",
                  {32416},
                  "    5  ------------\r\n" + S2(2),
                  1,
                  1},
        // Model 0 from firmware 22: no trailer after block 1, one after each later block.
        BlockCase{"OneTrailer",
                  Type0Fw22(),
                  DacBlockEnd::OneTrailer,
                  "8\r\n",
                  {32558, 32766},
                  S2(2) + "    8 ------------\r\n" + S2(3),
                  1},
        // Model 2 in the large layout: both trailers after block 1, none later.
        BlockCase{"Block64KFirstTwo",
                  Model(2, 16),
                  DacBlockEnd::Block64KFirstTwo,
                  "1\r\n2\r\n",
                  {65214, 65534},
                  "    1 2 ------------\r\n" + S2(2) + "     ------------\r\n" + S2(3),
                  2},
        // Model 9 in the large layout: one trailer after block 1.
        BlockCase{"Block64KFirstOne",
                  Model(9, 4),
                  DacBlockEnd::Block64KFirstOne,
                  "4\r\n",
                  {64958, 65534},
                  "-- 4 ------------\r\n" + S2(2) + "     ------------\r\n" + S2(3),
                  1},
        // Model 3 from firmware 14: the unused rest of block 1 is marked, then its two trailers.
        BlockCase{"NotUsed",
                  Type3Fw14(),
                  DacBlockEnd::NotUsed,
                  "1\r\n2\r\n",
                  {65214},
                  "\r\n----- Not used ------------\r\n    1 2\r\n" + S2(2),
                  2},
        // Before its block end a writer writes nothing.
        BlockCase{"BeforeTheEnd", Model(2, 10), DacBlockEnd::FirstBlock, "7\r\n", {32447}, "", 0}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

}  // namespace
