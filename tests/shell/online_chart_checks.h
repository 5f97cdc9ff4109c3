#pragma once
// The check shared by the online windows' tests of a file that cannot be written: the window
// has gone, and the chart it left open shows every reading its data set holds.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include "data/ui/data_chart_frame.h"
#include "data/ui/data_chart_window.h"
#include "data/ui/data_table_model.h"
#include "data/ui/series_plottable.h"
#include "shell/ui/main_window.h"

namespace velmora::test {

inline void ExpectChartLeftWithEveryReading(const MainWindow& window, const QPointer<TDataChart>& chart, int rows) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window.onlineWindow(), nullptr);
  ASSERT_TRUE(chart);
  TDataChartFrame* view = chart->Frame();
  for (int s = 0; s < view->SeriesCount(); ++s) EXPECT_EQ(view->Series(s)->View().count, rows) << s;
  EXPECT_EQ(view->TableModel()->DataRows(), rows);
  // Drawn from the rows the data set holds now.
  view->Redraw();
  EXPECT_FALSE(chart->grab().isNull());
}

}  // namespace velmora::test
