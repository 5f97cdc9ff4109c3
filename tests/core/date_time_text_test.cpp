/*
 * Exercises the conversion of dates, times and numbers to and from text, with one fixed moment and
 * a comma-and-dot regional setup as the common input. Formatting is checked first, then parsing of
 * the same kind of text, then values that pass through an INI file as text. The remaining tests
 * set TZ or LC_ALL before they call the code, because the result there depends on the process
 * environment.
 */
#include <gtest/gtest.h>

#include "core/date_time_text.h"
#include "core/ini_values.h"
#include "core/utc.h"
#include "platform/temp_folder.h"

using namespace velmora;
using velmora::testkit::ScopedEnv;

namespace {

// Patterns write "/" as a placeholder that takes dateSeparator, so "dd/mm/yyyy" yields 05.07.2024.
// In longTimeFormat "mm" follows "hh" and therefore means minutes: 14:03:09, not 14:07:09.
FormatSettings european() {
  FormatSettings fs;
  fs.decimalSeparator = ',';
  fs.dateSeparator = '.';
  fs.shortDateFormat = "dd/mm/yyyy";
  fs.longTimeFormat = "hh:mm:ss";
  return fs;
}

// A date and a time of day add up because the time is the fraction of a day. Single-digit parts
// tell padded from unpadded fields, and 45 ms shows the zero padding of "zzz" (045).
const TDateTime kMoment = EncodeDate(2024, 7, 5) + EncodeTime(14, 3, 9, 45);

}  // namespace

TEST(FormatDateTime, PatternsOfTheReports) {
  const auto fs = european();
  // The meaning of "m" depends on its neighbour: after "d/" it is month 7, after "hh:" it is
  // minute 3. An am/pm mark anywhere in the pattern turns hour 14 into 2, and quoted text is
  // copied without being read as a pattern.
  const std::pair<const char*, const char*> cases[] = {
      {"ddddd tt", "05.07.2024 14:03:09"},
      {"ddddd", "05.07.2024"},
      {"tt", "14:03:09"},
      {"yyyy-mm-dd hh:nn:ss.zzz", "2024-07-05 14:03:09.045"},
      {"d/m/yy h:n:s", "5.7.24 14:3:9"},
      {"ddd dddd mmm mmmm", "Fri Friday Jul July"},
      {"hh:mm am/pm", "02:03 pm"},
      {"h ampm", "2 PM"},
      {"'yyyy' \"dd\" yyyy", "yyyy dd 2024"},
      {"c", "05.07.2024 14:03:09"},
  };
  for (auto [pattern, text] : cases) EXPECT_EQ(FormatDateTime(pattern, kMoment, fs), text) << pattern;
  // With no time part, "c" prints the date alone instead of adding 00:00:00.
  EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 7, 5), fs), "05.07.2024");
}

TEST(FormatDateTime, DateAndTimeTextReadBack) {
  const auto fs = european();
  EXPECT_EQ(TryStrToDate("05.07.2024", fs), EncodeDate(2024, 7, 5));
  // The text carries no milliseconds, so the expected value is built with 0 rather than the 45 of
  // kMoment.
  EXPECT_EQ(TryStrToDateTime("05.07.2024 14:03:09", fs), EncodeDate(2024, 7, 5) + EncodeTime(14, 3, 9, 0));
  EXPECT_EQ(TryStrToTime("2:03 PM", fs), EncodeTime(14, 3, 0, 0));
  // The digits after the decimal separator are a fraction of a second: ",5" is 500 ms, not 5 ms.
  EXPECT_EQ(TryStrToTime("14:03:09,5", fs), EncodeTime(14, 3, 9, 500));
  // Day 31 of February is refused, not rolled over into March.
  EXPECT_FALSE(TryStrToDate("31.02.2024", fs));
  EXPECT_FALSE(TryStrToDate("2024-07-05", fs));
  EXPECT_FALSE(TryStrToTime("25:00", fs));
  const auto invariant = FormatSettings::Invariant();
  EXPECT_EQ(TryStrToDate("2024-07-05", invariant), EncodeDate(2024, 7, 5));
}

