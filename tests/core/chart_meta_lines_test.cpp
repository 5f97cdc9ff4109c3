/*
 * Checks the text template that describes a chart's axes and series for a recorder model.
 * SensorMask turns model and subtype into a bit mask, and BuildAxisSeriesTemplate turns model,
 * mask and file kind into tab-separated lines that end in a backslash, with a histogram line last
 * for some models. The whole text is compared where it is short, and telling fragments where it is
 * long.
 */
#include <gtest/gtest.h>

#include "core/chart_meta_lines.h"

using namespace velmora;

TEST(ChartMetaLines, SensorMasksFollowTheModel) {
  struct Case {
    int type;
    bool sub;
    uint16_t mask;
  };
  // The subtype flag takes away bit 1: model 2 goes from 3 to 1 and model 5 from 7 to 5. A mask of
  // 0 means there is nothing to chart.
  const Case cases[] = {{0, false, 1},   {1, false, 11},  {2, false, 3},    {2, true, 1},     {5, false, 7},
                        {5, true, 5},    {9, false, 259}, {14, false, 579}, {15, false, 195}, {16, false, 707},
                        {18, false, 33}, {44, false, 17}, {28, false, 0},   {6, false, 0}};
  for (const auto& c : cases) EXPECT_EQ(SensorMask(c.type, c.sub), c.mask) << c.type;
}

TEST(ChartMetaLines, TemperatureAndPressureDat) {
  EXPECT_EQ(BuildAxisSeriesTemplate(2, 3, "DAT"),
            "##\tAxis\t0\tTemperature(%Tu)\tclRed\tFalse\\"
            "##\tSeries\t0\tTemp(%Tu)\tclRed\t0\tTemp(%Tu)\t%Td\\"
            "##\tAxis\t1\t%Pc(%Pu)\tclBlue\t%Pi\\"
            "##\tSeries\t1\t%Ps(%Pu)\tclBlue\t1\t%Ps(%Pu)\t%Pd\\");
}

TEST(ChartMetaLines, HeartRateDatEndsWithTheHistogramLine) {
  // Mask 17 sets bits 0 and 4, yet heart rate gets axis 1: axes are numbered in the order they are
  // written, not by bit.
  EXPECT_EQ(BuildAxisSeriesTemplate(19, 17, "DAT"),
            "##\tAxis\t0\tTemperature(%Tu)\tclRed\tFalse\\"
            "##\tSeries\t0\tTemp(%Tu)\tclRed\t0\tTemp(%Tu)\t%Td\\"
            "##\tAxis\t1\tHeart rate(bpm)\tclBlue\tFalse\\"
            "##\tSeries\t1\tHeart rate(bpm)\tclBlue\t1\tHR(bpm)\t0\\"
            "##\tAxis\t2\tQI\tclGreen\tFalse\\"
            "##\tSeries\t2\tQI\tclGreen\t2\tQI\t0\\"
            "##\tHistogram Setting\t5");
}

TEST(ChartMetaLines, MagneticDabLeavesOutPitchAndRoll) {
  // Series numbers run on across the axes, and the number after the colour ties a series to its
  // axis: series 2, 3 and 4 all name axis 2. Bit 9 of mask 707 adds no axis for this kind.
  EXPECT_EQ(BuildAxisSeriesTemplate(16, 707, "DAB"),
            "##\tAxis\t0\tTemp-bin\tclRed\tFalse\\"
            "##\tSeries\t0\tTbin\tclRed\t0\tTemp\t0\\"
            "##\tAxis\t1\tPress-bin\tclBlue\tFalse\\"
            "##\tSeries\t1\tPbin\tclBlue\t1\tPress\t0\\"
            "##\tAxis\t2\tTilt-bin\tclGreen\tFalse\\"
            "##\tSeries\t2\tX-tilt-bin\tclGreen\t2\tX-tilt\t0\\"
            "##\tSeries\t3\tY-tilt-bin\t$00404080\t2\tY-tilt\t0\\"
            "##\tSeries\t4\tZ-tilt-bin\t$00FF0080\t2\tZ-tilt\t0\\"
            "##\tAxis\t3\tCompass\t$004080FF\tFalse\\"
            "##\tSeries\t5\tComp.U-bin\t$004080FF\t3\tComp.U\t0\\"
            "##\tSeries\t6\tComp.V-bin\t$00FF80FF\t3\tComp.V\t0\\"
            "##\tSeries\t7\tComp.W-bin\tclOlive\t3\tComp.W\t0\\");
}

TEST(ChartMetaLines, MagneticDatEndsWithTheLowerCaseHistogramLine) {
  const auto text = BuildAxisSeriesTemplate(16, 707, "DAT");
  const std::string tail = "##\tHistogram setting\t1";
  // Stops the test if the text is shorter than the tail, since the subtraction below would wrap
  // around and substr would throw.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // Tilt keeps its three series on one axis and EAL on the next; roll (bit 9) ends on axis 6.
  EXPECT_NE(text.find("##\tSeries\t4\tTilt-Z(°)\t$00FF0080\t2\tTilt-Z(°)\t%Ad\\"), std::string::npos);
  EXPECT_NE(text.find("##\tSeries\t5\tEAL\tclSkyBlue\t3\tEAL\t0\\"), std::string::npos);
  EXPECT_NE(text.find("##\tSeries\t9\tMag.vec(nT)\tclBlack\t5\tF(nT)\t1\\"), std::string::npos);
  EXPECT_EQ(text.find("P&R"), std::string::npos);
  EXPECT_NE(text.find("##\tAxis\t6\tRoll(°)\t$00404080\tFalse\\"), std::string::npos);
}

TEST(ChartMetaLines, SalinityAxesAndNumbering) {
  // Mask 7 has only three bits, yet sound velocity stands on axis 4, so a sensor bit does not
  // always mean just one axis.
  const auto ctd = BuildAxisSeriesTemplate(5, 7, "DAT");
  EXPECT_NE(ctd.find("##\tAxis\t4\tSound Velocity(m/sec)\t$00404080\tFalse\\"
                     "##\tSeries\t4\tSound Velocity(m/sec)\t$00404080\t4\tVelocity(m/sec)\t%Vd\\"),
            std::string::npos);
  // Without the pressure bit the later axes move up, and salinity takes number 1.
  const auto ct = BuildAxisSeriesTemplate(5, SensorMask(5, true), "DAT");
  EXPECT_EQ(ct.find("%Pc"), std::string::npos);
  EXPECT_NE(ct.find("##\tAxis\t1\tSalinity(psu)\tclGreen\tFalse\\"), std::string::npos);
}

TEST(ChartMetaLines, OtherKindsAndEmptyMasksGiveNothing) {
  // Only the kinds DAT and DAB yield a template in these tests; other kinds, and an empty one,
  // give empty text even with a usable mask.
  for (const char* kind : {"ONB", "CDAT", "CDAB", ""}) EXPECT_EQ(BuildAxisSeriesTemplate(2, 3, kind), "");
  EXPECT_EQ(BuildAxisSeriesTemplate(28, 0, "DAT"), "");
  // 1024 is bit 10 alone, which adds no lines for model 2.
  EXPECT_EQ(BuildAxisSeriesTemplate(2, 1024, "DAT"), "");
}
