#include "calibration/single_spike_correction.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/date_time.h"
#include "data/data_set.h"

namespace velmora {
namespace {

constexpr double kSecond = 1.0 / 86400;

TEST(SingleSpikeSettings, EightRecordsOffAfterEveryReset) {
  TSingleSpikeCorrection s;
  EXPECT_FALSE(s.DoCorrection());
  ASSERT_NE(s.GetRecord("Tilt-X"), nullptr);
  EXPECT_EQ(s.GetRecord("Tilt-Z"), s.GetRecord("Tilt-X")) << "one record for the three axes";
  EXPECT_EQ(s.GetRecord("Pressure"), s.GetRecord("Depth"));
  // The series titles the data files give these channels.
  EXPECT_EQ(s.GetRecord("Press"), s.GetRecord("Depth")) << "a pressure in bar or psi";
  EXPECT_EQ(s.GetRecord("Conduct"), s.GetRecord("Salinity"));
  EXPECT_EQ(s.GetRecord("Conduc"), s.GetRecord("Salinity"));
  EXPECT_EQ(s.GetRecord("Temp.In"), s.GetRecord("Ti"));
  ASSERT_NE(s.GetRecord("Ti"), nullptr);
  EXPECT_EQ(s.GetRecord("Conductivity"), s.GetRecord("Salinity"));
  EXPECT_EQ(s.GetRecord("HR"), s.GetRecord("Heart rate"));
  EXPECT_EQ(s.GetRecord("temp"), nullptr) << "names compare exactly";
  EXPECT_EQ(s.GetRecord("Heart rate")->FTime, 1);
  EXPECT_EQ(s.GetRecord("Heart rate")->FLimit, 100.0);
  EXPECT_EQ(s.GetRecord("Comp.Head")->FLimit, 45.0);
  EXPECT_EQ(s.GetRecord("Ti")->FTime, 0);

  s.GetRecord("Light")->FDoCorrection = true;
  s.GetRecord("Light")->FTime = 600;
  s.GetRecord("Depth")->FIdentifier.push_back("Extra");
  EXPECT_TRUE(s.DoCorrection());
  s.DefaultValues();
  EXPECT_FALSE(s.DoCorrection());
  EXPECT_EQ(s.GetRecord("Light")->FTime, 0);
  EXPECT_EQ(s.GetRecord("Extra"), nullptr) << "the identifiers are set again too";
}

TEST(SingleSpikeWindow, JumpsNeighboursSlopeAndTime) {
  // Limit 1, window 60 s; the points a minute apart unless said.
  struct Case {
    const char* what;
    bool slope;
    double y1, y2, y3;
    double t3Seconds;
    double want;
  };
  const Case cases[] = {
      {"a jump of exactly the limit on both sides", false, 10, 11, 10, 120, 10},
      {"a jump just below the limit on the left", false, 10, 10.999, 10, 120, 10.999},
      {"a jump just below the limit on the right", false, 10, 11, 10.001, 120, 11},
      {"neighbours apart by more than half the limit", false, 10, 13, 11, 120, 13},
      {"the same with slope correction: the line at the middle", true, 10, 13, 11, 120, 10.5},
      {"neighbours apart by exactly twice the window", false, 10, 12, 10, 120, 10},
      {"neighbours a second further apart", false, 10, 12, 10, 121, 12},
      {"a downward spike", false, 10, 8, 10.2, 120, 10.1},
  };
  TSpikeRecord r{{"Temp"}, true, 60, 1.0, false};
  for (const Case& c : cases) {
    r.FSlope = c.slope;
    const double t0 = 45000.5;
    EXPECT_NEAR(SpikeWindowValue(r, t0, c.y1, t0 + 60 * kSecond, c.y2, t0 + c.t3Seconds * kSecond, c.y3), c.want, 1e-6)
        << c.what;  // times in days: the ratio holds to about 1e-8
  }
  // Outer points at one instant: no line to draw, the point stays (no division by zero).
  EXPECT_EQ(SpikeWindowValue(r, 45000.5, 10, 45000.5, 12, 45000.5, 10), 12);
}

// Rows a minute apart; null cells as std::nullopt.
std::unique_ptr<TData> DataSet(const std::vector<std::string>& captions, const std::vector<std::vector<Cell>>& rows) {
  auto d = std::make_unique<TData>();
  d->AddMeta_Axis(0, "Values", clRed, false);
  for (std::size_t i = 0; i < captions.size(); ++i) d->AddMeta_Series(int(i), captions[i], clRed, 0, captions[i], 3);
  d->ApplyMeta(*d);
  const TDateTime t0 = EncodeDate(2026, 12, 14) + EncodeTime(10, 0, 0, 0);
  for (std::size_t n = 0; n < rows.size(); ++n) d->Add2Graph(double(n + 1), t0 + double(n) * 60 * kSecond, rows[n]);
  return d;
}

std::vector<Cell> Column(const TData& d, int series) {
  std::vector<Cell> out;
  for (int row = 0; row < d.DataCount(); ++row)
    out.push_back(d.IsNull(series, row) ? Cell() : Cell(d.YValue(series)[std::size_t(row)]));
  return out;
}

TEST(SingleSpikeCorrection, SeriesByNameNullsSkippedEndsKeptAndCorrectionsChained) {
  TSingleSpikeCorrection s;
  for (const char* name : {"Temp", "Depth", "HR"}) *s.GetRecord(name) = {{name}, true, 60, 1.0, false};
  s.GetRecord("HR")->FIdentifier = {"Heart rate", "HR"};
  s.GetRecord("Depth")->FIdentifier = {"Depth", "Pressure"};
  const std::nullopt_t null = std::nullopt;
  // Columns: Temp, "Temp " (a blank before the unit), Pressure, HR, Light (switched off).
  const std::vector<std::vector<Cell>> rows = {
      {20.0, 10.0, 10.0, 10.0, 10.0}, {10.0, 10.0, 10.0, 10.0, 12.0}, {12.0, 12.0, 12.0, 11.0, 10.0},
      {10.0, 10.0, null, 10.0, 10.0}, {null, 10.0, 10.0, 11.4, 10.0}, {10.0, 10.0, 10.0, 11.4, 10.0},
      {10.0, 10.0, 10.0, 11.4, 10.0}, {20.0, 10.0, 10.0, 11.4, 10.0},
  };
  auto d = DataSet({"Temp(°C)", "Temp (°C)", "Pressure(Bar)", "HR(bpm)", "Light(Lux)"}, rows);
  s.Execute(*d);
  // Temp: the first and last rows stay; the spike at row 3 goes; the null stays null and the
  // window reaches over it.
  EXPECT_EQ(Column(*d, 0), (std::vector<Cell>{20.0, 10.0, 10.0, 10.0, null, 10.0, 10.0, 20.0}));
  EXPECT_EQ(Column(*d, 1), (std::vector<Cell>{10.0, 10.0, 12.0, 10.0, 10.0, 10.0, 10.0, 10.0})) << "matches no name";
  // Pressure shares the depth record; its neighbours lie three minutes apart around the null.
  EXPECT_EQ(Column(*d, 2), (std::vector<Cell>{10.0, 10.0, 12.0, null, 10.0, 10.0, 10.0, 10.0}));
  // HR: row 3 corrected to 10 becomes the left neighbour of row 4, which then stays 10 (with
  // the old 11 it would have become 11.2).
  EXPECT_EQ(Column(*d, 3), (std::vector<Cell>{10.0, 10.0, 10.0, 10.0, 11.4, 11.4, 11.4, 11.4}));
  EXPECT_EQ(Column(*d, 4), (std::vector<Cell>{10.0, 12.0, 10.0, 10.0, 10.0, 10.0, 10.0, 10.0}));
}

TEST(SingleSpikeCorrection, AZeroWindowOrTooFewPointsLeaveTheSeries) {
  TSingleSpikeCorrection s;
  *s.GetRecord("Temp") = {{"Temp"}, true, 0, 1.0, false};
  auto d = DataSet({"Temp(°C)"}, {{10.0}, {12.0}, {10.0}});
  s.Execute(*d);
  EXPECT_EQ(Column(*d, 0), (std::vector<Cell>{10.0, 12.0, 10.0}));
  s.GetRecord("Temp")->FTime = 60;
  auto two = DataSet({"Temp(°C)"}, {{10.0}, {12.0}, {std::nullopt}});
  s.Execute(*two);
  EXPECT_EQ(Column(*two, 0), (std::vector<Cell>{10.0, 12.0, std::nullopt}));
}

}  // namespace
}  // namespace velmora
