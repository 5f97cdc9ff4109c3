/*
 * Pins the exact text of the calibration range sections, constant lines and pressure sensor type.
 * A test builds a RangeSection, a register image or a constant set by hand, passes it to a writer
 * together with a ReportFile, and compares the collected lines, tabs and padding included. Which
 * of the two bins lands on the Min line depends on the section, so the expected lines also fix
 * that choice. Averages are the physical span divided by the count span, and the rounding of that
 * quotient is what many of the numbers check.
 */
#include <gmock/gmock.h>

#include "core/model_table.h"
#include "link/calibration_sections.h"

namespace velmora {
namespace {

using ::testing::ElementsAreArray;

std::vector<std::string> Lines(const ReportFile& r) { return r.lines(); }

TEST(CalibrationSections, TemperatureResolutionBelowOneCountShowsOneButInnerShowsZero) {
  // 0.5 °C over 1000 counts: 500 m°C / 1000 = 0 in whole m°C.
  const RangeSection r{.Bin1 = 3000, .Bin2 = 2000, .Status = 1, .Low = 0, .High = 0.4L};
  // Both writers get the same range, so a difference in the output comes from the writer alone.
  ReportFile t("t"), ti("ti");
  WriteTemperatureRangeSection(t, r);
  WriteTiRangeSection(ti, r);
  // The Max line expects 32 °F, although 0.4 × 1.8 + 32 = 32.72 would round to 33; the figure fits
  // a conversion from the already whole 0 °C. The resolution of 0 is lifted to 1, and 1 × 1.8 + 32
  // = 33.8 gives the 34.
  EXPECT_THAT(Lines(t), ElementsAreArray({"", "\tTemperature Calibration range:", "\t\t      Decimal Temp.(°C)/(°F)",
                                          "\t\tMin:\t2000        0 /   32", "\t\tMax:\t3000        0 /   32",
                                          "\t\tAvg.resol.: 1(m°C) / 34(m°F)"}));
  // The inner section keeps the 0, so its Fahrenheit figure is the bare offset of 32.
  EXPECT_EQ(Lines(ti).back(), "\t\tAvg.resol.: 0(m°C) / 32(m°F)");
  EXPECT_EQ(Lines(ti)[1], "\tTemp. inner Calibration range:");
}

TEST(CalibrationSections, TemperatureRangeFromTheBackupImage) {
  // -2..45 °C over counts 3900..300: 47000 / 3600 = 13 m°C; 13 × 1.8 + 32 = 55.4 → 55.
  const RangeSection r{.Bin1 = 300, .Bin2 = 3900, .Status = 2, .Low = -2, .High = 45};
  ReportFile t("t");
  WriteTemperatureRangeSection(t, r);
  EXPECT_THAT(Lines(t), ElementsAreArray({"", "\tTemperature Calibration range (RBD-file):",
                                          "\t\t      Decimal Temp.(°C)/(°F)", "\t\tMin:\t3900       -2 /   28",
                                          "\t\tMax:\t 300       45 /  113", "\t\tAvg.resol.: 13(m°C) / 55(m°F)"}));
}

TEST(CalibrationSections, PressureResolutionForms) {
  struct Case {
    RangeSection range;
    // Picks the decimal sign: the first two cases differ only here, and 1 gives "0.5" while 2
    // gives "0,5".
    int dec;
    std::string resolution;
    // The millimetres per count that the writer returns, empty when the bins are equal.
    std::optional<int32_t> factor;
  };
  const std::vector<Case> cases = {
      // 0.5 mbar a count: t = 5, millimetres Round(5 × 10.197 / 10) = 5.
      {{.Bin1 = 0, .Bin2 = 2000, .Status = 1, .Low = 0, .High = 1}, 1, "\t\tAvg.resol.:  0.5(mbar)  5(mm)", 5},
      {{.Bin1 = 0, .Bin2 = 2000, .Status = 1, .Low = 0, .High = 1}, 2, "\t\tAvg.resol.:  0,5(mbar)  5(mm)", 5},
      // 12 mbar a count: t = 120, 122.37 → 122 mm.
      {{.Bin1 = 100, .Bin2 = 600, .Status = 1, .Low = 0, .High = 6}, 1, "\t\tAvg.resol.: 12(mbar)  122(mm)", 122},
      // Equal bins: no resolution, and no factor to divide by.
      {{.Bin1 = 700, .Bin2 = 700, .Status = 0, .Low = 0, .High = 900},
       1,
       "\t\tAvg.resol.: 0(mbar)   0.0(mm)",
       std::nullopt},
  };
  for (const auto& c : cases) {
    ReportFile p("p");
    // The metre limits stay 0 and 10 in each case and do not enter the resolution: 10 m over the
    // 500 counts of the third case would be 20 mm, not the expected 122.
    EXPECT_EQ(WritePressureRangeSection(p, c.range, 0, 10, c.dec), c.factor);
    EXPECT_EQ(Lines(p).back(), c.resolution);
  }
}

TEST(CalibrationSections, PressureWithNegativeLowWritesZerosOnTheMinLine) {
  // Only the Min line shows the negative low as zero. The resolution still spans the full 20.5
  // bar; with a low of 0 it would be 200000 / 3900, or 51 tenths and 52 mm.
  const RangeSection r{.Bin1 = 100, .Bin2 = 4000, .Status = 1, .Low = -0.5L, .High = 20};
  ReportFile p("p");
  WritePressureRangeSection(p, r, -0.5L * kMetersPerBarDefault, 20 * kMetersPerBarDefault, 1);
  EXPECT_THAT(Lines(p),
              ElementsAreArray({"", "\tPressure Calibration range:", "\t\t      Decimal   (Bar) / (m)",
                                "\t\tMin:\t 100        0.00       0.0", "\t\tMax:\t4000        20.0       204",
                                // 205000 / 3900 = 52.56 → 53 tenths; 53 × 10.197 / 10 = 54.04
                                "\t\tAvg.resol.: 5(mbar)  54(mm)"}));
}

TEST(CalibrationSections, LightBinsSwapForTheSatelliteTag) {
  const RangeSection r{.Bin1 = 10, .Bin2 = 1010, .Status = 1, .Low = 0, .High = 2000};
  ReportFile other("o"), tag("t");
  WriteLightRangeSection(other, r, 18, 1);
  // Model 28 exchanges the bins on the two lines but not the light values. The resolution stays
  // positive with the larger count on the Min line: 2000 Lux / 1000 counts = 2000 mLux.
  WriteLightRangeSection(tag, r, 28, 1);
  EXPECT_EQ(Lines(other)[3], "\t\tMin:\t  10        0.00");
  EXPECT_EQ(Lines(tag)[3], "\t\tMin:\t1010        0.00");
  EXPECT_EQ(Lines(tag)[4], "\t\tMax:\t  10      2000.0");
  EXPECT_EQ(Lines(tag)[5], "\t\tAvg.resol.: 2000(mLux)  ");
}

TEST(CalibrationSections, ConductivityAndAngle) {
  ReportFile c("c"), a("a");
  // Conductivity takes Bin1 as the upper count, the angle below takes it as the lower one. The
  // averages are 69 mS/cm / 3000 = 23 uS/cm and 180° / 2000 = 90 m°.
  WriteCondRangeSection(c, {.Bin1 = 3500, .Bin2 = 500, .Status = 1, .Low = 1, .High = 70});
  WriteAngleRangeSection(a, "Pitch", {.Bin1 = 1000, .Bin2 = 3000, .Status = 2, .Low = -90, .High = 90});
  EXPECT_THAT(Lines(c),
              ElementsAreArray({"", "\tConductivity Calibration range:", "\t\t      Decimal Conduc.(mS/cm)",
                                "\t\tMin:\t 500        1", "\t\tMax:\t3500       70", "\t\tAvg.resol.(uS/cm): 23"}));
  EXPECT_THAT(Lines(a),
              ElementsAreArray({"", "\tPitch-angle range (RBD-file):", "\t\t      Decimal Angle(°)",
                                "\t\tMin:\t1000\t     -90", "\t\tMax:\t3000\t      90", "\t\tAv.res.(m°): 90"}));
}

TEST(CalibrationSections, PressureSensorTypeFallsBackToTheBackupThenToOne) {
  const int model = 27;
  const uint16_t reg = gTypeTable[model].PSensAdr;
  RegisterImage rid(1156), rbd(1156);
  // A zero register counts as no sensor number, which sends the writer to the backup image and,
  // when that pointer is null, to type 1 with an error line.
  rid[reg] = 0;
  rbd[reg] = 4;
  ReportFile withRbd("r"), without("w");
  EXPECT_EQ(WritePressureSensorType(withRbd, model, rid, &rbd), 4);
  EXPECT_THAT(Lines(withRbd),
              ElementsAreArray({"", "\tPressure Sensor Type: 4", "\tMax pressure tolerance(Bar):0 - 100"}));
  EXPECT_EQ(WritePressureSensorType(without, model, rid, nullptr), 1);
  EXPECT_THAT(Lines(without),
              ElementsAreArray({"", "\tError reading Pressure Sensor Number, Set as Default",
                                "\tDefault Pressure Sensor Type: 1", "\tMax pressure tolerance(Bar):0 - 10"}));
}

TEST(CalibrationSections, ConstantLinesAndValues) {
  CalibrationSet set{};
  set[0] = 1.5L;
  set[1] = -0.25L;
  set[2] = 2e-7L;
  ReportFile rci("r"), cat("c");
  const FormatSettings fs;
  // Both index bounds are inclusive, so 0 to 2 writes three lines.
  WriteConstantLines(rci, "Temp", 0, 2, set, fs);
  WriteConstantValues(cat, 0, 2, set, fs);
  // A first index above the last is an empty range and adds no line, which the comparison below
  // confirms.
  WriteConstantLines(rci, "None", 3, 2, set, fs);
  EXPECT_THAT(Lines(rci), ElementsAreArray({"\tTemp.C0: 1.5", "\tTemp.C1: -0.25", "\tTemp.C2: 2E-7"}));
  EXPECT_THAT(Lines(cat), ElementsAreArray({"1.5", "-0.25", "2E-7"}));
}

}  // namespace
}  // namespace velmora
