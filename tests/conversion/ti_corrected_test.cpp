#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "conversion/data_set_rows.h"
#include "conversion/ti_corrected_store.h"

using namespace velmora;

namespace {

// Ti = count/100; T0 = count/100; the temperature count moves 2 and the pressure count 4 per
// degree between T0 and Ti; ohms = count; volts = count/1000; psi = 14.5037744 per volt.
FormulaContext CompensatedContext() {
  FormulaContext ctx;
  ctx.recorder.TypeNr = 26;
  ctx.recorder.SerialNumber = 7;
  ctx.cal.gCalTi[1] = 0.01L;
  ctx.cal.gCalTemp[1] = 0.01L;
  ctx.cal.gCalTtic[1] = 2;
  ctx.cal.gCalPtic[1] = 4;
  ctx.cal.gCalT2ohm[1] = 1;
  ctx.cal.gCalP2volt[1] = 0.001L;
  ctx.cal.gCalPres[5] = 14.5037744L;
  // The lower four entries and the upper four open the Ti count limits to the whole 16-bit range,
  // so no raw Ti count can fall outside them.
  ctx.oor.gOorDvTi = {0, 0, 0, 0, 65535, 65535, 65535, 65535};
  ctx.oor.gOorUvTemp = {-5, 100};
  return ctx;
}

// Keeps the rows it is given, by kind, and the measurement numbers of all kinds in one list, so a
// test can check the order across data sets. The values are copied because the span only borrows
// the caller's memory.
class RecordedRows : public ChannelRows {
 public:
  bool Has(ConvFileKind kind) const override { return kind != ConvFileKind::CBT; }
  void Add(ConvFileKind kind, int number, std::span<const double> values, TDateTime) override {
    rows[kind].push_back({values.begin(), values.end()});
    numbers.push_back(number);
  }
  std::map<ConvFileKind, std::vector<std::vector<double>>> rows;
  std::vector<int> numbers;
};

}  // namespace

TEST(TiCorrected, SampleThroughTheCompensation) {
  FormulaContext ctx = CompensatedContext();
  TOOR t, ti, p;
  const auto s = ConvertTiCorrectedSample(ctx, 2000, 2500, 1000, false, false, false, false, false, t, ti, p);
  EXPECT_NEAR(static_cast<double>(s.TiDisplay), 20, 1e-12);
  EXPECT_NEAR(static_cast<double>(s.UncorrectedCelsius), 25, 1e-12);
  // T0 is 25 °C and Ti 20 °C, so the shift is 2 · 5 = 10 counts for the temperature and 4 · 5 = 20
  // for the pressure. Count 2510 gives 25.1 °C; count 1020 gives 1.02 V, hence 1.02 · 14.5037744
  // psi, which is 1.02 bar.
  EXPECT_NEAR(static_cast<double>(s.CorrectedTemperatureCount), 2510, 1e-9);
  EXPECT_EQ(s.CorrectedTemperatureRounded, 2510);
  EXPECT_EQ(s.CorrectedTemperatureDiff, 10);
  EXPECT_NEAR(static_cast<double>(s.TemperatureCelsius), 25.1, 1e-12);
  EXPECT_NEAR(static_cast<double>(s.Volts), 1.02, 1e-12);
  EXPECT_NEAR(static_cast<double>(s.Pressure.PressureUnit), 1.02, 1e-12);
  EXPECT_EQ(s.Pressure.Ptc, 1020);
  EXPECT_EQ(s.Pressure.PCorDiff, 20);

  // Without the corrections the raw counts go on unchanged.
  ctx.settings.gDisableInnerTempCorrection = ctx.settings.gDisablePreTempCorrection = true;
  const auto raw = ConvertTiCorrectedSample(ctx, 2000, 2500, 1000, false, false, false, false, false, t, ti, p);
  EXPECT_EQ(raw.CorrectedTemperatureRounded, 2500);
  EXPECT_EQ(raw.Pressure.Ptc, 1000);
}

