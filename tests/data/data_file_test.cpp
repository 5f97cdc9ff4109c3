/*
 * Takes whole data files through TData in both directions and checks the bytes written as well as
 * the values read. A test either builds a set in memory and writes it with WriteToFile, or starts
 * from a golden or handmade file read by CreateFromFile; many then read or write once more to show
 * that nothing changes on the way. The env of the fixture is shared by writer and reader: choices
 * such as dateTimeTogether and dataAppendMode are set there before the call they affect, and
 * reading leaves the settings of the file in it. The last test stands apart and compares two
 * writers of fixed decimals.
 */
#include <gtest/gtest.h>

#include "core/float_text.h"
#include "core/number_text.h"
#include "data/data_errors.h"
#include "data/data_set.h"
#include "data/wait_progress.h"
#include "test_support.h"

using namespace velmora;
using velmora::test::At;
using velmora::test::DatFormat;
using velmora::test::Golden;
using velmora::test::ReadBytes;
using velmora::test::WriteBytes;

namespace {

// Lets a row be written as a braced list in which numbers and std::nullopt, the null cell, stand
// side by side.
std::vector<Cell> Cells(std::initializer_list<Cell> cells) { return cells; }

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

class DataFileTest : public velmora::test::DataFixture {
 protected:
  // Reads a file, writes it again with the given settings and returns the bytes written.
  std::string Rewrite(const std::string& in, const FormatSettings& fs, const char* separator) {
    auto d = TData::CreateFromFile(in, env);
    // Sends the output to a scratch file, so that the golden file given as input stays as it is.
    d->SetFilePath(Path("rewritten.dat"));
    d->WriteToFile(separator, fs);
    return ReadBytes(Path("rewritten.dat"));
  }
};

TEST_F(DataFileTest, TemperatureDepthFileInMetaStyleRoundTripsByteForByte) {
  TData d(env);
  velmora::test::DescribeTemperatureDepth(d);
  d.Add2Graph(1.0, At(2024, 3, 5, 10, 15, 0, 250), Cells({12.345, 1.5}));
  // The first series is written with three decimals, so -1.2345 goes out as -1.234, and that is
  // the value expected after reading.
  d.Add2Graph(2.0, At(2024, 3, 5, 10, 15, 0, 500), Cells({-1.2345, std::nullopt}));
  // kNullValue given as a number has the same effect as std::nullopt: the cell reads back as null.
  d.Add2Graph(3.0, At(2024, 3, 5, 10, 15, 1, 750), Cells({kNullValue, 10.125}));
  d.SetFilePath(Path("td.dat"));
  const FormatSettings fs = DatFormat('.', '.', "dd.mm.yyyy");
  d.WriteToFile("\t", fs);
  const std::string golden = ReadBytes(Golden("td_meta.dat"));
  EXPECT_EQ(ReadBytes(Path("td.dat")), golden);

  // Reads the golden file and not the one just written, so the reader is checked against fixed
  // bytes and not against the writer's current output.
  auto back = TData::CreateFromFile(Golden("td_meta.dat"), env);
  ASSERT_EQ(back->DataCount(), 3);
  EXPECT_EQ(back->GetRecorder().FType, 27);
  EXPECT_EQ(back->GetSeries(1).FCaption, "Depth(m)");
  EXPECT_TRUE(back->GetAxis(1).FInverted);
  EXPECT_DOUBLE_EQ(back->ReadMeas(0, 1), -1.234);
  EXPECT_TRUE(back->IsNull(1, 1));
  EXPECT_TRUE(back->IsNull(0, 2));
  // The time has gone through text and back, so it is compared within a small margin instead of
  // exactly.
  EXPECT_NEAR(back->XValue()[2], At(2024, 3, 5, 10, 15, 1, 750), 1e-9);
  // Closes the circle: what was read from the golden file must be written as the same bytes again.
  EXPECT_EQ(Rewrite(Golden("td_meta.dat"), fs, "\t"), golden);
}

TEST_F(DataFileTest, TiltFileInMetaStyleWithBlanksAndSeparateTimeRoundTrips) {
  // The value 1 goes with the blank as separator below; the tests with tabs use 0 or leave the
  // choice alone.
  env.datChoices.dateTimeTogether = 1;
  TData d(env);
  d.AddAxis("Angle(°)", clGreen, false);
  d.AddAxis("EAL", clSkyBlue, false);
  d.AddSeries(0, "Tilt-X(°)", "Tilt-X(°)", clGreen, 1);
  d.AddSeries(0, "Tilt-Y(°)", "Tilt-Y(°)", 0x00404080, 1);
  // The first argument is the axis the series belongs to and the last its decimals: the two tilt
  // series share axis 0 with one decimal, this one stands on axis 1 with none.
  d.AddSeries(1, "EAL", "EAL", clSkyBlue, 0);
  d.SetRecorder(7, 14, 55);
  d.SetChart("H0055DAT", "Harbour test");
  d.HistogramSetting(4);
  d.SetFrequencyHz(25);
  // Called once all series are described and before the first row goes in.
  d.SetArrays(0);
  // With one decimal, -45.25 lies exactly between two values and is rounded away from zero, so it
  // is written as -45,3 and read back as -45.3. The two rows also lie on either side of a new
  // year.
  d.Add2Graph(10.0, At(2023, 12, 31, 23, 59, 59, 500), Cells({-45.25, 2.0, 1.0}));
  d.Add2Graph(11.0, At(2024, 1, 1, 0, 0, 0, 0), Cells({0.05, std::nullopt, 0.0}));
  d.SetFilePath(Path("tilt.dat"));
  const FormatSettings fs = DatFormat(',', '/', "mm/dd/yy");
  d.WriteToFile(" ", fs);
  const std::string golden = ReadBytes(Golden("tilt_meta.dat"));
  EXPECT_EQ(ReadBytes(Path("tilt.dat")), golden);

  auto back = TData::CreateFromFile(Golden("tilt_meta.dat"), env);
  ASSERT_EQ(back->DataCount(), 2);
  EXPECT_EQ(back->FrequencyHz(), 25);
  EXPECT_EQ(back->ChartSubTitle(), "Harbour test");
  // Reading stores the separators it found in env, here the decimal comma of the file.
  EXPECT_EQ(env.readFormatSettings.decimalSeparator, ',');
  EXPECT_DOUBLE_EQ(back->ReadMeas(0, 0), -45.3);
  // The comma, the slash and the blank must be given again for the bytes to match, since Rewrite
  // writes with the settings passed to it.
  EXPECT_EQ(Rewrite(Golden("tilt_meta.dat"), fs, " "), golden);
}

TEST_F(DataFileTest, NumberedHeaderOfTemperatureDepthFileIsReadAndWrittenInMetaStyle) {
  auto d = TData::CreateFromFile(Golden("td_numbered.dat"), env);
  EXPECT_EQ(d->GetRecorder().FType, 4);  // "C" of the recorder line
  ASSERT_EQ(d->SeriesCount(), 2);
  // The subtitle of the file goes to env as well as to the set.
  EXPECT_EQ(env.chartSubTitle, "Pier 4");
  EXPECT_EQ(d->ChartSubTitle(), "Pier 4");
  EXPECT_TRUE(d->GetAxis(1).FInverted);
  EXPECT_TRUE(d->IsNull(1, 1));
  d->SetFilePath(Path("out.dat"));
  d->WriteToFile("\t", DatFormat('.', '.', "dd.mm.yy"));
  // The golden file for the output is a different one from the input, because the numbered header
  // is written back in the other style.
  EXPECT_EQ(ReadBytes(Path("out.dat")), ReadBytes(Golden("td_numbered_written.dat")));
}

TEST_F(DataFileTest, NumberedHeaderOfTiltFileGivesTheGmtLayout) {
  env.datChoices.dateTimeTogether = 1;
  auto d = TData::CreateFromFile(Golden("tilt_numbered.dat"), env);
  EXPECT_EQ(d->GetRecorder().FType, 14);
  ASSERT_EQ(d->SeriesCount(), 5);
  // The fifth series lies on the third axis; both are counted from 0.
  EXPECT_EQ(d->GetSeries(4).FAxisID, 2);
  // The caption is made from the file name without its extension, followed by "-Reconverted".
  EXPECT_EQ(d->ChartCaption(), "tilt_numbered-Reconverted");
  d->SetFilePath(Path("out.dat"));
  d->WriteToFile(" ", DatFormat(',', '/', "mm/dd/yy"));
  EXPECT_EQ(ReadBytes(Path("out.dat")), ReadBytes(Golden("tilt_numbered_written.dat")));
}

TEST_F(DataFileTest, RowsInBothSeparatorStyles) {
  // The "#2" line holds the opposite of together: the choice 0 is written as 1 and the choice 1 as
  // 0. The "#5" line is 0 for tabs and 1 for blanks.
  struct Case {
    uint8_t together;
    const char* separator;
    const char* row;
    const char* fieldSeparationLine;
    const char* dateTimeLine;
  };
  const Case cases[] = {
      {0, "\t", "12\t2024-03-05 10:15:00\t3.217\t____\r\n", "#5\tField separation:\t0", "#2\tDate & Time:\t1"},
      {1, " ", "12 2024-03-05 10:15:00 3.217 ____\r\n", "#5\tField separation:\t1", "#2\tDate & Time:\t0"},
  };
  for (const Case& c : cases) {
    env.datChoices.dateTimeTogether = c.together;
    TData d(env);
    d.AddSeries(0, "A", "A", clRed, 3);
    d.AddSeries(0, "B", "B", clBlue, 1);
    d.SetArrays(0);
    // The null cell must appear as "____" in the row, so that the columns can still be counted
    // when blanks separate them.
    d.Add(12.0, At(2024, 3, 5, 10, 15, 0, 0), Cells({3.217, std::nullopt}));
    d.SetFilePath(Path("rows.dat"));
    d.WriteToFile(c.separator, FormatSettings::Invariant());
    const std::string text = ReadBytes(Path("rows.dat"));
    // The whole text is printed on failure, as the position alone would not show how the row was
    // written.
    EXPECT_NE(text.find(c.row), std::string::npos) << text;
    EXPECT_NE(text.find(c.fieldSeparationLine), std::string::npos);
    EXPECT_NE(text.find(c.dateTimeLine), std::string::npos);
  }
}

// A chart titled after a header line's number ("#2", followed by the subtitle's tab) is a
// chart line: the date-and-time choice of the "#2" line stands, and the rows keep their times.
TEST_F(DataFileTest, AChartTitleNamingAHeaderNumberIsReadAsTheTitle) {
  env.datChoices.dateTimeTogether = 0;
  TData d(env);
  d.AddSeries(0, "A", "A", clRed, 3);
  // The subtitle ends in 0 while the real "#2" line of this file holds 1. A reader that looked for
  // "#2" anywhere in a line would take the title for the choice and split the rows wrongly.
  d.SetChart("Run #2", "Leg 0");
  d.SetArrays(0);
  const TDateTime when = At(2024, 3, 5, 10, 15, 0, 0);
  d.Add(12.0, when, Cells({3.217}));
  d.SetFilePath(Path("run.dat"));
  d.WriteToFile("\t", FormatSettings::Invariant());

  auto back = TData::CreateFromFile(Path("run.dat"), env);
  ASSERT_EQ(back->DataCount(), 1);
  EXPECT_TRUE(back->ReadProblems().empty());
  EXPECT_DOUBLE_EQ(back->XValue()[0], when);
  EXPECT_EQ(back->ChartCaption(), "Run #2");
  EXPECT_EQ(back->ChartSubTitle(), "Leg 0");
}

TEST_F(DataFileTest, AnEmptySetWritesACountOfZeroAndReadsBackEmpty) {
  TData d(env);
  d.AddSeries(0, "A", "A", clRed, 1);
  // No row is added and SetArrays is not called, so writing has to cope with a set that has only
  // its series.
  d.SetFilePath(Path("empty.dat"));
  d.WriteToFile("\t", FormatSettings::Invariant());
  // With no rows the count ends the line; a set with rows has the first and last time after it, as
  // the append test shows.
  EXPECT_NE(ReadBytes(Path("empty.dat")).find("#D\tData:\t0\r\n"), std::string::npos);
  auto back = TData::CreateFromFile(Path("empty.dat"), env);
  EXPECT_EQ(back->DataCount(), 0);
  // An empty set still gets one block of 1024 rows.
  EXPECT_EQ(back->Capacity(), 1024);
}

TEST_F(DataFileTest, AppendModeAddsRowsOnly) {
  env.currentModel = 27;
  TData d(env);
  d.AddSeries(0, "A", "A", clRed, 1);
  d.SetRecorder(1, 27, 1);
  d.SetArrays(11000);
  d.Add(1.0, At(2024, 1, 1, 0, 0, 0, 0), Cells({1.0}));
  d.SetFilePath(Path("batch.dat"));
  d.WriteToFile("\t", FormatSettings::Invariant());
  // Drops the row already written. Without this the second write would hold row 1 again and the
  // file would have it twice.
  d.ClearDataCount();
  // Set between the two writes: the first has to create the file with its header, the second only
  // adds to it.
  env.dataAppendMode = true;
  d.Add(2.0, At(2024, 1, 2, 0, 0, 0, 0), Cells({2.0}));
  d.WriteToFile("\t", FormatSettings::Invariant());
  const std::string text = ReadBytes(Path("batch.dat"));
  // The header keeps the count and times of the first write; adding row 2 does not bring them up
  // to date.
  EXPECT_NE(text.find("#D\tData:\t1\t2024-01-01 00:00:00\t2024-01-01 00:00:00\r\n"), std::string::npos);
  EXPECT_NE(text.find("1\t2024-01-01 00:00:00.000\t1.0\r\n2\t2024-01-02 00:00:00.000\t2.0\r\n"), std::string::npos);
  // The first and the last "#B" are at the same place, so the file has a single header.
  EXPECT_EQ(text.find("#B"), text.rfind("#B"));
}

TEST_F(DataFileTest, LineParserEdgeCases) {
  const std::string header =
      "#B\tCreated:\tx\r\n##\tSeries\t0\tA\tclRed\t0\tA\t1\r\n##\tSeries\t1\tB\tclRed\t0\tB\t1\r\n"
      "##\tSeries\t2\tC\tclRed\t0\tC\t1\r\n#2\tDate & Time:\t1\r\n#6\tDecimal point:\t.\r\n"
      "#7\tDate def.:\tyyyy-mm-dd\t-\r\n#8\tTime def.:\t:\r\n";
  WriteBytes(Path("edge.dat"), header +
                                   "1\t2024-01-01 00:00:00\t\"2.5\"\t\"\"\t3\r\n"  // quoted values
                                   "\r\n"                                          // empty line
                                   "2\t2024-01-01 00:00:01\t\t4.5\t5\r\n"          // empty field
                                   "3\tnot a time\t1\t2\t3\r\n"                    // unreadable date-time: now
                                   "4\t2024-01-01 00:00:03\t1E2\t____\t-7\r\n"     // exponent, null, integer
                                   "-5\t2024-01-01 00:00:04\t1\t2\t3\r\n");        // negative number
  auto d = TData::CreateFromFile(Path("edge.dat"), env);
  // Six lines follow the header but only five rows come out, because the empty line makes none.
  ASSERT_EQ(d->DataCount(), 5);
  EXPECT_EQ(d->ReadMeas(0, 0), 2.5);
  // Quotes around nothing give a null cell, just like the empty field of the next row, while "2.5"
  // in quotes is read as a number.
  EXPECT_TRUE(d->IsNull(1, 0));
  EXPECT_TRUE(d->IsNull(0, 1));
  EXPECT_EQ(d->ReadMeas(1, 1), 4.5);
  EXPECT_EQ(d->ReadMeas(2, 1), 5.0);
  EXPECT_EQ(d->MeasurementNumber(2), 3u);
  EXPECT_EQ(d->XValue()[2], env.Now()) << "the row of an unreadable date-time takes the current time";
  // Only the time of this row is replaced; its number and its values are read as usual.
  EXPECT_EQ(d->ReadMeas(2, 2), 3.0);
  EXPECT_EQ(d->ReadMeas(0, 3), 100.0);
  EXPECT_TRUE(d->IsNull(1, 3));
  EXPECT_EQ(d->ReadMeas(2, 3), -7.0);
  // A measurement number is unsigned here, and the -5 of the file becomes 0 instead of wrapping to
  // a large number.
  EXPECT_EQ(d->MeasurementNumber(4), 0u);
  ASSERT_EQ(d->ReadProblems().size(), 1u);
  // The empty line counts as a line though it makes no row: eight header lines, row 1, the empty
  // line, row 2 and then this one make 12.
  EXPECT_EQ(d->ReadProblems()[0].line, 12);
  EXPECT_EQ(d->ReadProblems()[0].text, "3\tnot a time\t1\t2\t3");

  WriteBytes(Path("bad.dat"), header + "1\t2024-01-01 00:00:00\tabc\t1\t2\r\n");
  // A value that is no number stops the reading with an error, unlike an unreadable time, which is
  // only noted among the problems.
  EXPECT_THROW(TData::CreateFromFile(Path("bad.dat"), env), ConvertError);
  try {
    TData::CreateFromFile(Path("missing.dat"), env);
    FAIL();
  } catch (const DataFileError& e) {
    // A single CR stands between the message and the path.
    EXPECT_EQ(std::string(e.what()), "File does not exist\r" + Path("missing.dat"));
  }
}

// The columns of a counted file are only reserved while its rows come in; once read they are
// as long as the count, grown by blocks of 1024 rows where the rows outnumber it, and every
// cell and null mark is the row's own.
TEST_F(DataFileTest, ACountedFileEndsWithColumnsOfItsCount) {
  const std::string header =
      "#B\tCreated:\tx\r\n##\tSeries\t0\tA\tclRed\t0\tA\t1\r\n##\tSeries\t1\tB\tclRed\t0\tB\t1\r\n"
      "#2\tDate & Time:\t1\r\n#6\tDecimal point:\t.\r\n#7\tDate def.:\tyyyy-mm-dd\t-\r\n#8\tTime def.:\t:\r\n";
  std::string rows;
  // Odd row numbers get a null in the second series. Counted from 0 these are the even indexes,
  // hence r % 2 == 0 in the checks below.
  for (int r = 1; r <= 5; ++r)
    rows += std::to_string(r) + "\t2024-01-01 00:00:0" + std::to_string(r) + "\t" + std::to_string(r) + ".5\t" +
            (r % 2 ? "____" : std::to_string(r)) + "\r\n";
  struct Case {
    const char* count;
    int capacity;
  };
  // The counts cover a match, too many, too few and none. With 3 announced and 5 rows found, the
  // columns grow by one block to 3 + 1024 = 1027; with 9 announced they stay at 9 though only 5
  // are filled.
  for (const Case& c : {Case{"5", 5}, Case{"9", 9}, Case{"3", 3 + 1024}, Case{"0", 1024}}) {
    SCOPED_TRACE(c.count);
    WriteBytes(Path("counted.dat"), header + "#D\tData:\t" + c.count + "\r\n" + rows);
    auto d = TData::CreateFromFile(Path("counted.dat"), env);
    ASSERT_EQ(d->DataCount(), 5);
    EXPECT_EQ(d->Capacity(), c.capacity);
    // The null marks are as long as the capacity, not as the number of rows read.
    EXPECT_EQ(d->NullMarks(1).size(), static_cast<size_t>(c.capacity));
    for (int r = 0; r < 5; ++r) {
      EXPECT_EQ(d->MeasurementNumber(r), static_cast<uint32_t>(r + 1));
      // Index r holds row r + 1, whose value is its number plus a half: index 2 gives 3.5.
      EXPECT_EQ(d->ReadMeas(0, r), r + 1.5);
      EXPECT_FALSE(d->IsNull(0, r));
      EXPECT_EQ(d->IsNull(1, r), r % 2 == 0);
      // The marks are read directly as well, as they must agree with what IsNull says.
      EXPECT_EQ(d->NullMarks(1)[static_cast<size_t>(r)] != 0, r % 2 == 0);
    }
  }
}

TEST_F(DataFileTest, CountsAndIdsFromTheFileAreCheckedBeforeAllocation) {
  // The announced count is far beyond what so short a file can hold. It is no error, but the room
  // set aside must stay small.
  WriteBytes(Path("count.dat"), "#B\tx\r\n#D\tData:\t2000000000\r\n##\tSeries\t0\tA\tclRed\t0\tA\t1\r\n");
  auto d = TData::CreateFromFile(Path("count.dat"), env);
  EXPECT_LT(d->Capacity(), 100000);
  // A series number is also the place of its column, so one this large would ask for as many
  // columns. It is refused with a RangeError, whereas too many channels give a DataFileError.
  WriteBytes(Path("id.dat"), "#B\tx\r\n##\tSeries\t2000000000\tA\tclRed\t0\tA\t1\r\n");
  EXPECT_THROW(TData::CreateFromFile(Path("id.dat"), env), RangeError);
  WriteBytes(Path("channels.dat"), "#B\tx\r\n#4\tChannels:\t99999\r\n");
  EXPECT_THROW(TData::CreateFromFile(Path("channels.dat"), env), DataFileError);
}

TEST_F(DataFileTest, TheChannelLineIsReadWhole) {
  WriteBytes(
      Path("twelve.dat"),
      "#0\tx\r\n#1\tRecorder:\t1T0001\r\n#2\tFile type:\t1\r\n#4\tChannels:\t12\r\n#6\tDecimal point:\t1\r\n"
      "#7\tDate def.:\t0\t0\r\n#8\tTime def.:\t0\r\n1\t01.01.24 00:00:00\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\r\n");
  auto d = TData::CreateFromFile(Path("twelve.dat"), env);
  // Taking only the first digit of "12" would give a single series.
  ASSERT_EQ(d->SeriesCount(), 12);
  EXPECT_EQ(d->ReadMeas(11, 0), 12.0);
}

// What is read and written back is read again as it was: numbers with a gap keep each
// axis and series their own line (the gap's column is kept undescribed), and a series line
// without its fields, or one whose first field is not "##", makes no column.
TEST_F(DataFileTest, GappedNumbersAndAFieldlessSeriesLineRoundTrip) {
  const std::string format =
      "#2\tDate & Time:\t1\r\n#6\tDecimal point:\t.\r\n#7\tDate def.:\tyyyy-mm-dd\t-\r\n#8\tTime def.:\t:\r\n";
  // columns counts the value columns expected, including one left undescribed by a gap; values has
  // one entry for each of them.
  struct Case {
    const char* name;
    std::string text;
    int columns;
    std::vector<double> values;  // of the row, read back
  };
  // In the gap case series 0 and 2 make three columns, and the 7 in the middle survives without a
  // description. In the other two cases a single column is left, so the second value, 2.5, is
  // dropped.
  const Case cases[] = {
      {"gap",
       "#B\tx\r\n##\tAxis\t0\tT\tclRed\tFALSE\r\n##\tAxis\t2\tD\tclBlue\tTRUE\r\n"
       "##\tSeries\t0\tTemp\tclRed\t0\tTemp\t3\r\n##\tSeries\t2\tDepth\tclBlue\t2\tDepth\t2\r\n" +
           format + "1\t2024-01-01 00:00:00\t12.345\t7\t1.25\r\n",
       3, {12.345, 7, 1.25}},
      {"fieldless", "#B\tx\r\n##\tSeries\t0\tA\tclRed\t0\tA\t1\r\n##\tSeries\r\n" + format +
                        "1\t2024-01-01 00:00:00\t1.5\t2.5\r\n",
       1, {1.5}},
      // Found by fuzzing: a line that only begins with "##" is kept but never applied.
      {"foreign first field", "#B\tx\r\n##\tSeries\t0\tA\tclRed\t0\tA\t1\r\n##x\tSeries\t1\tB\tclBlue\t0\tB\t1\r\n" +
                                  format + "1\t2024-01-01 00:00:00\t1.5\t2.5\r\n",
       1, {1.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("in.dat"), c.text);
    auto first = TData::CreateFromFile(Path("in.dat"), env);
    ASSERT_EQ(first->SeriesCount(), c.columns);
    first->SetFilePath(Path("once.dat"));
    first->WriteToFile("\t", FormatSettings::Invariant());
    auto again = TData::CreateFromFile(Path("once.dat"), env);
    ASSERT_EQ(again->SeriesCount(), c.columns);
    ASSERT_EQ(again->DataCount(), 1);
    // Exact comparison works because the decimals written are enough for these values, such as
    // three for 12.345.
    for (int j = 0; j < c.columns; ++j) EXPECT_EQ(again->ReadMeas(j, 0), c.values[size_t(j)]) << j;
    const std::string once = ReadBytes(Path("once.dat"));
    // The tab after the number is part of the search, so a longer number that begins with the same
    // digit is not counted. Neither the gap nor the malformed lines may turn into a description of
    // series 1.
    EXPECT_EQ(Occurrences(once, "##\tSeries\t0\t"), 1) << once;
    EXPECT_EQ(Occurrences(once, "##\tSeries\t1\t"), 0) << once;
    EXPECT_EQ(Occurrences(once, "##\tAxis\t1\t"), 0) << once;
    // The descriptions are compared between the first and the second reading, so a gap has to come
    // back as the same blank entry.
    ASSERT_EQ(again->SeriesRecordCount(), first->SeriesRecordCount());
    for (int j = 0; j < first->SeriesRecordCount(); ++j) {
      EXPECT_EQ(again->GetSeries(j).FCaption, first->GetSeries(j).FCaption) << j;
      EXPECT_EQ(again->GetSeries(j).FDecimals, first->GetSeries(j).FDecimals) << j;
      EXPECT_EQ(again->GetSeries(j).FColor, first->GetSeries(j).FColor) << j;
    }
    ASSERT_EQ(again->AxesCount(), first->AxesCount());
    for (int a = 0; a < first->AxesCount(); ++a) {
      EXPECT_EQ(again->GetAxis(a).FCaption, first->GetAxis(a).FCaption) << a;
      EXPECT_EQ(again->GetAxis(a).FInverted, first->GetAxis(a).FInverted) << a;
    }
    again->SetFilePath(Path("twice.dat"));
    again->WriteToFile("\t", FormatSettings::Invariant());
    // The handmade input need not look like the writer's output, so it is the first written file
    // that the second must repeat byte for byte.
    EXPECT_EQ(ReadBytes(Path("twice.dat")), ReadBytes(Path("once.dat")));
  }
}

TEST_F(DataFileTest, WritingKeepsTheMetaLinesItWasReadWith) {
  WriteBytes(Path("pu.dat"),
             "#B\tx\r\n##\tVersion\tOld\t1.0\r\n##\tPU Settings\t60\t12.5\t00:10\tMaximum Co2 (g/l): 3\r\n"
             "##\tComment\tfree text\r\n##\tSeries\t0\tA\tclRed\t0\tA\t1\r\n#D\tData:\t1\r\n"
             "1\t2024-01-01 00:00:00\t1.5\r\n");
  auto d = TData::CreateFromFile(Path("pu.dat"), env);
  // The settings line alone switches this part on; nothing else in the file or the test does.
  EXPECT_TRUE(d->Pu().FActive);
  d->SetFilePath(Path("pu2.dat"));
  d->WriteToFile("\t", FormatSettings::Invariant());
  const std::string text = ReadBytes(Path("pu2.dat"));
  EXPECT_NE(text.find("##\tPU Settings\t60\t12.5\t00:10\tMaximum Co2 (g/l): 3\r\n"), std::string::npos);
  EXPECT_NE(text.find("##\tComment\tfree text\r\n"), std::string::npos);
  // The version line of the input must not be carried over, while the settings and comment lines
  // are kept as they were.
  EXPECT_EQ(text.find("Old"), std::string::npos);
  auto again = TData::CreateFromFile(Path("pu2.dat"), env);
  // The field keeps the whole text with its label, not just the number 3.
  EXPECT_EQ(again->Pu().FMaxCO2, "Maximum Co2 (g/l): 3");
}

TEST_F(DataFileTest, AssignAndHeaderWritesTheOnlineHeader) {
  TData d(env);
  d.AddSeries(0, "A", "A", clRed, 1);
  d.SetFilePath(Path("online.dat"));
  d.AssignAndHeader("\t", FormatSettings::Invariant());
  const std::string text = ReadBytes(Path("online.dat"));
  EXPECT_NE(text.find("#2\tDate & Time:\t1\r\n"), std::string::npos);
  // No rows are there yet, but the count is written as 65535 and not as the 0 that WriteToFile
  // gives for an empty set. The header must end here so that rows can follow directly.
  EXPECT_TRUE(text.ends_with("#D\tData:\t65535\r\n"));
}

TEST_F(DataFileTest, TheWaitWindowSeesOnlyTheGivenLineCounts) {
  std::string text = "#B\tx\r\n##\tSeries\t0\tA\tclRed\t0\tA\t1\r\n#7\tDate def.:\tyyyy-mm-dd\t-\r\n";
  for (int i = 1; i <= 20000; ++i) text += std::to_string(i) + "\t2024-01-01 00:00:00\t1\r\n";
  WriteBytes(Path("long.dat"), text);
  // Keeps each count it is given, so the test can compare the full list of reports and not just
  // the last.
  test::RecordingProgress progress;
  env.progress = &progress;
  auto d = TData::CreateFromFile(Path("long.dat"), env);
  EXPECT_EQ(d->DataCount(), 20000);
  // The counts are those of the rows: the three header lines are left out, and the last report
  // equals the number of rows.
  EXPECT_EQ(progress.lines, (std::vector<int>{100, 1000, 10000, 20000}));
}

TEST(FloatText, TheFastFixedWriterAgreesWithTheSharedOne) {
  struct Fixed {
    double v;
    int decimals;
    const char* text;
  };
  // Halves go away from zero, as 2.5 to 3 and -2.5 to -3, but it is the stored value that decides:
  // 1.2345 is held slightly below that and gives 1.234, while 10.125 is exact and gives 10.13. A
  // result of zero loses its minus, as -0.0004 shows, and 99.96 carries into a new digit.
  for (const Fixed& c : {Fixed{2.5, 0, "3"}, Fixed{-2.5, 0, "-3"}, Fixed{0.0005, 3, "0.001"}, Fixed{1.2345, 3, "1.234"},
                         Fixed{10.125, 2, "10.13"}, Fixed{-0.0004, 3, "0.000"}, Fixed{99.96, 1, "100.0"},
                         Fixed{0.05, 1, "0.1"}, Fixed{123456789.0, 2, "123456789.00"}, Fixed{0.0, 6, "0.000000"},
                         // Whole values without decimals, as the counts of the data files are.
                         Fixed{4095.0, 0, "4095"}, Fixed{-65535.0, 0, "-65535"}, Fixed{-0.0, 0, "0"},
                         Fixed{0.0, 0, "0"}, Fixed{99999999999999.0, 0, "99999999999999"},
                         Fixed{100000000000000.0, 0, "100000000000000"}, Fixed{-4.0, 1, "-4.0"}}) {
    // Starts with a character already in place, to show that AppendFixed adds to the text and does
    // not replace it.
    std::string out = "x";
    AppendFixed(out, c.v, c.decimals);
    EXPECT_EQ(out, std::string("x") + c.text) << c.v;
    EXPECT_EQ(FormatFixed(c.v, c.decimals), c.text) << c.v;
  }
  std::string comma;
  // The last argument takes the place of the decimal point; 3.25 is an exact half and goes up to
  // 3,3.
  AppendFixed(comma, 3.25, 1, ',');
  EXPECT_EQ(comma, "3,3");
}
