/*
 * Checks how a recorder's clock registers and the PC time of the connection are stored and
 * reported. One sample record goes through the byte conversion, the clock file and the two text
 * reports, and the results are compared with literal bytes or text. Files live in a temporary
 * folder made for each test that needs one.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "core/date_time.h"
#include "core/startup.h"
#include "link/clock_files.h"
#include "platform/temp_folder.h"

namespace velmora {
namespace {

// Binary mode keeps the \r\n line ends, which the expected texts spell out.
std::string Text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TClockRecord Sample() {
  TClockRecord r;
  // The recorder's clock reads 10:29:05 while PcTime below is 10:30:15, so a report that mixed up
  // the two sources would show it.
  r.Year = 26, r.Month = 12, r.Day = 14, r.Second = 5, r.Minute = 29, r.Hour = 10;
  r.Contr1 = 0, r.Contr2 = 32, r.Trim = 66, r.Valid = true;
  r.PcTime = EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0});
  return r;
}

TEST(ClockFiles, RecordIsTwentyFourBytesAsStored) {
  const auto bytes = Sample().ToBytes();
  // Ten bytes of fields are followed by six zero bytes up to offset 16. PcTime lies behind them
  // and is checked through the round trip below instead of by its bytes.
  EXPECT_THAT(std::vector(bytes.begin(), bytes.begin() + 16),
              ::testing::ElementsAreArray({26, 12, 14, 5, 29, 10, 0, 32, 66, 1, 0, 0, 0, 0, 0, 0}));
  const TClockRecord back = TClockRecord::FromBytes(bytes);
  EXPECT_EQ(back.PcTime, Sample().PcTime);
  EXPECT_EQ(back.Hour, 10);
}

TEST(ClockFiles, MidFileIsNeverOverwrittenAndShortFilesAreAbsent) {
  velmora::testkit::TempFolder dir;
  const auto file = dir / "5M1234.CLK";
  EXPECT_TRUE(WriteClockFile(file, Sample(), true));
  TClockRecord later = Sample();
  later.Hour = 11;
  // The refused write must leave the first record in place, so the hour read back is still 10 and
  // not 11.
  EXPECT_FALSE(WriteClockFile(file, later, true));
  TClockRecord read;
  ASSERT_TRUE(ReadPrevClock(file, read));
  EXPECT_EQ(read.Hour, 10);
  // One byte short of a record. Its bytes are all 1, so a reader that copied them before checking
  // the length would change Hour to 1.
  std::ofstream(dir / "short.CLK", std::ios::binary) << std::string(23, '\1');
  EXPECT_FALSE(ReadPrevClock(dir / "short.CLK", read));
  EXPECT_FALSE(ReadClockFile(dir / "short.CLK", read));  // no record in it, nothing taken
  EXPECT_EQ(read.Hour, 10);
}

TEST(ClockFiles, ClockAndConnectionTimeReports) {
  velmora::testkit::TempFolder dir;
  const FormatSettings fs;
  const TDateTime now = EncodeDateTime({2026, 12, 14}, {10, 31, 0, 0});
  const auto cct = dir / "M1234.CCT";
  ASSERT_TRUE(WriteClockReport(cct, Sample(), "RID", now, fs));
  const std::string title = applicationTitle();
  // The header names the file itself, so the expected text is built from the temporary path.
  EXPECT_EQ(Text(cct), "\tFilename: " + cct.string() + "\r\n\t" + title +
                           "\r\n\tDate & Time: 2026-12-14 10:31:00\r\n\t" + std::string(52, '-') +
                           "\r\n\r\n\tRID connection time and recorder CLK data\r\n\t" + std::string(42, '-') +
                           "\r\n\tPC-connection time: 2026-12-14 10:30:15\r\n\tCLK-Year reg.    : 26\r\n"
                           "\tCLK-Month reg.   : 12\r\n\tCLK-Day reg.     : 14\r\n\tCLK-Hour reg.    : 10\r\n"
                           "\tCLK-Minute reg.  : 29\r\n\tCLK-Second reg.  : 5\r\n\tCLK-Contr1 reg.  : 0\r\n"
                           "\tCLK-Contr2 reg.  : 32\r\n\tCLK-Trim reg.    : 66\r\n");
  const auto ccd = dir / "M1234.CCD";
  TClockRecord previous = Sample();
  previous.PcTime = EncodeDateTime({2026, 11, 1}, {8, 0, 0, 0});
  ASSERT_TRUE(WriteClockDriftReport(ccd, &previous, Sample(), now, fs));
  // Only the end is compared, which leaves out the header with its path. The drift report lists
  // just the PC time of each connection, with no register lines between the two headings.
  EXPECT_THAT(Text(ccd),
              ::testing::EndsWith("\r\n\r\n\tLast connection time and recorder CLK data\r\n\t" + std::string(42, '-') +
                                  "\r\n\tPC-connection time: 2026-11-01 08:00:00\r\n"
                                  "\r\n\tCurrent connection time and recorder CLK data\r\n\t" +
                                  std::string(42, '-') + "\r\n\tPC-connection time: 2026-12-14 10:30:15\r\n"));
}

}  // namespace
}  // namespace velmora