TEST(TiCorrected, StoreWritesEveryDataSetAndTheStatistics) {
  FormulaContext ctx = CompensatedContext();
  ctx.settings.gUnitBarCorrection = true;
  ConversionOor oor;
  oor.StartConversion();
  // The channel lists its raw counts as Ti, temperature, pressure, whereas the rows and the
  // statistics columns use temperature, pressure, Ti.
  TiCorrectedChannel ch{2000, 2500, 1000, {}};
  ch.sample = ConvertTiCorrectedSample(ctx, ch.rawTi, ch.rawT, ch.rawP, false, false, false, false, false, oor.OOR_Temp,
                                       oor.OOR_Ti, oor.OOR_Press);
  ClockSettings cs;
  cs.start = {26, 3, 1, 10, 0, 0};
  cs.text = ClockTextFormat::FromChoices(0, 2, 0, 0, 0);
  TMeasITs its{};
  // One measurement a minute, which puts the second sample at 10:01:00 in the text below.
  its[0].M = 1;
  TMeasurementClock clock(cs, IntervalTableFromDefinition(its, TIntSeq{{1}}, false, {}));
  clock.gPrimSecCounter = 4;
  TChannelStatistics stats;
  stats.gConvSeriesCount = 3;
  stats.ResetChannelStatistics();
  RecordedRows rows;
  std::string btd;
  TiCorrectedStore store(clock, stats, oor, ConvertRange{}, true, 7, {rows, nullptr, &btd, '\t'});
  int measNr = 0;
  store.StoreTiCorrectedSample1(measNr, ch, false, true);
  // The first sample of a record leaves the seconds counter alone; storing the second one sets it
  // back to 0.
  EXPECT_EQ(clock.gPrimSecCounter, 4);
  store.StoreTiCorrectedSample2(measNr, ch, false, true);
  EXPECT_EQ(clock.gPrimSecCounter, 0);
  EXPECT_EQ(measNr, 2);
  ASSERT_EQ(rows.rows[ConvFileKind::BPD].size(), 2u);
  // This row holds the corrected pressure count and its shift from the raw count, 1020 − 1000 =
  // 20.
  EXPECT_EQ(rows.rows[ConvFileKind::BPD][0], (std::vector<double>{1020, 20}));
  EXPECT_EQ(rows.rows[ConvFileKind::DAB][0], (std::vector<double>{2500, 1000, 2000}));
  EXPECT_NEAR(rows.rows[ConvFileKind::DAT][0][0], 25.1, 1e-12);
  EXPECT_NEAR(rows.rows[ConvFileKind::DAT][0][1], 1.02, 1e-12);
  EXPECT_NEAR(rows.rows[ConvFileKind::DAT][0][2], 20, 1e-12);
  EXPECT_NEAR(rows.rows[ConvFileKind::VOH][0][0], 2510, 1e-9);
  // This test turns on the bar correction and passes true to the store, and UPD rows appear. The
  // two-sample test below sets neither and gets none.
  EXPECT_EQ(rows.rows[ConvFileKind::UPD].size(), 2u);
  // Each line holds the number, the time, the corrected temperature count and its shift, separated
  // by the tab given to the store.
  EXPECT_EQ(btd, "1\t01-03-26 10:00:00\t2510\t10\r\n2\t01-03-26 10:01:00\t2510\t10\r\n");
  EXPECT_EQ(stats.gStatCount[1], 2);
  EXPECT_EQ(stats.gStatDvMax[3], 2000);
  EXPECT_EQ(stats.lastMeasNr, 2);
  EXPECT_EQ(stats.lastCountedMeas, 2);
  // Averages and middle values are read only after this call, once both samples have been added.
  stats.FinishChannelStatistics();
  EXPECT_NEAR(static_cast<double>(stats.gStatUvTable3[1]), 25.1, 1e-12);
  EXPECT_EQ(stats.gStatDvAverage[2], 1000);
  EXPECT_EQ(stats.gStatDvMiddle[3], 2000);
  EXPECT_EQ(stats.gStatBytesUsed[1], 3);
  EXPECT_THROW(stats.AddChannelStatistic(13, 0, 0), std::out_of_range);
}

TEST(TiCorrected, RecordOfTwoSamples) {
  FormulaContext ctx = CompensatedContext();
  ConversionOor oor;
  oor.StartConversion();
  ClockSettings cs;
  cs.start = {26, 3, 1, 10, 0, 0};
  TMeasITs its{};
  its[0].S = 30;
  TMeasurementClock clock(cs, IntervalTableFromDefinition(its, TIntSeq{{1}}, false, {}));
  TChannelStatistics stats;
  RecordedRows rows;
  TiCorrectedStore store(clock, stats, oor, ConvertRange{}, false, 7, {rows, nullptr, nullptr, '\t'});
  // The samples start empty here, since the record call converts both channels itself before
  // storing them.
  TiCorrectedChannel first{2000, 2500, 1000, {}}, second{2000, 3000, 1000, {}};
  int measNr = 0;
  store.ConvertTiCorrectedRecord(ctx, measNr, first, second, {});
  EXPECT_EQ(measNr, 2);
  // The first sample goes to all four data sets before the second is stored, so the numbers come
  // in two groups of four.
  EXPECT_EQ(rows.numbers, (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 2}));  // BPD, DAB, DAT, VOH
  EXPECT_NEAR(rows.rows[ConvFileKind::DAT][1][0], 30.2, 1e-12);         // 3000 + 2·(30 − 20) ohms
  // Looking up a missing kind in the map creates an empty entry, so this holds when no UPD row was
  // ever added.
  EXPECT_TRUE(rows.rows[ConvFileKind::UPD].empty());
}

TEST(TiCorrected, RowsGoIntoTheDataSetsTheModelHas) {
  TDataOld dat, bpd;
  dat.SetSeriesCount(3);
  bpd.SetSeriesCount(2);
  DataSetRows rows;
  // The distributor is given pointers and writes straight into these sets, so they must outlive
  // its use.
  rows.Set(ConvFileKind::DAT, &dat);
  rows.Set(ConvFileKind::BPD, &bpd);
  EXPECT_FALSE(rows.Has(ConvFileKind::VOH));
  const double values[] = {25.1, 1.02, 20};
  rows.Add(ConvFileKind::DAT, 7, values, 46000.5);
  rows.Add(ConvFileKind::VOH, 7, values, 46000.5);  // no such data set: no row
  ASSERT_EQ(dat.DataCount(), 1);
  EXPECT_EQ(dat.MeasurementNumber(0), 7u);
  EXPECT_DOUBLE_EQ(dat.YValue(2)[0], 20);
  EXPECT_DOUBLE_EQ(dat.XValue()[0], 46000.5);
  // A set that is registered still gets nothing unless a row names its kind.
  EXPECT_EQ(bpd.DataCount(), 0);
}
