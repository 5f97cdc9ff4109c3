/*
 * Checks the report that compares logger data files with reference readings, from the rounding of
 * single numbers up to whole runs over a folder. The run tests write small tab-separated files
 * into their own temporary folder, call RunAfterTest, and compare the number of files handled and
 * the report text. The last tests cover single full-scale cells and input that must be rejected.
 */
#include "telemetry/after_test.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/date_time.h"
#include "shell/temp_dir.h"
#include "telemetry/general_number_text.h"
#include "read_file.h"

namespace velmora {
namespace {

using test::ReadAll;

void WriteText(const std::filesystem::path& file, const std::string& text) {
  // Binary mode keeps the \r\n in the test data as written on every platform.
  std::ofstream(file, std::ios::binary) << text;
}

TEST(GeneralNumberText, RoundsToSignificantDigitsAndChoosesTheNotation) {
  struct Case {
    double value;
    int p, x;
    const char* text;
  };
  const Case cases[] = {
      {12.3456, 5, 0, "12.346"},
      {0.00001234, 5, 0, "1.234E-5"},
      {0.0437, 1, 0, "0.04"},
      {12, 1, 4, "1E0001"},
      {12, 1, 1, "1E1"},
      {0, 5, 0, "0"},
      {-0.5, 5, 0, "-0.5"},
      {120, 5, 0, "120"},
      {0.0001234, 5, 0, "0.0001234"},  // exponent -3 is still fixed
      {123456, 5, 0, "1.2346E5"},      // more digits than the precision: scientific
      {1.11e-5, 1, 4, "1E-0005"},
      {35, 15, 0, "35"},
      {24.777, 15, 0, "24.777"},
      {-83, 5, 0, "-83"},
      {2.5e-7, 5, 9, "2.5E-7"},  // X above 4 counts as 0
  };
  for (const Case& c : cases) EXPECT_EQ(GeneralNumberText(c.value, c.p, c.x), c.text) << c.value;
  EXPECT_EQ(GeneralNumberText(12.3456, 5, 0, ','), "12,346");
  // In binary floating point 0.1 + 0.2 is slightly more than 0.3, and the extra digits must not
  // show.
  EXPECT_EQ(PlainNumberText(0.1 + 0.2), "0.3");
}

FormatSettings Fs() { return FormatSettings::Invariant(); }
TDateTime At(int h, int m) { return EncodeDate(2026, 12, 14) + EncodeTime(h, m, 0, 0); }

const char* kDataHeader = "Recorder T\r\n#\tDate Time\tTemp\tPress\r\n";

TEST(AfterTest, TransmitterReportTellsMissingRowsFromTrueZeroReadings) {
  test::TempDir dir;
  WriteText(dir / "T101.DAT", std::string(kDataHeader) +
                                  "1\t2026-12-14 11:14:00\t24.5\t13.2\r\n"
                                  "2\t2026-12-14 11:15:00\t24.812\t13.1\r\n"
                                  "3\t2026-12-14 11:27:00\t24.8\t13.0456\r\n");
  // A true zero temperature at 11:15 and no row at 11:27.
  WriteText(dir / "T102.dat", std::string(kDataHeader) + "1\t2026-12-14 11:15:00\t0\t13.2\r\n");
  WriteText(dir / "A1.txt", "not a data file");
  // Each quantity is looked up at its own time. For T101, 24.812 - 24.777 gives 35 m°C at 11:15,
  // and 13.0456 - 13 gives 45.6 mbar at 11:27; its 11:14 row plays no part.
  AfterTestReference ref{{{24.777, At(11, 15)}, {13, At(11, 27)}}, {}, 90};
  // The count of 2 shows that the lower-case .dat is picked up and A1.txt is not.
  ASSERT_EQ(RunAfterTest(TransmitterAfterTestMember(), "A1", ref, dir.path(), Fs(), {Fs()}), 2);
  // 45.6 mbar of 90 bar is 0.0507 %; 24.777 °C against 0 is 24777 m°C.
  const std::string expected = "Filename: " + (dir.path() / "A1.SPT").string() +
                               "\r\n\r\nMeasurement referance values\r\n"
                               "Temp    (\xB0"
                               "C): 24.777  taken at 2026-12-14 11:15:00\r\n"
                               "Press  (Bar): 13      taken at 2026-12-14 11:27:00\r\n"
                               "Logger       Td(m\xB0"
                               "C)    Pd(mBar)    %FS\r\n" +
                               std::string(39, '-') + "\r\n" +
                               "T101         35         45.6        0.05       \r\n"
                               "T102         24777      ---         ---        \r\n";
  EXPECT_EQ(ReadAll(dir / "A1.SPT"), expected);

  // A second run appends under the first run's header.
  ref.values[1].RefValue = 14;
  ASSERT_EQ(RunAfterTest(TransmitterAfterTestMember(), "A1", ref, dir.path(), Fs(), {Fs()}), 2);
  const std::string again = ReadAll(dir / "A1.SPT");
  EXPECT_EQ(again.substr(0, expected.size()), expected);
  EXPECT_EQ(again.substr(expected.size()),
            "T101         35         954.4       1          \r\n"
            "T102         24777      ---         ---        \r\n");
}

TEST(AfterTest, TiltCellsFollowTicksZeroReferencesAndTheFullScaleExponent) {
  test::TempDir dir;
  WriteText(dir / "R7.DAT", std::string(kDataHeader) + "1\t2026-12-14 11:15:00\t24.777\t13.00001\t-80.5\t3.25\t4\r\n");
  const TDateTime t = At(11, 15);
  // References follow the order of the data columns, and the flags tell which are ticked. The roll
  // cell is 3.25 - 3 = 0.25. The unticked tilt reference 4.5 is still printed in the report's
  // head, though its result cell is ***.
  AfterTestReference ref{{{24.777, t}, {13, t}, {0, t}, {3, t}, {4.5, t}}, {true, true, true, true, false}, 0.09};
  ASSERT_EQ(RunAfterTest(TiltAfterTestMember(), "B", ref, dir.path(), Fs(), {Fs()}), 1);
  const std::string text = ReadAll(dir / "B.SPT");
  EXPECT_NE(text.find("Tilt    (\xB0): 4.5     taken at 2026-12-14 11:15:00\r\n\r\nResults:\r\nLogger "),
            std::string::npos);
  // Temp 0 m°C; press 0.01 mbar, 0.0111 % of 0.09 bar; pitch against 0 is plain; tilt not ticked.
  EXPECT_TRUE(text.ends_with("R7           0          0.01       0.01       80.5       0.25       ***\r\n")) << text;
}

TEST(AfterTest, FullScaleWithoutACalibrationRangeIsNotDividedByZero) {
  EXPECT_EQ(FullScaleCell({13, 0}, 13.5, true, 0, 1, '.'), "---");
  // A reference of 0 must give "0" here, although 13.5 against 0 would be 15 % of 90.
  EXPECT_EQ(FullScaleCell({0, 0}, 13.5, true, 90, 1, '.'), "0");
  // 0.00001 of 90 is 1.11E-5 %, the same value and format as in the number table above.
  EXPECT_EQ(FullScaleCell({13, 0}, 13.00001, true, 90, 4, '.'), "1E-0005");
  EXPECT_EQ(FullScaleCell({13, 0}, 13.5, false, 90, 4, '.'), "***");
  // A ticked quantity with no reading gives dashes, while the unticked one above gives stars.
  EXPECT_EQ(FullScaleCell({13, 0}, std::nullopt, true, 90, 4, '.'), "---");
}

TEST(AfterTest, EmptyFolderWritesNoReportAndBadFilesStopTheRunAfterEarlierLines) {
  test::TempDir dir;
  AfterTestReference ref{{{24.777, At(11, 15)}, {13, At(11, 27)}}, {}, 90};
  EXPECT_EQ(RunAfterTest(TransmitterAfterTestMember(), "E", ref, dir.path(), Fs(), {Fs()}), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "E.SPT"));

