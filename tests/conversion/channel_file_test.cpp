/*
 * Exercises a table that gathers rows of channel values in memory, writes them as tab-separated
 * text under numbered header lines, and reads such a file back. Rows are opened with NextRow and
 * then filled, so the tests call it before they set a value. Format supplies the separators and
 * the first row number, while Lines and ReadBytes take the written bytes apart again. Tests that
 * touch the disk use a fixture with a folder for each test. The last test drives the same output
 * through a file set, as a conversion pass does.
 */
#include "conversion/channel_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "conversion/output_file_set.h"
#include "conversion/tilt_a90_output.h"
#include "conversion/tilt_from_accelerometer.h"
#include "core/application_type.h"

using namespace velmora;

namespace {

ChannelFileFormat Format(bool together) {
  ChannelFileFormat f;
  f.dateTimeText = "15-12-2026 03:30:00";
  f.dateAndTimeTogether = together;
  f.datFormat = FormatSettings{};
  f.datFormat.decimalSeparator = '.';
  f.datFormat.dateSeparator = '/';
  f.datFormat.timeSeparator = ':';
  f.convertFromNr = 1;
  return f;
}

// Splits at CR LF and leaves the terminator out. Text after the last CR LF is not returned but
// fails the expectation, which lets the function go on, so the caller's own checks still run.
// Empty text gives no lines and passes.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
    lines.push_back(text.substr(from, at - from));
  EXPECT_EQ(from, text.size()) << "every line ends with CR LF";
  return lines;
}

// Binary mode keeps CR LF and the single-byte degree sign as they are on disk. A file that cannot
// be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ChannelFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name is part of the folder name, so two tests of one run don't share files.
    dir = std::filesystem::temp_directory_path() /
          ("velmora-channel-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

}  // namespace

TEST(TA90File, HeaderNamesTheEightAngleChannels) {
  const TA90File a90("12ABC123", "/nowhere/x.A90", 2);
  const std::vector<std::string> lines = Lines(a90.Header(Format(false)));
  // The line numbers are not in rising order: channel 3 is #14 and #19 follows #25. The vectors
  // are compared in order, so the sequence counts as well as the text. The 11 columns are the row
  // number, date, time and eight channels.
  const std::vector<std::string> expected = {
      "#0\tDate-time:\t15-12-2026 03:30:00",
      "#1\tRecorder:\t12ABC123",
      "#2\tFile type:\t0",
      "#3\tColumns:\t11",
      "#4\tChannels:\t8",
      "#5\tField separation:\t0",
      "#6\tDecimal point:\t.",
      "#7\tDate def.:\t/",
      "#8\tTime def.:\t:",
      "#9\tChannel 1:\tXYZ(°)\tX(°)\t2\t1",
      "#10\tChannel 2:\tXYZ(°)\tY(°)\t2\t1",
      "#14\tChannel 3:\tXYZ(°)\tZ(°)\t2\t1",
      "#18\tChannel 4:\tXYZc(°)\tXc(°)\t2\t1",
      "#22\tChannel 5:\tXYZc(°)\tYc(°)\t2\t1",
      "#23\tChannel 6:\tXYZc(°)\tZc(°)\t2\t1",
      "#24\tChannel 7:\tSum(°)\tSum(°)\t2\t1",
      "#25\tChannel 8:\tSum(°)\tSumCor(°)\t2\t1",
      "#19\tLine color:\t1\t2\t3\t4",
      "#30\tTrend Type Number:\t90",
  };
  EXPECT_EQ(lines, expected);
  const std::vector<std::string> together = Lines(a90.Header(Format(true)));
  // With date and time in one column the file type turns to 1 and the column count drops from 11
  // to 10.
  EXPECT_EQ(together[2], "#2\tFile type:\t1");
  EXPECT_EQ(together[3], "#3\tColumns:\t10");
  EXPECT_EQ(A90Decimals(atQuorra, 2), 0);
  EXPECT_EQ(A90Decimals(atVelmora, 2), 2);
  EXPECT_EQ(TA90File("r", "p", A90Decimals(atQuorra, 2)).Channels()[0].FDecimals, 0);
}