TEST(IniValues, RegionalFloatsAndDatesRoundTrip) {
  const auto fs = european();
  platform::IniFile ini;
  WriteFloat(ini, "Measurments", "JustPTref", 20.5, fs);
  WriteDate(ini, "LastReconUserDef", "StartDate", EncodeDate(2023, 12, 1), fs);
  WriteTime(ini, "LastReconUserDef", "StartTime", EncodeTime(8, 30, 0, 0), fs);
  EXPECT_EQ(ini.ReadString("Measurments", "JustPTref", ""), "20,5");
  // Section and key are found whatever their case.
  EXPECT_EQ(ReadFloat(ini, "measurments", "justptref", 0, fs), 20.5);
  EXPECT_EQ(ReadDate(ini, "LastReconUserDef", "StartDate", 2000.0, fs), EncodeDate(2023, 12, 1));
  EXPECT_EQ(ReadTime(ini, "LastReconUserDef", "StartTime", 0, fs), EncodeTime(8, 30, 0, 0));
  ini.WriteString("S", "Bad", "12.5");  // another locale's separator
  // A value that cannot be parsed with the given settings yields the caller's default, the same as
  // a missing key.
  EXPECT_EQ(ReadFloat(ini, "S", "Bad", -1, fs), -1);
  EXPECT_EQ(ReadDate(ini, "S", "Missing", 2000.0, fs), 2000.0);
}

TEST(TUtc, ConversionUsesTheOffsetInForceAtEachDate) {
  ScopedEnv tz("TZ", "Europe/Oslo");
  const TDateTime summerLocal = EncodeDate(2024, 7, 1) + EncodeTime(12, 0, 0, 250);
  const TDateTime winterLocal = EncodeDate(2024, 1, 15) + EncodeTime(12, 0, 0, 250);
  // Whatever the season today: summer dates shift by two hours, winter dates by one.
  EXPECT_NEAR(TUtc::LocalTimeToUtcTime(summerLocal), EncodeDate(2024, 7, 1) + EncodeTime(10, 0, 0, 250), 1e-9);
  EXPECT_NEAR(TUtc::LocalTimeToUtcTime(winterLocal), EncodeDate(2024, 1, 15) + EncodeTime(11, 0, 0, 250), 1e-9);
  // The two-hour summer shift carries the result past midnight into the next day.
  EXPECT_NEAR(TUtc::UtcTimeToLocalTime(EncodeDate(2024, 7, 1) + EncodeTime(23, 30, 0, 0)),
              EncodeDate(2024, 7, 2) + EncodeTime(1, 30, 0, 0), 1e-9);
  EXPECT_NEAR(TUtc::UtcTimeToLocalTime(TUtc::LocalTimeToUtcTime(winterLocal)), winterLocal, 1e-9);

  const auto fs = FormatSettings::Invariant();
  // For 28, 10:00 UTC is printed as Oslo summer time; for 13 the value is printed unshifted.
  const TDateTime utc = EncodeDate(2024, 7, 1) + EncodeTime(10, 0, 0, 0);
  EXPECT_EQ(TUtc::DateTimeToString(utc, 28, fs), "2024-07-01 12:00:00");  // the tag keeps UTC
  EXPECT_EQ(TUtc::DateTimeToString(utc, 13, fs), "2024-07-01 10:00:00");
  EXPECT_FALSE(TUtc::Supported(0));
  EXPECT_TRUE(TUtc::Supported(28));
}

TEST(TUtc, ZoneTextWithTheOffsetAndName) {
  // The offset is in minutes to add to local time to reach UTC, so its sign is the reverse of the
  // printed one: -330 is 5 * 60 + 30 minutes ahead, "+05:30".
  EXPECT_EQ(TUtc::OffsetText(-60), "+01:00");
  EXPECT_EQ(TUtc::OffsetText(300), "-05:00");
  EXPECT_EQ(TUtc::OffsetText(-330), "+05:30");
  EXPECT_EQ(TUtc::OffsetText(0), "");
  {
    ScopedEnv tz("TZ", "Asia/Kolkata");
    EXPECT_EQ(TUtc::GetText(), "(UTC+05:30) Asia/Kolkata");
  }
  ScopedEnv tz("TZ", "UTC");
  EXPECT_EQ(TUtc::GetText(), "(UTC) Coordinated Universal Time");
}

// The C and POSIX locales choose nothing: boxes and reports show four-digit years in an order
// no reader can take the wrong way, not "07/05/24".
TEST(FormatSettings, TheNeutralLocalesKeepAnUnambiguousDate) {
  for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
    SCOPED_TRACE(name);
    ScopedEnv all("LC_ALL", name);
    const auto fs = FormatSettings::FromUserLocale();
    EXPECT_EQ(fs.decimalSeparator, '.');
    EXPECT_EQ(fs.shortDateFormat, "yyyy-mm-dd");
    EXPECT_EQ(fs.dateSeparator, '-');
    EXPECT_EQ(fs.longTimeFormat, "hh:nn:ss");
    EXPECT_EQ(fs.shortTimeFormat, "hh:nn");
    EXPECT_EQ(fs.longMonthNames[0], "January");
    EXPECT_EQ(FormatDateTime("ddddd tt", kMoment, fs), "2024-07-05 14:03:09");
  }
}
