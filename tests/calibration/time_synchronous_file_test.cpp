/*
 * Checks the conversion of a DAT text file into a TSD file whose lines lie on a fixed time grid.
 * The grid helpers are tested alone; the other tests write R1.DAT into a temporary directory, run
 * ConvertDatToTsd and mostly compare the whole output, line ends included. In the settings the
 * second value turns on filled lines for grid times without data, and the third picks the grid: 0
 * is an hour, 1 ten minutes, 2 five minutes, 3 one minute.
 */
#include "calibration/time_synchronous_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/date_time.h"

namespace velmora {
namespace {

class TsdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so it needs a writable buffer, which a string literal
    // or c_str() would not give.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-tsd-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path WriteDat(const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on file before the
    // converter opens it. Binary mode keeps \r\n as written on every platform.
    std::ofstream(dir_ / "R1.DAT", std::ios::binary) << text;
    return dir_ / "R1.DAT";
  }
  std::string ReadTsd() {
    std::ifstream in(dir_ / "R1.TSD", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Each call replaces R1.DAT and reads R1.TSD afresh, so one test can convert several inputs in
  // turn.
  std::string Convert(const std::string& dat, TsdSettings settings, TsdLineFormat format = {}) {
    const auto name = WriteDat(dat);
    EXPECT_TRUE(ConvertDatToTsd(name, settings, format));
    return ReadTsd();
  }

  std::filesystem::path dir_;
};

// Serves as input and as expected output, since header lines must come through unchanged.
const std::string kHeader = "#B\tCreated:\t14.12.2026 09:00:00\r\n##\tSeries\t0\tTemp(°C)\tclRed\t0\tTemp(°C)\t3\r\n";

TEST(TsdGrid, StepsAndMinutes) {
  // Steps in days, compared as the converter compares times.
  const struct {
    uint8_t interval;
    int64_t ticks;  // Round(step * 1e8)
  } steps[] = {{0, 4166667}, {1, 694444}, {2, 347222}, {3, 69444}};
  // One unit on this scale is 1e-8 day, just under a millisecond. For interval 0, 1/24 × 1e8 =
  // 4166666.67 rounds to 4166667.
  for (const auto& s : steps) EXPECT_EQ(std::llround(TsdStep(s.interval) * 1e8), s.ticks) << int(s.interval);
  // A day of one-minute steps lands on the next midnight on that scale.
  double t = EncodeDate(2026, 12, 14);
  // Adding 1/1440 this often gathers floating-point error, so the sum is compared after rounding
  // and not as an exact double.
  for (int i = 0; i < 1440; ++i) t += TsdStep(3);
  EXPECT_EQ(std::llround(t * 1e8), std::llround(EncodeDate(2026, 12, 15) * 1e8));

  EXPECT_TRUE(TsdMinuteOnGrid(0, 0));
  EXPECT_FALSE(TsdMinuteOnGrid(10, 0));
  EXPECT_TRUE(TsdMinuteOnGrid(40, 1));
  // Minute 45 is off the ten-minute grid but on the five-minute one below.
  EXPECT_FALSE(TsdMinuteOnGrid(45, 1));
  EXPECT_TRUE(TsdMinuteOnGrid(45, 2));
  EXPECT_FALSE(TsdMinuteOnGrid(46, 2));
  EXPECT_TRUE(TsdMinuteOnGrid(47, 3));
}

TEST_F(TsdTest, EveryMinuteOnTenMinuteGridKeepsTheGridLines) {
  std::string dat = kHeader;
  for (int m = 0; m <= 25; ++m) {
    char line[64];
    // The number runs one ahead of the minute, so the line for minute 10 carries number 11. Kept
    // lines hold on to that number and are not counted anew.
    std::snprintf(line, sizeof line, "%d\t14.12.2026 10:%02d:00\t1.%03d\r\n", m + 1, m, m);
    dat += line;
  }
  EXPECT_EQ(Convert(dat, {true, false, 1}), kHeader +
                                                "1\t14.12.2026 10:00:00\t1.000\r\n11\t14.12.2026 10:10:00\t1.010\r\n"
                                                "21\t14.12.2026 10:20:00\t1.020\r\n");
}

TEST_F(TsdTest, EmptyCellsCarryTheFollowingLinesNumber) {
  const std::string dat = kHeader +
                          "1\t14.12.2026 10:00:00\t5.000\r\n2\t14.12.2026 10:30:00\t6.000\r\n"
                          "3\t14.12.2026 11:00:00\t7.000\r\n";
  // Each half-hour gap misses two grid times, so two lines are filled in, with ____ in place of
  // the value.
  EXPECT_EQ(Convert(dat, {true, true, 1}), kHeader +
                                               "1\t14.12.2026 10:00:00\t5.000\r\n"
                                               "2\t14.12.2026 10:10:00\t____\r\n2\t14.12.2026 10:20:00\t____\r\n"
                                               "2\t14.12.2026 10:30:00\t6.000\r\n"
                                               "3\t14.12.2026 10:40:00\t____\r\n3\t14.12.2026 10:50:00\t____\r\n"
                                               "3\t14.12.2026 11:00:00\t7.000\r\n");
  // Without empty cells the gaps stay gaps.
  EXPECT_EQ(Convert(dat, {true, false, 1}), kHeader +
                                                "1\t14.12.2026 10:00:00\t5.000\r\n"
                                                "2\t14.12.2026 10:30:00\t6.000\r\n"
                                                "3\t14.12.2026 11:00:00\t7.000\r\n");
}

TEST_F(TsdTest, SameGridMinuteAndHourGrid) {
  // Every 30 seconds, one-minute grid: the first line of each minute; seconds are ignored.
  const std::string halfMinutes =
      "1\t14.12.2026 10:20:00\t1\r\n2\t14.12.2026 10:20:30\t2\r\n"
      "3\t14.12.2026 10:21:00\t3\r\n4\t14.12.2026 10:21:40\t4\r\n";
  EXPECT_EQ(Convert(halfMinutes, {true, false, 3}), "1\t14.12.2026 10:20:00\t1\r\n3\t14.12.2026 10:21:00\t3\r\n");
  // One-hour grid: minute 00 of a new hour only.
  const std::string halfHours =
      "1\t14.12.2026 10:00:00\t1\r\n2\t14.12.2026 10:30:00\t2\r\n"
      "3\t14.12.2026 11:00:00\t3\r\n4\t14.12.2026 11:00:30\t4\r\n"
      "5\t14.12.2026 13:00:00\t5\r\n";
  EXPECT_EQ(Convert(halfHours, {true, true, 0}),
            "1\t14.12.2026 10:00:00\t1\r\n3\t14.12.2026 11:00:00\t3\r\n"
            "5\t14.12.2026 12:00:00\t____\r\n5\t14.12.2026 13:00:00\t5\r\n");
}

TEST_F(TsdTest, HeaderOnlyEmptyAndMissingFiles) {
  EXPECT_EQ(Convert(kHeader, {true, true, 1}), kHeader);
  EXPECT_EQ(Convert("", {true, true, 1}), "");
  std::filesystem::remove(dir_ / "R1.DAT");
  // The conversions above left an R1.TSD behind; without removing it the exists check below would
  // fail.
  std::filesystem::remove(dir_ / "R1.TSD");
  EXPECT_FALSE(ConvertDatToTsd(dir_ / "R1.DAT", {true, true, 1}, {}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "R1.TSD"));
  EXPECT_EQ(TsdMissingFileText("/data/R1.DAT"), "/data/R1.DAT Not found\rTerminating DAT->TSD conversion!");
}

TEST_F(TsdTest, EmptyLinesWriteTheDateAsTheDataLinesDo) {
  // Blank separator: number, date, time and null text apart by blanks.
  TsdLineFormat blank;
  blank.fieldSeparator = ' ';
  blank.dateTimeTogether = true;
  // The filled 10:10 line must use blanks too, or it would not match its neighbours' layout.
  EXPECT_EQ(Convert("1 14.12.2026 10:00:00 1.5\r\n2 14.12.2026 10:20:00 2.5\r\n", {true, true, 1}, blank),
            "1 14.12.2026 10:00:00 1.5\r\n2 14.12.2026 10:10:00 ____\r\n2 14.12.2026 10:20:00 2.5\r\n");
  // Month first, "/" and a two-digit year, date and time in two tab fields.
  TsdLineFormat us;
  us.monthFirst = true;
  us.dateTimeTogether = true;
  // The step from 23:50 lands on midnight, so the filled line must already show the new day, month
  // and year.
  EXPECT_EQ(Convert("1\t12/31/26\t23:50:00\t1\r\n2\t01/01/27\t00:10:00\t2\r\n", {true, true, 1}, us),
            "1\t12/31/26\t23:50:00\t1\r\n2\t01/01/27\t00:00:00\t____\r\n2\t01/01/27\t00:10:00\t2\r\n");
}

// The 10:33 line is off the grid as well: it lends its number 2 to the three filled times up to
// 10:30 but is not copied itself.
TEST_F(TsdTest, FirstLineOffTheGridStartsAtTheGridTimeBeforeIt) {
  // 10:03 on a ten-minute grid: the grid starts at 10:00, so 10:10 is the first grid time;
  // the off-grid line itself is not copied.
  EXPECT_EQ(Convert("1\t14.12.2026 10:03:00\t1\r\n2\t14.12.2026 10:33:00\t2\r\n3\t14.12.2026 10:40:00\t3\r\n",
                    {true, true, 1}),
            "2\t14.12.2026 10:10:00\t____\r\n2\t14.12.2026 10:20:00\t____\r\n2\t14.12.2026 10:30:00\t____\r\n"
            "3\t14.12.2026 10:40:00\t3\r\n");
}

TEST_F(TsdTest, ADayOfMinutesKeepsItsGrid) {
  const std::string out = Convert("1\t14.12.2026 00:00:00\t1\r\n2\t15.12.2026 00:00:00\t2\r\n", {true, true, 3});
  std::istringstream lines(out);
  std::string line, last;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    if (count == 1440) last = line;
  }
  // 1440 steps plus the closing midnight make 1441 lines; drift in the added steps could gain or
  // lose one.
  EXPECT_EQ(count, 1441);
  // getline removes only the \n, so the \r is still there.
  EXPECT_EQ(last, "2\t14.12.2026 23:59:00\t____\r");
}

// Comparing minutes alone would take 11:00 for a repeat of 10:00 and drop it.
TEST_F(TsdTest, HourlyDataOnATenMinuteGridKeepsEveryLine) {
  // Every line shares minute 00 with the one before; each is still a new grid time.
  EXPECT_EQ(Convert("1\t14.12.2026 10:00:00\t1\r\n2\t14.12.2026 11:00:00\t2\r\n3\t14.12.2026 12:00:00\t3\r\n",
                    {true, false, 1}),
            "1\t14.12.2026 10:00:00\t1\r\n2\t14.12.2026 11:00:00\t2\r\n3\t14.12.2026 12:00:00\t3\r\n");
}

TEST_F(TsdTest, AnUnreadableDateIsReported) {
  WriteDat("1\tno date here\t1\r\n");
  // An unreadable date throws, whereas a missing file only returns false, so callers have to
  // handle both.
  EXPECT_THROW(ConvertDatToTsd(dir_ / "R1.DAT", {true, true, 1}, {}), std::runtime_error);
}

}  // namespace
}  // namespace velmora
