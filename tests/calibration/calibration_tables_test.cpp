// The rig's list, conversion and reference-temperature files, the reduction to one count per
// point, the interpolated fit table and the PSS-78 reference conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "calibration/calibration_list.h"
#include "calibration/calibration_tables.h"
#include "calibration/curve_fit.h"
#include "calibration/reference_salinity.h"
#include "core/model_table.h"
#include "shell/temp_dir.h"
#include "read_file.h"

namespace velmora {
namespace {

using test::ReadAll;

TEST(CalibrationList, KeepsEntriesWithAPositionCodeOnly) {
  test::TempDir dir;
  const uint8_t code = gTypeCodesOld[TarvikCTDnr];
  char item[16];
  // Two digits of type code, then six of serial number: 1234 is stored as 001234 and read back as
  // 1234.
  std::snprintf(item, sizeof item, "%02u%06u", unsigned(code), 1234u);
  // Only A1 and F9 pass: G lies past the accepted letters, a small letter does not count, x is no
  // digit, and a line too short for the fields is dropped without an error.
  const std::string text = std::string("   A1  ") + item + " rest of the line\r\n" + "   G1  21000005\r\n" +
                           "   a1  21000006\r\n" + "   Ax  21000007\r\n" + "short\r\n" + "   F9  AB000012\r\n";
  const auto list = ReadCalibrationList(dir.WriteText("LIST.SSM", text));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].PCB, "A1");
  EXPECT_EQ(list[0].ItemNr, item);
  EXPECT_EQ(list[0].GetType(), TarvikCTDnr);
  EXPECT_EQ(list[0].SerialNr(), 1234);
  EXPECT_EQ(list[0].SerialFull(), std::string(gTypeTable[TarvikCTDnr].Letter) + "1234");
  // A type code that is not a number gives model 0 and its prefix.
  EXPECT_EQ(list[1].GetType(), TLoggerType(0));
  EXPECT_EQ(list[1].SerialNr(), 12);
  EXPECT_EQ(list[1].SerialFull(), std::string(gTypeTable[0].Letter) + "0012");
  EXPECT_THROW(ReadCalibrationList(dir / "MISSING.SSM"), std::runtime_error);
}

TEST(CalibrationList, KindsByLetter) {
  EXPECT_EQ(KindFromLetter('H'), ckTemperature);
  EXPECT_EQ(KindFromLetter('P'), ckPressure);
  EXPECT_EQ(KindFromLetter('S'), ckConductivity);
  EXPECT_EQ(KindFromLetter('s'), ckUnknown);
  EXPECT_EQ(KindInfo(ckConductivity).degree, 7);
  EXPECT_EQ(ExtensionLetter("a/LIST.SSM"), 'S');
  // The letter is the first character after the dot, so a name that ends in its dot or has none
  // throws.
  EXPECT_THROW(ExtensionLetter("a/LIST."), std::out_of_range);
  EXPECT_THROW(ExtensionLetter("a/LIST"), std::out_of_range);
}

TEST(ConversionFile, ReadsPointsAndRefusesNumbersOutsideThem) {
  test::TempDir dir;
  // The first line gives the points and the samples per point. The rows after it hold point,
  // sample, reference value and count, with point and sample numbered from 1: "2 3 20 2000" lands
  // in c[1].Bin[2]. An empty line between rows is passed over.
  const auto good = dir.WriteText("A.HCD", "2 3\r\n1 1 10.5 1000\r\n\r\n1 2 10.6 1002\r\n2 3 20 2000\r\n");
  const auto c = ReadConversionFile(good);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].Conductivity[1], 10.6L);
  EXPECT_EQ(c[0].Bin[1], 1002);
  EXPECT_EQ(c[1].Bin[0], 0) << "samples not listed stay 0";
  EXPECT_EQ(c[1].Bin[2], 2000);
  EXPECT_THROW(ReadConversionFile(dir.WriteText("B.HCD", "1 1\r\n2 1 1 1\r\n")), std::out_of_range);
  EXPECT_THROW(ReadConversionFile(dir.WriteText("C.HCD", "1 1\r\n1 1 1 1\r\n\r\n")), std::out_of_range)
      << "a trailing empty line reads one sample more";
  EXPECT_THROW(ReadConversionFile(dir.WriteText("D.HCD", "1 1\r\n1 1 x 1\r\n")), std::invalid_argument);
}

TEST(Reduction, KeepsTheCountsWithinOneDeviationOfTheMean) {
  // The deviation divides by the number of samples: (3 · 75² + 225²) / 4 = 16875, whose root is
  // 129.9038. One deviation around 175 reaches from 45.1 to 304.9, so 400 drops out and the
  // remaining counts average 100.
  const SampleStats s = SampleStatistics(std::vector<int32_t>{100, 100, 100, 400});
  EXPECT_EQ(s.mean, 175.0L);
  EXPECT_NEAR(double(s.sd), 129.9038, 1e-4);
  // The second point, 7 and 9, has mean 8 and deviation 1: both counts sit exactly on the bounds
  // and must stay, or nothing would be left to average.
  TSalinityConversions points{{{12.5, 12.6, 12.7, 12.8}, {100, 100, 100, 400}}, {{30, 30}, {7, 9}}};
  const TSca reduced = ReduceConversions(points);
  ASSERT_EQ(reduced.Bin.size(), 2u);
  EXPECT_EQ(reduced.Bin[0], 100.0L);
  EXPECT_EQ(reduced.Conductivity[0], 12.5L) << "the first sample's reference value";
  EXPECT_EQ(reduced.Bin[1], 8.0L) << "both counts lie on the bounds";
  EXPECT_THROW(ReduceConversions({{{}, {}}}), std::out_of_range);
  EXPECT_TRUE(IsBetween(5, 1, 1));
  EXPECT_FALSE(IsBetween(5, 1, 0.5));
}

