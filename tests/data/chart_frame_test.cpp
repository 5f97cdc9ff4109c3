// The chart frame offscreen over an in-memory data set: zoom history, wheel, cursor and table,
// statistics of the visible window.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/date_time.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/data_chart_window.h"
#include "data/ui/data_table_model.h"
#include "data/ui/series_plottable.h"
#include "memory_chart_data.h"
#include "qt_app.h"

namespace velmora {
namespace {

using test::App;

constexpr double kMinute = 1.0 / 1440;
const TDateTime kStart = EncodeDateTime({2026, 5, 10}, {8, 0, 0});

// Two series on two axes, one row a minute for `rows` minutes; temperature has a null at row 5.
std::unique_ptr<test::MemoryChartData> TwoSeries(int rows) {
  auto data = std::make_unique<test::MemoryChartData>();
  data->axes = {{"Temperature (°C)", 0x0000FF, false}, {"Depth (m)", 0xFF0000, true}};
  data->series = {{"Temp", 0x0000FF, 0, "Temp(°C)", 2}, {"Depth", 0xFF0000, 1, "Depth(m)", 1}};
  for (int r = 0; r < rows; ++r) data->Add(kStart + r * kMinute, {r == 5 ? NAN : 10 + std::sin(r / 10.0), r * 0.5});
  return data;
}

struct Shown {
  explicit Shown(std::unique_ptr<ChartData> data) {
    App();
    frame = std::make_unique<TDataChartFrame>(std::move(data), false, FormatSettings::Invariant());
    frame->resize(1200, 700);
    frame->show();
    frame->FormShow();
    QApplication::processEvents();
    frame->Redraw();
  }
  std::unique_ptr<TDataChartFrame> frame;
};

TEST(ChartFrame, ZoomPushesAViewThatZoomOutAndUndoReturnFrom) {
  Shown s(TwoSeries(600));
  TDataChartFrame& f = *s.frame;
  const QCPRange full = f.BottomAxis()->range();
  EXPECT_NEAR(full.lower, kStart, 1e-9);
  EXPECT_NEAR(full.upper, kStart + 599 * kMinute, 1e-9);
  EXPECT_EQ(f.ZoomStack()->GetViewIndex(), 1);
  EXPECT_FALSE(f.ZoomOutEnabled());

  const QCPAxisRect* rect = f.DataChart()->axisRect();
  const QRect zoom(rect->left() + rect->width() / 4, rect->top() + 10, rect->width() / 2, rect->height() / 2);
  f.ZoomToPixels(zoom);
  const QCPRange zoomed = f.BottomAxis()->range();
  EXPECT_LT(zoomed.size(), full.size() * 0.6);
  // Snapped to points of the cursor's series: whole minutes from the start.
  EXPECT_NEAR(std::fmod((zoomed.lower - kStart) / kMinute + 1e-6, 1.0), 0, 1e-4);
  EXPECT_EQ(f.ZoomStack()->GetViewIndex(), 2);
  EXPECT_TRUE(f.ZoomOutEnabled());
  EXPECT_FALSE(f.ZoomInEnabled());

  f.ZoomOut();
  EXPECT_NEAR(f.BottomAxis()->range().lower, full.lower, 1e-9);
  EXPECT_TRUE(f.ZoomInEnabled());
  f.ZoomIn();
  EXPECT_NEAR(f.BottomAxis()->range().lower, zoomed.lower, 1e-9);

  f.UndoZoom();
  EXPECT_NEAR(f.BottomAxis()->range().lower, full.lower, 1e-9);
  EXPECT_NEAR(f.BottomAxis()->range().upper, full.upper, 1e-9);
  EXPECT_EQ(f.ZoomStack()->GetViewIndex(), 1);
}

TEST(ChartFrame, WheelWidensOrNarrowsBy15PercentOnEachSide) {
  Shown s(TwoSeries(200));
  TDataChartFrame& f = *s.frame;
  f.BottomAxis()->setRange(kStart + 60 * kMinute, kStart + 120 * kMinute);  // one hour
  f.WheelZoom(-120);                                                        // towards the user
  EXPECT_NEAR(f.BottomAxis()->range().lower, kStart + 51 * kMinute, 1e-9);
  EXPECT_NEAR(f.BottomAxis()->range().upper, kStart + 129 * kMinute, 1e-9);
  f.WheelZoom(120);  // away: narrows by 15 % of the span on each side
  EXPECT_NEAR(f.BottomAxis()->range().size(), 78 * kMinute * 0.7, 1e-9);
  EXPECT_EQ(f.ZoomStack()->GetViewIndex(), 1);  // the wheel pushes no view
}

// Wheel events as the mouse or a touchpad sends them to the chart: only a turn of the wheel
// changes the window; a sideways swipe or the closing event of a scroll leaves it as it is.
TEST(ChartFrame, OnlyATurnOfTheWheelChangesTheTimeWindow) {
  Shown s(TwoSeries(200));
  TDataChartFrame& f = *s.frame;
  QCustomPlot& chart = *f.DataChart();
  const QPointF at(chart.width() / 2.0, chart.height() / 2.0);
  const auto send = [&](QPoint angle, Qt::ScrollPhase phase) {
    QWheelEvent wheel(at, chart.mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, phase, false);
    QCoreApplication::sendEvent(&chart, &wheel);
  };
  struct Case {
    const char* what;
    QPoint angle;
    Qt::ScrollPhase phase;
    double lower, upper;  // minutes from the start after the event
  };
  // One hour from minute 60; a notch widens or narrows by 15 % of the span (9 minutes) on each side.
  const Case cases[] = {
      {"sideways swipe", {120, 0}, Qt::NoScrollPhase, 60, 120},
      {"end of a touchpad scroll", {0, 0}, Qt::ScrollEnd, 60, 120},
      {"notch towards the user", {0, -120}, Qt::NoScrollPhase, 51, 129},
      {"notch away from the user", {0, 120}, Qt::NoScrollPhase, 69, 111},
  };
  for (const Case& c : cases) {
    f.BottomAxis()->setRange(kStart + 60 * kMinute, kStart + 120 * kMinute);
    send(c.angle, c.phase);
    EXPECT_NEAR(f.BottomAxis()->range().lower, kStart + c.lower * kMinute, 1e-9) << c.what;
    EXPECT_NEAR(f.BottomAxis()->range().upper, kStart + c.upper * kMinute, 1e-9) << c.what;
  }
}

// The mouse over the chart or the table of a chart window of its own (the online view) gives it
// the keys; leaving hands them back to the window. A frame on a page of the graph window keeps
// the focus where it is.
TEST(ChartFrame, InItsOwnWindowTheChartAndTableTakeTheFocusUnderTheMouse) {
  App();
  TDataChart window(TwoSeries(20), false, FormatSettings::Invariant());
  window.resize(1000, 600);
  window.show();
  QApplication::processEvents();
  TDataChartFrame& f = *window.Frame();
  const auto send = [](QWidget& widget, QEvent::Type type) {
    QEvent event(type);
    QCoreApplication::sendEvent(&widget, &event);
  };
  for (QWidget* part : {static_cast<QWidget*>(f.DataChart()), static_cast<QWidget*>(f.Table())}) {
    send(*part, QEvent::Enter);
    EXPECT_EQ(window.focusWidget(), part) << part->metaObject()->className();
    send(*part, QEvent::Leave);
    EXPECT_EQ(window.focusWidget(), &window) << part->metaObject()->className();
  }

  Shown page(TwoSeries(20));
  QWidget* before = page.frame->focusWidget();
  send(*page.frame->DataChart(), QEvent::Enter);
  send(*page.frame->Table(), QEvent::Enter);
  EXPECT_EQ(page.frame->focusWidget(), before);
}

TEST(ChartFrame, CursorSnapsToTheChosenSeriesAndTheTableFollows) {
  auto data = TwoSeries(100);
  // Depth (series 1) has its own times in the second half: every third minute only shows it.
  Shown s(std::move(data));
  TDataChartFrame& f = *s.frame;
  EXPECT_EQ(f.CursorIndex(), 0);
  EXPECT_EQ(f.CurrentTableRow(), 0);
  f.MoveCursorToX(kStart + 41.4 * kMinute);
  EXPECT_EQ(f.CursorIndex(), 41);
  EXPECT_EQ(f.CurrentTableRow(), 41);
  EXPECT_EQ(f.Table()->currentIndex().row(), 41);
  f.SetCursorSeries(1);
  f.MoveCursorToX(kStart + 77.6 * kMinute);
  EXPECT_EQ(f.CursorIndex(), 78);
  EXPECT_EQ(f.CurrentTableRow(), 78);

  // Choosing a row in the table moves the cursor; a row outside the window pans the chart.
  f.BottomAxis()->setRange(kStart, kStart + 10 * kMinute);
  f.SelectTableRow(90);
  EXPECT_EQ(f.CursorIndex(), 90);
  EXPECT_NEAR(f.BottomAxis()->range().center(), kStart + 90 * kMinute, 1e-9);
  EXPECT_NEAR(f.BottomAxis()->range().size(), 10 * kMinute, 1e-9);
}

TEST(ChartFrame, StatisticsOfTheVisibleWindow) {
  Shown s(TwoSeries(100));
  TDataChartFrame& f = *s.frame;
  f.HorizontalGridItem(2);  // Depth
  f.BottomAxis()->setRange(kStart + 10 * kMinute, kStart + 20 * kMinute);
  f.Redraw();
  EXPECT_EQ(f.StatisticsCaption(), "Time-Window Statistics for Depth");
  EXPECT_EQ(f.MaxText(), "Max: 10.0 at  08:20 ");
  EXPECT_EQ(f.MinText(), "Min: 5.0 at  08:10 ");
  EXPECT_EQ(f.AverageText(), "Average: 7.5");
  f.SetSeriesActive(1, false);  // the chosen series hidden: the first shown one
  EXPECT_EQ(f.StatisticsCaption(), "Time-Window Statistics for Temp");
  EXPECT_EQ(f.StatSeriesNr, 1);
  f.SetSeriesActive(0, false);
  EXPECT_EQ(f.StatisticsCaption(), "Time-Window Statistics for ");
  EXPECT_EQ(f.MaxText(), "Max: ");
}

// The tool bar's hints, as the chart window's form gives them.
TEST(ChartFrame, TheToolBarButtonsCarryTheirHints) {
  Shown s(TwoSeries(10));
  const std::pair<const char*, const char*> hints[] = {
      {"Series", "Active Series List"},
      {"Points", "Data Point Marker"},
      {"Histogram", "Histogram Window"},
      {"Save Window Data", "Save Window Data"},
      {"Export as Workbook", "Export as Workbook"},
      {"Print", "Print Chart"},
      {"Zoom Out", "Zoom Out"},
      {"Zoom In", "Zoom In"},
      {"Tessaro", "Open file in Tessaro"},
      {"CSV", "Export data in window to CSV-file "},
      {"Full", "Display table completely"},
      {"Partial", "Partial table display"},
      {"Hide", "Hide table"},
  };
  const QList<QAction*> actions = s.frame->findChildren<QAction*>();
  for (auto [text, hint] : hints) {
    const auto it = std::find_if(actions.begin(), actions.end(),
                                 [text = text](const QAction* a) { return a->text() == QString::fromLatin1(text); });
    ASSERT_NE(it, actions.end()) << text;
    EXPECT_EQ((*it)->toolTip(), QString::fromLatin1(hint)) << text;
  }
}

TEST(ChartFrame, EmptyDataSetShowsOneRowOfNotAvailable) {
  App();
  auto data = TwoSeries(0);
  Shown s(std::move(data));
  EXPECT_EQ(s.frame->TableModel()->rowCount(), 1);
  EXPECT_EQ(s.frame->TableModel()->CellText(0, 1), "N/A");
  EXPECT_EQ(s.frame->CursorIndex(), -1);
  EXPECT_EQ(s.frame->MaxText(), "Max: ");
}

TEST(ChartFrame, OnlineLoadKeepsTheCursorOnTheNewestPointOnly) {
  App();
  auto owned = TwoSeries(10);
  test::MemoryChartData* data = owned.get();
  Shown s(std::move(owned));
  TDataChartFrame& f = *s.frame;
  f.MoveCursorToX(kStart + 9 * kMinute);
  data->Add(kStart + 10 * kMinute, {1, 2});
  f.LoadData2Series();
  EXPECT_EQ(f.CursorIndex(), 10);
  f.MoveCursorToX(kStart + 3 * kMinute);
  data->Add(kStart + 11 * kMinute, {1, 2});
  f.LoadData2Series();
  EXPECT_EQ(f.CursorIndex(), 3);
  EXPECT_EQ(f.TableModel()->rowCount(), 12);
}

}  // namespace
}  // namespace velmora