TEST(TChannelFile, RowsArePagedAndNeverMove) {
  TA90File table("r", "p", 1);
  EXPECT_EQ(table.Index(), -1);
  // Index is −1 until the first NextRow, and a value set before that throws instead of opening a
  // row.
  EXPECT_THROW(table.SetValue(0, 1), std::out_of_range);  // no row yet
  // A page holds 1024 rows, so 1025 rows fill page 0 and put one row on page 1. Rows 1023 and 1024
  // lie on either side of that border.
  for (int r = 0; r < 1025; ++r) {
    table.NextRow("t" + std::to_string(r));
    table.SetValue(0, r);
  }
  EXPECT_EQ(table.Index(), 1024);
  EXPECT_EQ(table.GetValue(1023, 0), 1023.0L);
  EXPECT_EQ(table.GetValue(1024, 0), 1024.0L);  // first row of page 1
  EXPECT_EQ(table.GetValue(1024, 7), 0.0L);     // new rows start at 0
  // A list shorter than the channel count is accepted and fills the first channels. The nine
  // values further down, for eight channels, throw.
  table.SetValues(std::vector<long double>{1, 2, 3});
  EXPECT_EQ(table.GetValue(1024, 2), 3.0L);
  EXPECT_THROW(table.SetValue(8, 1), std::out_of_range);
  EXPECT_THROW(table.GetValue(1025, 0), std::out_of_range);
  EXPECT_THROW(table.GetValue(-1, 0), std::out_of_range);
  EXPECT_THROW(table.GetValue(0, -1), std::out_of_range);
  EXPECT_THROW(table.SetValues(std::vector<long double>(9, 0.0L)), std::out_of_range);
  // PageSlots counts the entries of the page array, not the rows or the pages in use: two pages
  // are filled here, yet it is 1024.
  EXPECT_EQ(table.PageSlots(), 1024u);
}

TEST(TChannelFile, PageArrayGrowsBy1024Entries) {
  // A channel-less table keeps the rows small: 1,048,577 rows need page 1024.
  TChannelFile table("r", "p");
  // The last of these rows has index 1,048,575, on page 1023, which is the last entry of the first
  // 1024. One more row needs entry 1024, and the array grows to 2048.
  for (int r = 0; r < 1024 * 1024; ++r) table.NextRow({});
  EXPECT_EQ(table.PageSlots(), 1024u);
  table.NextRow("last");
  EXPECT_EQ(table.PageSlots(), 2048u);
  EXPECT_EQ(table.Index(), 1024 * 1024);
}

TEST_F(ChannelFileOnDisk, Write2FileWritesHeaderAndRows) {
  const std::filesystem::path path = dir / "x.A90";
  TA90File empty("r", path, 0);
  empty.Write2File(Format(false));
  EXPECT_EQ(Lines(ReadBytes(path)).size(), 19u);  // the header only

  // Writing to the same path replaces the earlier file: 20 lines are expected, 19 of header and
  // one row.
  TA90File table("r", path, 0);
  table.NextRow("01/02/2026\t10:00:00");
  // Without decimals a half goes away from zero, so −2.5 becomes −3, while 1.6 becomes 2 and 4.4
  // becomes 4.
  table.SetValues(std::vector<long double>{-0.3L, 1.6L, -2.5L, 0, 0, 0, 4.4L, 90});
  ChannelFileFormat f = Format(false);
  // The row number in the file counts from convertFromNr, so the table's row 0 is written as 5.
  f.convertFromNr = 5;
  f.datFormat.decimalSeparator = ',';
  table.Write2File(f);
  const std::vector<std::string> lines = Lines(ReadBytes(path));
  ASSERT_EQ(lines.size(), 20u);
  // −0.3 with no decimals is "0"; the channel header text is in the data files' code page.
  EXPECT_EQ(lines[19], "5\t01/02/2026\t10:00:00\t0\t2\t-3\t0\t0\t0\t4\t90");
  EXPECT_NE(ReadBytes(path).find("XYZ(\xB0)"), std::string::npos);

  TA90File two("r", path, 2);
  two.NextRow("t");
  two.SetValue(0, -1.255L);
  two.SetValue(1, 0.5L);
  two.Write2File(f);
  // The first 17 characters cover the row number, the date text, two values and the start of the
  // third. −1.255 is expected as −1,25, and 0.5 is filled up to two decimals.
  EXPECT_EQ(Lines(ReadBytes(path))[19].substr(0, 17), "5\tt\t-1,25\t0,50\t0,");
}

// A file read back gives what was written, with the decimal comma its header names; a
// missing file and a garbled row are told.
TEST_F(ChannelFileOnDisk, AWrittenFileReadsBackAsWritten) {
  const std::filesystem::path path = dir / "there.A90";
  TA90File written("12 Tarvik tilt 350", path, 2);
  written.NextRow("01/02/2026\t10:00:00");
  written.SetValues(std::vector<long double>{-1.5L, 0.25L, 3, 4, 5, 6, 7, 90});
  written.NextRow("01/02/2026\t10:00:10");
  // Only the last channel is set in the second row; the other seven keep their starting 0.
  written.SetValue(7, -0.75L);
  ChannelFileFormat f = Format(false);
  f.datFormat.decimalSeparator = ',';
  written.Write2File(f);
  EXPECT_NE(ReadBytes(path).find("#6\tDecimal point:\t,\r\n"), std::string::npos);

  // LoadFromFile is given no format, so the decimal comma can only come from the #6 line of the
  // file.
  const std::unique_ptr<TChannelFile> read = TChannelFile::LoadFromFile(path);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Index(), 1);
  ASSERT_EQ(read->Channels().size(), 8u);
  EXPECT_EQ(read->Channels()[0].FHeader, "X(\u00B0)");
  EXPECT_EQ(read->Channels()[0].FAxis, "XYZ(\u00B0)");
  EXPECT_EQ(read->Channels()[0].FDecimals, 2);
  // Exact comparison works because the values have at most two decimals, as many as are written,
  // and are exact in binary.
  EXPECT_EQ(read->GetValue(0, 0), -1.5L);
  EXPECT_EQ(read->GetValue(0, 1), 0.25L);
  EXPECT_EQ(read->GetValue(0, 7), 90.0L);
  EXPECT_EQ(read->GetValue(1, 7), -0.75L);
  EXPECT_EQ(read->RowText(1, f), written.RowText(1, f));

  try {
    TChannelFile::LoadFromFile(dir / "missing.A90");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "File not found\r" + (dir / "missing.A90").string());
  }
  std::ofstream(path, std::ios::app) << "3\t01/02/2026\t10:00:20\tx\r\n";
  try {
    TChannelFile::LoadFromFile(path);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "The channel file " + path.string() + " cannot be read at line 22");
  }
}