TEST(Interpolation, AddsAboutOneRowPerStepWithTiesToEven) {
  // 200 / 50 = 4 rows go between the two end points, which makes five equal gaps of 200 / 5 = 40
  // counts and 10 / 5 = 2 in the reference.
  const TSci t =
      InterpolateCalibrationTable(std::vector<long double>{10, 20}, std::vector<long double>{1000, 1200}, 50);
  ASSERT_EQ(t.Bin.size(), 6u);
  const long double counts[] = {1000, 1040, 1080, 1120, 1160, 1200};
  const long double refs[] = {10, 12, 14, 16, 18, 20};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(t.Bin[i], counts[i]) << i;
    EXPECT_NEAR(double(t.Conductivity[i]), double(refs[i]), 1e-12) << i;
  }
  // 25 / 50 = 0.5 rounds to 0 and 75 / 50 = 1.5 to 2.
  EXPECT_EQ(
      InterpolateCalibrationTable(std::vector<long double>{1, 2}, std::vector<long double>{1000, 1025}, 50).Bin.size(),
      2u);
  EXPECT_EQ(
      InterpolateCalibrationTable(std::vector<long double>{1, 2}, std::vector<long double>{1000, 1075}, 50).Bin.size(),
      4u);
  EXPECT_THROW(InterpolateCalibrationTable(std::vector<long double>{}, std::vector<long double>{}, 50),
               std::out_of_range);
  EXPECT_THROW(InterpolateCalibrationTable(std::vector<long double>{1, 2}, std::vector<long double>{1}, 50),
               std::out_of_range);
}

TEST(ColumnFiles, SortStablyAndWriteFiveDecimalsOrNA) {
  // Key 1 occurs twice, with 10 before 11, and a stable sort keeps them so. The columns are
  // reordered together, with the first as the key.
  TExtendeds keys{3, 1, 2, 1}, values{30, 10, 20, 11};
  TExtendeds* columns[] = {&keys, &values};
  SortColumnsByFirst(columns);
  EXPECT_EQ(values, (TExtendeds{10, 11, 20, 30}));
  test::TempDir dir;
  TExtendeds shorter{-0.5};
  const TExtendeds* out[] = {&keys, &shorter};
  WriteColumnsFile(dir / "T.HCA", out);
  EXPECT_EQ(ReadAll(dir / "T.HCA"), "1.00000\t-0.50000\t\r\n1.00000\tNA\t\r\n2.00000\tNA\t\r\n3.00000\tNA\t\r\n");
}

TEST(ReferenceTemperatures, TheLastBlockAfterTheDashesCounts) {
  test::TempDir dir;
  const std::string dashes(79, '-');
  const std::string label(28, ' ');
  // Values start after a 28-character label. Of the three in a block, the first becomes t1 and the
  // third t2; the second block replaces the 1.5 and 3 of the first.
  const auto file = dir.WriteText("A.SCS", "head\r\n" + dashes + "\r\nheading\r\n" + label + "1.5\r\n" + label +
                                               "2\r\n" + label + "3\r\n" + dashes + "\r\nheading\r\n" + label +
                                               "14.25\r\n" + label + "0\r\n" + label + "15.5\r\n");
  ReferenceTemperatures t;
  EXPECT_TRUE(ReadReferenceTemperatures(file, t));
  EXPECT_EQ(t.t1, 14.25L);
  EXPECT_EQ(t.t2, 15.5L);
  // Without a block the function returns false and leaves the caller's values as they were.
  ReferenceTemperatures kept{1, 2, 3};
  EXPECT_FALSE(ReadReferenceTemperatures(dir.WriteText("B.SCS", "no block\r\n"), kept));
  EXPECT_EQ(kept.t2, 3.0L);
}

TEST(ReferenceSalinity, StandardSeawaterBothWays) {
  // A reading is twice the conductivity ratio, so 2.0 means ratio 1, which is salinity 35 at 15 °C
  // on the practical salinity scale.
  EXPECT_NEAR(double(SalinityFromReading(2.0L, 15)), 35.0000, 1e-4);
  EXPECT_NEAR(double(SalinityFromReading(2.0L, 15)), 35.0000, 5e-5);
  EXPECT_NEAR(double(ConductivityFromSalinity(35, 15, 15)), 42.914, 1e-6);
  EXPECT_EQ(SalinityFromReading(-1, 15), 0.0L) << "no salinity below zero";
  // Ratio 50 lies far above the scale; the result is held at 100.
  EXPECT_EQ(SalinityFromReading(100, 15), 100.0L);
  const TExtendeds c = ConvertReferenceReadings(std::vector<long double>{2.0L}, 15, 15);
  EXPECT_NEAR(double(c[0]), 42.914, 1e-6);
}

TEST(ReferenceSalinity, AZeroDerivativeIsReportedNotLeftAsNaN) {
  // Salinity 0 starts Newton's method at ratio 0, a negative one below it: no slope there.
  for (long double s : {0.0L, -35.0L}) {
    try {
      ConductivityFromSalinity(s, 15, 15);
      ADD_FAILURE() << "no error for salinity " << double(s);
    } catch (const MathError& e) {
      // The text is compared too, so that a MathError with another cause does not pass.
      EXPECT_NE(std::string(e.what()).find("zero derivative"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace velmora
