// Chart logic that needs no display: zoom history, time-axis steps and labels, window
// statistics, line decimation, cursor snapping and the tabbed-window file key.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "core/date_time.h"
#include "core/date_time_text.h"
#include "data/line_decimation.h"
#include "data/series_summary.h"
#include "data/tabular_window_key.h"
#include "data/time_axis_steps.h"
#include "data/view_stack.h"
#include "data/window_statistics.h"

namespace velmora {
namespace {

// A chart of plain ranges with two custom axes.
class FakeChart : public ViewStackChart {
 public:
  // The bottom axis ends at 10 and not at 0, because TViewStack::RefreshView records no first view
  // while that axis ends at 0. The test of that case overwrites the entry.
  std::map<Axis, AxisRange> fixed{
      {Axis::Left, {0, 1}}, {Axis::Right, {0, 1}}, {Axis::Bottom, {0, 10}}, {Axis::Top, {0, 1}}};
  // CustomAxisCount follows the size of this vector, so a test can add an axis after the stack was
  // built.
  std::vector<AxisRange> custom{{0, 100}, {-5, 5}};
  AxisRange GetRange(Axis axis) const override { return fixed.at(axis); }
  void SetRange(Axis axis, AxisRange range) override { fixed[axis] = range; }
  int CustomAxisCount() const override { return static_cast<int>(custom.size()); }
  AxisRange GetCustomRange(int i) const override { return custom[static_cast<size_t>(i)]; }
  void SetCustomRange(int i, AxisRange range) override { custom[static_cast<size_t>(i)] = range; }
};

TEST(ViewStack, ZoomOutAndInWalkTheHistoryAndANewZoomDropsTheViewsAhead) {
  FakeChart chart;
  TViewStack stack(chart);
  stack.RefreshView();  // first drawing with data
  EXPECT_EQ(stack.GetViewIndex(), 1);
  EXPECT_FALSE(stack.CanZoomOut());
  EXPECT_FALSE(stack.CanZoomIn());
  stack.RefreshView();  // later drawings record nothing
  EXPECT_EQ(stack.GetViewIndex(), 1);

  chart.fixed[ViewStackChart::Axis::Bottom] = {2, 4};
  // One custom axis changes along with the time axis, to show that a view brings back both.
  chart.custom[1] = {-1, 1};
  stack.PushView();  // a mouse zoom
  EXPECT_TRUE(stack.CanZoomOut());
  EXPECT_FALSE(stack.CanZoomIn());

  // PopView takes a zero-based slot, while GetViewIndex is one past the slot on show. With two
  // views the index is 2: Zoom Out passes 2 - 2 = 0 and the index becomes 1, then Zoom In passes
  // that 1 and the index is 2 again.
  stack.PopView(stack.GetViewIndex() - 2);  // Zoom Out
  EXPECT_EQ(stack.GetViewIndex(), 1);
  EXPECT_EQ(chart.fixed[ViewStackChart::Axis::Bottom].min, 0);
  EXPECT_EQ(chart.fixed[ViewStackChart::Axis::Bottom].max, 10);
  EXPECT_EQ(chart.custom[1].min, -5);
  EXPECT_TRUE(stack.CanZoomIn());

  stack.PopView(stack.GetViewIndex());  // Zoom In
  EXPECT_EQ(stack.GetViewIndex(), 2);
  EXPECT_EQ(chart.fixed[ViewStackChart::Axis::Bottom].min, 2);
  EXPECT_EQ(chart.custom[1].max, 1);

  stack.PopView(0);
  // Slot 1 still holds {2, 4} here. With slot 0 on show, the push below replaces it by {5, 6} and
  // leaves no view ahead.
  chart.fixed[ViewStackChart::Axis::Bottom] = {5, 6};
  stack.PushView();  // overwrites slot 1
  EXPECT_EQ(stack.GetViewIndex(), 2);
  EXPECT_FALSE(stack.CanZoomIn());
  stack.PopView(2);  // n equal to the number of valid slots: nothing
  EXPECT_EQ(chart.fixed[ViewStackChart::Axis::Bottom].min, 5);
  EXPECT_EQ(stack.DumpStatus(), "ind: 2 -LeftMin: (00)");
}

TEST(ViewStack, NoFirstViewWhileTheTimeAxisEndsAtZeroAndGrowsByFourSlots) {
  FakeChart chart;
  chart.fixed[ViewStackChart::Axis::Bottom] = {-1, 0};
  TViewStack stack(chart);
  stack.RefreshView();
  EXPECT_EQ(stack.GetViewIndex(), 0);
  // PushView records even while the time axis ends at 0; only RefreshView holds back. Five views
  // fit into five slots and the sixth adds four more, so the slot count of 9 runs ahead of the
  // index of 6.
  for (int i = 0; i < 5; ++i) stack.PushView();
  EXPECT_EQ(stack.SlotCount(), 5);
  stack.PushView();
  EXPECT_EQ(stack.SlotCount(), 9);
  EXPECT_EQ(stack.GetViewIndex(), 6);
}

TEST(ViewStack, CustomAxesAddedLaterStayOutOfTheHistory) {
  FakeChart chart;
  TViewStack stack(chart);
  // The stack was built when the chart had two custom axes, so the view pushed next leaves this
  // third one out. Had it been recorded, PopView(0) would bring back {7, 8} and the minimum would
  // be 7, not 1.
  chart.custom.push_back({7, 8});
  stack.PushView();
  chart.custom[2] = {1, 2};
  stack.PopView(0);
  EXPECT_EQ(chart.custom[2].min, 1);
}

TEST(TimeAxis, StepFollowsTheVisibleSpan) {
  constexpr double s = 1.0 / 86400;
  // Spans and steps are in days. Neighbouring rows stand on both sides of a limit: 730 days gives
  // a step of 365 and 729 gives 30; 40 seconds gives ten-second steps and 39 gives single seconds.
  // A span of 0 still gets a step of one second, never a step of zero.
  struct Case {
    double span;
    const char* format;
    double step;
  } cases[] = {
      {800, " dd.mm ", 365},        {730, " dd.mm ", 365},
      {729, " dd.mm ", 30},         {90, " dd.mm ", 30},
      {30, " dd.mm ", 7},           {3, " dd.mm hh:nn ", 1},
      {2.5, " dd.mm hh:nn ", 0.5},  {1, " dd.mm hh:nn ", 0.25},
      {0.5, " hh:nn ", 1.0 / 24},   {3600 * s, " hh:nn ", 600 * s},
      {240 * s, " hh:nn ", 60 * s}, {40 * s, " hh:nn:ss ", 10 * s},
      {39 * s, " hh:nn:ss ", s},    {0, " hh:nn:ss ", s},
  };
  for (const Case& c : cases) {
    const TimeAxisStep step = ZoomStep(c.span);
    EXPECT_EQ(step.format, c.format) << c.span;
    EXPECT_NEAR(step.stepDays, c.step, 1e-12) << c.span;
  }
  // A 40-second window read off the axis of a real date.
  const TDateTime start = EncodeDateTime({2026, 3, 14}, {10, 15, 0});
  // The difference of two full dates carries a rounding error and can fall a hair short of 40
  // seconds. It must still get the ten-second step and not drop to the one for 39.
  const TDateTime end = EncodeDateTime({2026, 3, 14}, {10, 15, 40});
  EXPECT_NEAR(ZoomStep(end - start).stepDays, 10 * s, 1e-12);
}

TEST(TimeAxis, FixedGridStepsOfTheVerticalMenu) {
  TimeAxisStep step;
  EXPECT_FALSE(FixedGridStep(0, step));
  EXPECT_FALSE(FixedGridStep(6, step));
  // ASSERT, because after a refused call the checks below would look at whatever an earlier call
  // left in step.
  ASSERT_TRUE(FixedGridStep(2, step));
  EXPECT_EQ(step.format, " hh'h' ");
  ASSERT_TRUE(FixedGridStep(5, step));
  EXPECT_EQ(step.format, "mmm");
  EXPECT_TRUE(step.exactDateTime);
  ASSERT_TRUE(FixedGridStep(7, step));
  EXPECT_EQ(step.stepDays, 365);
}

TEST(TimeAxis, LabelFormatsAndTitle) {
  const FormatSettings fs = FormatSettings::Invariant();
  // Month 3 and minute 5 differ, so a mix-up of the two shows. "mm" is the month after "dd." but
  // the minutes after "hh:", the same as "nn".
  const TDateTime t = EncodeDateTime({2026, 3, 4}, {7, 5, 9});
  EXPECT_EQ(FormatDateTime(" dd.mm ", t, fs), " 04.03 ");
  EXPECT_EQ(FormatDateTime(" dd.mm hh:nn ", t, fs), " 04.03 07:05 ");
  EXPECT_EQ(FormatDateTime(" hh:nn:ss ", t, fs), " 07:05:09 ");
  EXPECT_EQ(FormatDateTime(" hh:mm ", t, fs), " 07:05 ");
  EXPECT_EQ(FormatDateTime(" hh'h' ", t, fs), " 07h ");
  EXPECT_EQ(FormatDateTime(" d.m ", t, fs), " 4.3 ");
  EXPECT_EQ(FormatDateTime("mmm", t, fs), "Mar");
  EXPECT_EQ(FormatDateTime("yyyy", t, fs), "2026");
  EXPECT_EQ(BottomAxisTitle("Measurement time:", "2026-03-04", "2026-03-04"), "Measurement time: 2026-03-04");
  EXPECT_EQ(BottomAxisTitle("Measurement time:", "2026-03-04", "2026-03-06"),
            "Measurement time: 2026-03-04 - 2026-03-06");
}

struct Columns {
  std::vector<double> x, y;
  std::vector<uint8_t> nulls;
  // The count comes from x alone, so y must be at least as long.
  SeriesView View() const { return {x, y, nulls, static_cast<int>(x.size())}; }
};

Columns Ramp(int n) {
  Columns c;
  for (int i = 0; i < n; ++i) {
    // x equals the index, so a test can turn the x of a point back into its position in y and
    // nulls.
    c.x.push_back(i);
    // A slow wave with a small sawtooth on top gives both wide and local extremes. Every eleventh
    // point, 3, 14, 25 and so on, is null.
    c.y.push_back(std::sin(i * 0.001) * 100 + (i % 7));
    c.nulls.push_back(i % 11 == 3);
  }
  return c;
}

TEST(WindowStatistics, SummaryAgreesWithAPlainScanOverAnyWindow) {
  const Columns c = Ramp(100000);
  const SeriesView s = c.View();
  SeriesSummary summary;
  summary.Update(s);
  // The windows are the whole series, a few points, a long stretch, two neighbours on either side
  // of 256, and an empty one whose last index lies before its first.
  for (auto [first, last] : {std::pair{0, 99999}, {5, 7}, {100, 70000}, {255, 256}, {1000, 999}}) {
    const RangeExtremes a = summary.Extremes(s, first, last), b = ScanExtremes(s, first, last);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.maxIndex, b.maxIndex);
    EXPECT_EQ(a.minIndex, b.minIndex);
    // The indices must agree exactly, ties included. The sums may be added up in a different order
    // and so differ by rounding, hence a tolerance that grows with the sum.
    EXPECT_NEAR(a.sum, b.sum, 1e-6 * std::max(1.0, std::abs(b.sum)));
  }
}

TEST(WindowStatistics, EarliestOfEqualExtremesAndTexts) {
  Columns c;
  c.x = {EncodeDateTime({2026, 1, 2}, {10, 0, 0}), EncodeDateTime({2026, 1, 2}, {10, 0, 10}),
         EncodeDateTime({2026, 1, 2}, {10, 0, 20}), EncodeDateTime({2026, 1, 2}, {10, 0, 30}),
         EncodeDateTime({2026, 1, 2}, {10, 0, 40})};
  // 4.25 stands at index 1 and 3, so a maxIndex of 1 shows that the earlier one wins. The 99 is
  // marked null; if it counted, it would be the maximum.
  c.y = {1.5, 4.25, 0.5, 4.25, 99};
  c.nulls = {0, 0, 0, 0, 1};
  const SeriesView s = c.View();
  SeriesSummary summary;
  summary.Update(s);
  const RangeExtremes e = WindowExtremes(s, summary, c.x[0], c.x[4]);
  EXPECT_EQ(e.maxIndex, 1);
  EXPECT_EQ(e.minIndex, 2);
  EXPECT_EQ(e.count, 4);
  FormatSettings comma = FormatSettings::Invariant();
  comma.decimalSeparator = ',';
  const StatisticsBox box = StatisticsTexts(e, s, "Temp", 2, " hh:nn:ss ", comma);
  EXPECT_EQ(box.caption, "Time-Window Statistics for Temp");
  EXPECT_EQ(box.max, "Max: 4,25 at  10:00:10 ");
  EXPECT_EQ(box.min, "Min: 0,50 at  10:00:20 ");
  // 10.5 / 4 = 2.625, which rounds up to 2,63 at two decimals. With the null point the count would
  // be 5 and the average far higher.
  EXPECT_EQ(box.average, "Average: 2,63");

  // A window with only the null point: empty labels, the caption stays.
  const StatisticsBox empty =
      StatisticsTexts(WindowExtremes(s, summary, c.x[4], c.x[4]), s, "Temp", 2, "", FormatSettings::Invariant());
  // No caption is handed back here, unlike NoSeriesStatistics, which gives one that ends after
  // "for ".
  EXPECT_FALSE(empty.caption);
  EXPECT_EQ(empty.max, "Max: ");
  EXPECT_EQ(empty.average, "Average: ");
  EXPECT_EQ(NoSeriesStatistics().caption, "Time-Window Statistics for ");
}

TEST(WindowStatistics, ChosenSeriesOrTheFirstShownOne) {
  const bool shown[] = {false, true, true};
  // Series 2 is shown and is taken as asked. Series 0 is hidden, and -1 and 7 lie outside the
  // list, so each falls back to 1, the first shown. With none shown the result is -1.
  EXPECT_EQ(StatisticsSeries(2, shown), 2);
  EXPECT_EQ(StatisticsSeries(0, shown), 1);
  EXPECT_EQ(StatisticsSeries(-1, shown), 1);
  EXPECT_EQ(StatisticsSeries(7, shown), 1);
  const bool none[] = {false, false};
  EXPECT_EQ(StatisticsSeries(0, none), -1);
}

TEST(LineDecimation, NullPointsAreLeftOutAndTheLineRunsPastTheWindow) {
  Columns c;
  c.x = {0, 1, 2, 3, 4, 5, 6};
  c.y = {10, 11, 12, 13, 14, 15, 16};
  c.nulls = {0, 1, 0, 1, 0, 1, 0};
  SeriesSummary summary;
  summary.Update(c.View());
  std::vector<LinePoint> out;
  // Points 2 and 4 are the valid ones inside the window. Its neighbours 1 and 5 are null, so the
  // line runs on to 0 and 6, the nearest valid points on each side.
  DecimateLine(c.View(), summary, 1.5, 4.5, 100, out);
  std::vector<double> xs;
  for (const LinePoint& p : out) xs.push_back(p.x);
  EXPECT_EQ(xs, (std::vector<double>{0, 2, 4, 6}));
  // A window between two points still draws the segment that crosses it.
  DecimateLine(c.View(), summary, 2.2, 2.8, 100, out);
  // The vector still held four points from the call before, so a size of 2 also shows that
  // DecimateLine replaces its contents.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].x, 2);
  EXPECT_EQ(out[1].x, 4);
}

TEST(LineDecimation, ManyPointsPerPixelKeepEveryColumnsExtremes) {
  const Columns c = Ramp(1000000);
  const SeriesView s = c.View();
  SeriesSummary summary;
  summary.Update(s);
  std::vector<LinePoint> out;
  const int pixels = 800;
  DecimateLine(s, summary, 0, 999999, pixels, out);
  // For 800 columns that is at most 3202 points out of a million.
  EXPECT_LE(out.size(), static_cast<size_t>(4 * pixels + 2));
  // The reference comes from a scan of the raw points and not from the summary that DecimateLine
  // used, so an error in the summary cannot hide itself.
  const RangeExtremes all = ScanExtremes(s, 0, 999999);
  double lo = 1e300, hi = -1e300;
  for (size_t i = 0; i < out.size(); ++i) {
    lo = std::min(lo, out[i].y), hi = std::max(hi, out[i].y);
    if (i > 0) {
      EXPECT_LE(out[i - 1].x, out[i].x);
    }
    EXPECT_FALSE(c.nulls[static_cast<size_t>(out[i].x)]);
  }
  // Exact equality holds because the line must contain the extreme points themselves, not averages
  // of a column.
  EXPECT_EQ(lo, all.min);
  EXPECT_EQ(hi, all.max);
}

TEST(SeriesSearch, CursorSnapsToTheNearestPoint) {
  Columns c;
  c.x = {1, 2, 4, 8};
  c.y = {0, 0, 0, 0};
  // The null marks stay empty: these searches go by x alone.
  const SeriesView s = c.View();
  EXPECT_EQ(NearestPoint(s, -5), 0);
  // 2.9 is 0.9 away from x = 2 but 1.1 from x = 4, so index 1 wins. Values before the first or
  // after the last point take that end point.
  EXPECT_EQ(NearestPoint(s, 2.9), 1);
  EXPECT_EQ(NearestPoint(s, 3), 1);  // as near to both: the earlier
  EXPECT_EQ(NearestPoint(s, 3.1), 2);
  EXPECT_EQ(NearestPoint(s, 100), 3);
  EXPECT_EQ(FirstAtOrAfter(s, 2.5), 2);
  EXPECT_EQ(LastAtOrBefore(s, 2.5), 1);
  EXPECT_EQ(NearestPoint(SeriesView{}, 1), -1);
}

TEST(TabularWindowKey, FilesOfOneRecorderShareAKey) {
  // The two digits in front of the letter are cut, so 12T1234 and 13T1234 meet in T1234. A name
  // without them, such as report, stays whole. With true as second argument the key is the
  // extension in capitals.
  EXPECT_EQ(TabularWindowKey("C:\\Data\\12T1234.DAT", false), "T1234");
  EXPECT_EQ(TabularWindowKey("/data/13T1234.DAT", false), "T1234");
  EXPECT_EQ(TabularWindowKey("/data/report.txt", false), "report");
  EXPECT_EQ(TabularWindowKey("/data/12T1234.dat", true), "DAT");
  EXPECT_EQ(FileWindowCaption("Text", "C:\\Data\\13T1234.DAT"), "Text \"13T1234.DAT (C:\\Data)\"");
}

}  // namespace
}  // namespace velmora
