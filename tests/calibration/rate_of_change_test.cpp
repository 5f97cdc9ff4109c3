#include "calibration/rate_of_change.h"

#include <gtest/gtest.h>

#include "core/date_time.h"

namespace velmora {
namespace {

TEST(RocUnits, FactorsSuffixesAndCaptions) {
  const struct {
    uint16_t unit;
    int factor;
    const char* suffix;
  } units[] = {{0, 24, "/hour"}, {1, 1440, "/min"}, {2, 86400, "/sec"}, {3, 1, ""}};
  for (const auto& u : units) {
    EXPECT_EQ(RocTimeFactor(u.unit), u.factor);
    EXPECT_EQ(RocUnitSuffix(u.unit), u.suffix);
  }
  RocSettings minutesMilli;  // minute, prefix m
  EXPECT_EQ(RocCaption("Temp(°C)", minutesMilli), "Temp(m°C/min)");
  EXPECT_EQ(RocCaption("Count", minutesMilli), "Count(m/min)");
  RocSettings hourPlain{false, 0, false, 2};
  EXPECT_EQ(RocCaption("Heading(°)", hourPlain), "Heading(°/hour)");
  RocSettings perSample{false, 3, false, 0};
  EXPECT_EQ(RocCaption("Depth(m)", perSample), "Depth(m)");
}

// Two series: a temperature and a heading in degrees.
std::unique_ptr<TData> Source() {
  auto d = std::make_unique<TData>();
  d->AddMeta("#B\tCreated:\t14.12.2026 09:00:00");
  d->AddMeta_Axis(0, "Temperature(°C)", clRed, false);
  d->AddMeta_Series(0, "Temp(°C)", clRed, 0, "Temp(°C)", 3);
  d->AddMeta_Series(1, "Heading(°)", clBlue, 0, "Heading(°)", 1);
  d->AddMeta_Chart("R1DAT", "");
  d->ApplyMeta(*d);
  d->SetFilePath("/data/R1.DAT");
  return d;
}

TEST(RocData, RatesPerHourWithAngleWrapAndGaps) {
  auto s = Source();
  const TDateTime t0 = EncodeDate(2026, 12, 14) + EncodeTime(10, 0, 0, 0);
  const double hour = 1.0 / 24;
  const Cell rows[][2] = {{10.0, 350.0}, {12.5, 10.0}, {std::nullopt, 20.0}, {11.0, 20.0}, {11.0, 355.0}};
  const TDateTime times[] = {t0, t0 + hour, t0 + 2 * hour, t0 + 3 * hour, t0 + 3 * hour};
  for (int i = 0; i < 5; ++i) s->Add2Graph(double(i + 1), times[i], rows[i]);

  const RocSettings perHour{true, 0, false, 2};
  const auto r = BuildRocData(*s, perHour);
  ASSERT_EQ(r->DataCount(), 5);
  EXPECT_EQ(r->GetSeries(0).FCaption, "Temp(°C/hour)");
  EXPECT_EQ(r->GetSeries(1).FColumnCaption, "Heading(°/hour)");
  EXPECT_EQ(r->GetAxis(0).FCaption, "Temperature(°C/hour)");
  EXPECT_EQ(r->ChartCaption(), "R1ROC");
  EXPECT_EQ(r->ChartSubTitle(), "Rate Of Change:(Change in Unit Value)/hour");
  // Temperature: first 0; +2.5 in an hour; a null; -1.5 over the two hours since 12.5; same time.
  EXPECT_DOUBLE_EQ(r->YValue(0)[0], 0.0);
  EXPECT_DOUBLE_EQ(r->YValue(0)[1], 2.5);
  EXPECT_TRUE(r->IsNull(0, 2));
  EXPECT_DOUBLE_EQ(r->YValue(0)[3], -0.75);
  EXPECT_DOUBLE_EQ(r->YValue(0)[4], 0.0);  // no change over a zero time step
  // Heading 350 -> 10 in an hour is +20, not -340; 20 -> 355 is -25 over a time step of 1e8.
  EXPECT_DOUBLE_EQ(r->YValue(1)[0], 0.0);
  EXPECT_DOUBLE_EQ(r->YValue(1)[1], 20.0);
  EXPECT_DOUBLE_EQ(r->YValue(1)[2], 10.0);
  EXPECT_DOUBLE_EQ(r->YValue(1)[4], 0.0);  // -25 / 1e8 rounded to two decimals
  EXPECT_EQ(r->MeasurementNumber(3), 4u);
  EXPECT_EQ(r->XValue()[3], times[3]);
  // The source is not changed.
  EXPECT_EQ(s->GetSeries(0).FCaption, "Temp(°C)");
}

TEST(RocData, MilliPrefixAndPerSample) {
  auto s = Source();
  const TDateTime t0 = EncodeDate(2026, 12, 14);
  const Cell a[] = {1.0, 0.0}, b[] = {1.0123, 0.5};
  s->Add2Graph(1.0, t0, a);
  s->Add2Graph(2.0, t0 + 2.0 / 1440, b);
  // Minutes with the prefix m: 0.0123 °C in 2 minutes is 6.15 m°C/min, no decimals.
  const auto perMinute = BuildRocData(*s, RocSettings{true, 1, true, 3});
  EXPECT_EQ(perMinute->GetSeries(0).FCaption, "Temp(m°C/min)");
  EXPECT_DOUBLE_EQ(perMinute->YValue(0)[1], 6.0);
  EXPECT_DOUBLE_EQ(perMinute->YValue(1)[1], 250.0);
  // No unit: the plain change per sample, times 1000 with the prefix.
  const auto perSample = BuildRocData(*s, RocSettings{true, 3, true, 0});
  EXPECT_DOUBLE_EQ(perSample->YValue(0)[1], 12.0);
  const auto plain = BuildRocData(*s, RocSettings{true, 3, false, 4});
  EXPECT_DOUBLE_EQ(plain->YValue(0)[1], 0.0123);
}

TEST(RocData, OnlyTheExactDegreeUnitIsAngular) {
  auto s = Source();
  const auto flags = IsAngular(*s);
  ASSERT_EQ(flags.size(), 2u);
  EXPECT_FALSE(flags[0]);
  EXPECT_TRUE(flags[1]);
}

}  // namespace
}  // namespace velmora