// What the writer never writes is refused at its line: a header line after the rows (it
// would change how the rows before it were read) and a tenth channel line.
TEST_F(ChannelFileOnDisk, AHeaderLineAfterTheRowsAndATenthChannelAreRefused) {
  // The same line is used ten times, so it is the tenth occurrence that is refused, not a channel
  // number above nine.
  const std::string channel = "#9\tChannel 1:\tA\tA\t1\t1\r\n";
  std::string tenChannels;
  for (int i = 0; i < 10; ++i) tenChannels += channel;
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"file type after a row", "#2\tFile type:\t1\r\n" + channel + "1\tx\t5\r\n#2\tFile type:\t0\r\n", 4},
      {"decimal point after a row", channel + "1\t01/02/2026\t10:00:00\t5\r\n#6\tDecimal point:\t,\r\n", 3},
      {"tenth channel", tenChannels, 10},
  };
  const std::filesystem::path path = dir / "odd.A90";
  for (const Case& c : cases) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    try {
      TChannelFile::LoadFromFile(path);
      // ADD_FAILURE records the failure and goes on, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": read";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()),
                "The channel file " + path.string() + " cannot be read at line " + std::to_string(c.line))
          << c.what;
    }
  }
}

TEST_F(ChannelFileOnDisk, AFileThatCannotBeCreatedIsTold) {
  // The parent folder is missing. Constructing the table is expected to pass; the error comes from
  // Write2File.
  TChannelFile unwritable("r", dir / "no-such-dir" / "x.A90");
  EXPECT_THROW(unwritable.Write2File(Format(false)), std::runtime_error);
}

TEST(TChannelFile, TenthChannelIsRefused) {
  // The subclass is there to reach FChannels and set any channel count. Nine channels still give a
  // header, and ten throw when the header is built, not when the table is made.
  class Wide : public TChannelFile {
   public:
    explicit Wide(int n) : TChannelFile("r", "p") { FChannels.resize(std::size_t(n)); }
  };
  EXPECT_NO_THROW(Wide(9).Header(Format(false)));
  EXPECT_THROW(Wide(10).Header(Format(false)), std::out_of_range);
}

TEST(SplitDateTimeText, DateAndTimeColumns) {
  EXPECT_EQ(SplitDateTimeText("01/02/2026 10:00:00", false), "01/02/2026\t10:00:00");
  EXPECT_EQ(SplitDateTimeText("01/02/2026 10:00:00", true), "01/02/2026 10:00:00");
}

TEST_F(ChannelFileOnDisk, A90OutputOfAPass) {
  OutputFileSet files(dir / "seq.DAT");
  A90Settings settings;
  settings.recorderText = "3TL0042";
  settings.decimals = 1;
  settings.format = Format(false);
  TiltA90Output a90(settings);
  TTiltPassState tilt;
  // The row takes three raw angles, three normalised angles, then the raw and the normalised sum.
  // With one decimal −1.25 becomes −1.3, 86.72 becomes 86.7 and 89.25 becomes 89.3.
  tilt.rawAngles = {-1.25L, 2.0L, 86.0L, 89.25L};
  tilt.normalisedAngles = {-1.26L, 2.02L, 86.72L, 90.0L};
  a90.Sample(files, false, 1, "01/02/2026 10:00:00", tilt);  // outside the range: header only
  a90.Sample(files, true, 2, "01/02/2026 10:00:10", tilt);
  // The set is closed and then committed before the file is read under its final name, which is
  // that of the .DAT file with the extension A90.
  files.CloseAll();
  files.Commit();
  const std::vector<std::string> lines = Lines(ReadBytes(dir / "seq.A90"));
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[1], "#1\tRecorder:\t3TL0042");
  EXPECT_EQ(lines[19], "2\t01/02/2026\t10:00:10\t-1.3\t2.0\t86.0\t-1.3\t2.0\t86.7\t89.3\t90.0");
}
