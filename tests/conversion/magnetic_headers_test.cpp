/*
 * Compares the complete header text of five kinds of magnetic file, character for character, with
 * text written out here. Inputs() gives the tests the same recorder and start time, and the Write
 * functions turn these into numbered, tab-separated lines ending in CR LF. The expected order is
 * the opening lines, the column and channel counts, kFrameEnd, the channel lines with the line
 * colours among or after them, and a trend type number. A change to a shared line therefore shows
 * up in several tests at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "conversion/magnetic_headers.h"

using namespace velmora;

namespace {

// The choices keep their defaults, for which the expected texts have one shared date-time column;
// a test that needs something else changes its own copy.
HeaderInputs Inputs() {
  HeaderInputs in;
  in.typeNr = 17;
  in.recorderText = "3-G117";
  in.dateTimeText = "04.03.2024 10:20:30";
  return in;
}

// A std::string rather than a bare literal, because the expectations join these pieces with + and
// two literals cannot be added.
const std::string kFrame = "#B\tDate-time:\t04.03.2024 10:20:30\r\n#1\tRecorder:\t3-G117\r\n#2\tFile type:\t1\r\n";
const std::string kFrameEnd =
    "#5\tField separation:\t0\r\n#6\tDecimal point:\t1\r\n#7\tDate def.:\t0\t0\r\n#8\tTime def.:\t0\r\n";

// Worked out by hand from the file layouts: eight channels with the colours after the fourth.
TEST(MagneticHeaders, NormalisedFieldFile) {
  // Columns are the channels plus two, so 8 channels give 10. The line numbers have gaps: channels
  // 1 to 8 sit at 9, 10, 14, 18, 22, 23, 24 and 25.
  EXPECT_EQ(WriteMnrHeader(Inputs()), kFrame + "#3\tColumns:\t10\r\n#4\tChannels:\t8\r\n" + kFrameEnd +
                                          "#9\tChannel 1:\tFn\tFn\t0\t1\r\n#10\tChannel 2:\tFr\tFr\t0\t1\r\n"
                                          "#14\tChannel 3:\tUn\tUn\t0\t1\r\n#18\tChannel 4:\tVn\tVn\t0\t1\r\n"
                                          "#19\tLine color:\t1\t2\t3\t4\r\n"
                                          "#22\tChannel 5:\tWn\tWn\t0\t1\r\n#23\tChannel 6:\tUr\tUr\t0\t1\r\n"
                                          "#24\tChannel 7:\tVr\tVr\t0\t1\r\n#25\tChannel 8:\tWr\tWr\t0\t1\r\n"
                                          "#30\tTrend Type Number:\t7\r\n");
}

// Three channels: the colours follow the last one; separate date and time columns add a column.
TEST(MagneticHeaders, HorizontalFieldFileWithSeparateDateAndTime) {
  HeaderInputs in = Inputs();
  in.choices.dateTimeTogether = 1;
  // kFrame cannot be reused, since the file type is 0 here. Setting dateTimeTogether to 1 is what
  // splits date and time, so the columns are 3 + 3 = 6 instead of 5.
  EXPECT_EQ(WriteMhnHeader(in),
            "#B\tDate-time:\t04.03.2024 10:20:30\r\n#1\tRecorder:\t3-G117\r\n#2\tFile type:\t0\r\n"
            "#3\tColumns:\t6\r\n#4\tChannels:\t3\r\n" +
                kFrameEnd +
                "#9\tChannel 1:\tHn\tHn\t0\t1\r\n#10\tChannel 2:\tUhn\tUhn\t0\t1\r\n"
                "#14\tChannel 3:\tVhn\tVhn\t2\t1\r\n#19\tLine color:\t1\t2\t3\t4\r\n"
                "#30\tTrend Type Number:\t2\r\n");
}

TEST(MagneticHeaders, FieldInNanotesla) {
  EXPECT_EQ(WriteMagHeader(Inputs()),
            kFrame + "#3\tColumns:\t6\r\n#4\tChannels:\t4\r\n" + kFrameEnd +
                "#9\tChannel 1:\tMag. vector(nT)\tF\t2\t1\r\n#10\tChannel 2:\tAxes U,V,W (nT)\tU\t2\t1\r\n"
                "#14\tChannel 3:\tAxes U,V,W (nT)\tV\t2\t1\r\n#18\tChannel 4:\tAxes U,V,W (nT)\tW\t2\t1\r\n"
                "#19\tLine color:\t9\t3\t4\t5\r\n#30\tTrend Type Number:\t9\r\n");
}

// The offset files define six channels and say so: a count of eight would send a reader after
// two channels that are not there.
TEST(MagneticHeaders, OffsetFilesCountTheChannelsTheyDefine) {
  EXPECT_EQ(WriteBmdHeader(Inputs()),
            kFrame + "#3\tColumns:\t8\r\n#4\tChannels:\t6\r\n" + kFrameEnd +
                "#9\tChannel 1:\tUVWuncor\tUr\t0\t1\r\n#10\tChannel 2:\tUVWuncor\tVr\t0\t1\r\n"
                "#14\tChannel 3:\tUVWuncor\tWr\t0\t1\r\n#18\tChannel 4:\tUVWrcor-UVWr\tUd\t0\t1\r\n"
                "#19\tLine color:\t1\t2\t3\t4\r\n"
                "#22\tChannel 5:\tUVWrcor-UVWr\tVd\t0\t1\r\n#23\tChannel 6:\tUVWrcor-UVWr\tWd\t0\t1\r\n"
                "#30\tTrend Type Number:\t22\r\n");
  EXPECT_EQ(WriteBadHeader(Inputs()),
            kFrame + "#3\tColumns:\t8\r\n#4\tChannels:\t6\r\n" + kFrameEnd +
                "#9\tChannel 1:\tXYZ\tXr\t0\t1\r\n#10\tChannel 2:\tXYZ\tYr\t0\t1\r\n"
                "#14\tChannel 3:\tXYZ\tZr\t0\t1\r\n#18\tChannel 4:\tDiff-XYZ\tXd\t0\t1\r\n"
                "#19\tLine color:\t1\t2\t3\t4\r\n"
                "#22\tChannel 5:\tDiff-XYZ\tYd\t0\t1\r\n#23\tChannel 6:\tDiff-XYZ\tZd\t0\t1\r\n"
                "#30\tTrend Type Number:\t23\r\n");
}

}  // namespace