  WriteText(dir / "A.DAT", std::string(kDataHeader) + "1\t2026-12-14 11:15:00\t24.8\t13\r\n");
  WriteText(dir / "B.DAT", std::string(kDataHeader));  // no data row numbered 1
  // Caught by hand because the message is checked too: it must name the file that stopped the run.
  try {
    RunAfterTest(TransmitterAfterTestMember(), "E", ref, dir.path(), Fs(), {Fs()});
    FAIL() << "a file without data rows is an error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The data file B.DAT has no data row numbered 1");
  }
  // A.DAT was handled before B.DAT failed, and its line stays in the report: 24.8 - 24.777 is 23
  // m°C.
  EXPECT_NE(ReadAll(dir / "E.SPT").find("\r\nA            23"), std::string::npos);

  // This row has its number and time but no values, which is an error, unlike a missing row, which
  // only gives dashes.
  WriteText(dir / "B.DAT", std::string(kDataHeader) + "1\t2026-12-14 11:15:00\r\n");
  EXPECT_THROW(RunAfterTest(TransmitterAfterTestMember(), "F", ref, dir.path(), Fs(), {Fs()}), std::runtime_error);
  WriteText(dir / "B.DAT", std::string(kDataHeader) + "1\tyesterday\t1\t2\r\n");
  EXPECT_THROW(RunAfterTest(TransmitterAfterTestMember(), "G", ref, dir.path(), Fs(), {Fs()}), std::runtime_error);
  // The invariant settings use a decimal point, so a comma must be refused rather than read as
  // some other number.
  EXPECT_THROW(ReadAfterTestNumber("24,777", Fs()), std::runtime_error);
  EXPECT_DOUBLE_EQ(ReadAfterTestNumber("24.777", Fs()), 24.777);
}

}  // namespace
}  // namespace velmora
