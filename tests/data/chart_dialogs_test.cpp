// The chart's dialogs reached from its tool bar and from clicks on its title and axes,
// offscreen: axis settings, the series list and the chart editor with paging.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include <memory>

#include "core/date_time.h"
#include "data/ui/active_series_list.h"
#include "data/ui/axis_settings_dialog.h"
#include "data/ui/chart_editor.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/data_table_model.h"
#include "data/ui/series_plottable.h"
#include "memory_chart_data.h"
#include "qt_app.h"

namespace velmora {
namespace {

// TDateTime counts days as a double, so kStart + r / 1440.0 is r minutes after 08:00; the expected
// ranges below are worked out the same way.
const TDateTime kStart = EncodeDateTime({2026, 5, 10}, {8, 0, 0});

// Shows a chart frame over forty in-memory rows and stands in for its dialogs with callbacks. A
// test queues answers or sets a callback in CommandDialogs(), sends a click or triggers an action,
// then checks the frame. The input box callback holds this Fixture's address, so the object must
// stay where it was built.
struct Fixture {
  Fixture() {
    test::App();
    auto data = std::make_unique<test::MemoryChartData>();
    // Series and axis colours here carry red in the low byte: 0x0000FF is red and 0xFF0000 is
    // blue.
    data->axes = {{"Temperature (°C)", 0x0000FF, false}, {"Depth (m)", 0xFF0000, false}, {"Salinity", 0x008000, false}};
    data->series = {
        {"Temp", 0x0000FF, 0, "Temp", 2}, {"Depth", 0xFF0000, 1, "Depth", 1}, {"Sal", 0x008000, 2, "Sal", 2}};
    // Row r stands at 08:00 plus r minutes, with temperature 10 to 49, depth 0 to 78 and salinity
    // cycling through 30, 31 and 32. The paging and fitting tests rely on the forty rows and on
    // the highest temperature of 49.
    for (int r = 0; r < 40; ++r) data->Add(kStart + r / 1440.0, {10.0 + r, 2.0 * r, 30.0 + r % 3});
    frame = std::make_unique<TDataChartFrame>(std::move(data), false, FormatSettings::Invariant());
    frame->resize(1200, 700);
    frame->show();
    frame->FormShow();
    // Delivers the pending show and resize events before the redraw, because the click helpers
    // read the laid-out axis rectangle and would otherwise aim at stale positions.
    QApplication::processEvents();
    frame->Redraw();
    // Records each prompt as "caption|prompt|value" and gives the next queued answer. With an
    // empty queue it returns the offered value, like a user who presses OK without typing; the
    // check also matters because takeFirst() needs a non-empty list.
    frame->CommandDialogs().inputBox = [this](const QString& caption, const QString& prompt, const QString& value) {
      asked.push_back(caption + "|" + prompt + "|" + value);
      return answers.empty() ? value : answers.takeFirst();
    };
  }
  void Trigger(const char* name) {
    QAction* action = frame->findChild<QAction*>(QString::fromLatin1(name));
    // ASSERT_NE leaves just this helper, not the calling test: a missing action is recorded as a
    // failure and the test goes on without the trigger.
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  // A click of the left button at `at` on the chart, as the user's mouse gives it.
  void Click(QPoint at) {
    QCustomPlot* chart = frame->DataChart();
    // Press and release share one point, so the chart takes them as a click and not as a drag.
    // sendEvent() delivers at once, which means a dialog callback set beforehand has finished by
    // the time Click returns.
    QMouseEvent press(QEvent::MouseButtonPress, at, chart->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(chart, &press);
    // buttons() describes the state after the event, so the release names the left button as its
    // cause but reports none held.
    QMouseEvent release(QEvent::MouseButtonRelease, at, chart->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(chart, &release);
  }
  // The tick labels of the time axis and of the first value axis, and the chart title.
  QPoint OnTimeAxis() const {
    const QRect r = frame->DataChart()->axisRect()->rect();
    // Twelve pixels below the plot area, where the tick labels stand; halfway along keeps the
    // point away from the corners.
    return {r.center().x(), r.bottom() + 12};
  }
  QPoint OnFirstValueAxis() const {
    const QRect r = frame->DataChart()->axisRect()->rect();
    // An axis may be moved outwards from the plot's right edge by its offset, so the offset is
    // added before the twelve pixels that reach its labels.
    return {r.right() + frame->CustomAxis(0)->offset() + 12, r.center().y()};
  }
  // Relies on the title being the top left element of the plot layout; a row inserted above it
  // would move this click elsewhere.
  QPoint OnTitle() const { return frame->DataChart()->plotLayout()->element(0, 0)->outerRect().center(); }
  // Runs the axis dialog of a click at `at` with `work`, which answers the dialog's result.
  void AxisClick(QPoint at, const std::function<int(TAxisSettingsDlg&)>& work) {
    // The stored callback refers to work, which lives no longer than this call. A later click on
    // an axis therefore has to come through AxisClick again, which installs a fresh callback.
    frame->CommandDialogs().showAxisSettings = [&](TAxisSettingsDlg& d) {
      // Lets a test prove that the click hit the axis: on a miss, work never runs and the
      // expectations inside it would be skipped without a failure.
      ++axisDialogs;
      d.showMessage = [this](const QString& text) { messages << text; };
      // The dialog's own prompts go through the same recorder, so they land in asked and draw from
      // answers too.
      d.inputBox = frame->CommandDialogs().inputBox;
      return work(d);
    };
    Click(at);
  }

  std::unique_ptr<TDataChartFrame> frame;
  // asked and messages grow over the whole test unless it clears them; answers is used up from the
  // front.
  QStringList asked, answers, messages;
  int axisDialogs = 0;
};

TEST(ChartDialogs, ClickingTheTitleEditsItsFirstLine) {
  Fixture f;
  f.answers << "Harbour mooring";
  f.Click(f.OnTitle());
  // The prompt offers "Caption" alone although the title has two lines; the second line, "Sub",
  // has to survive the edit.
  EXPECT_EQ(f.asked, QStringList{"Chart Title|Enter New Chart Title:|Caption"});
  EXPECT_EQ(f.frame->ChartTitle(), "Harbour mooring\nSub");
}

TEST(ChartDialogs, ClickingTheTimeAxisEditsThePrefixOfItsTitle) {
  Fixture f;
  f.frame->BottomAxisPreFix = "Measurement time:";
  QString shown;
  f.AxisClick(f.OnTimeAxis(), [&](TAxisSettingsDlg& d) {
    shown = d.TitleEdit->text();
    // The dialog is not shown on screen, so isVisible() would be false for every child.
    // isVisibleTo() tells whether the box would appear together with the dialog.
    EXPECT_FALSE(d.GridlinesChk->isVisibleTo(&d));
    d.TitleEdit->setText("Logged:");
    return int(QDialog::Accepted);
  });
  ASSERT_EQ(f.axisDialogs, 1);
  EXPECT_EQ(shown, "Measurement time:");
  EXPECT_EQ(f.frame->BottomAxisPreFix, "Logged:");
  // The label is the prefix followed by the date text, so just its beginning is compared.
  EXPECT_TRUE(f.frame->BottomAxis()->label().startsWith("Logged:")) << f.frame->BottomAxis()->label().toStdString();
}

// After a mouse zoom the axes stand at the zoom's ends: the axis dialog shows them fixed, and a
// new title with OK keeps the zoomed window; undoing the zoom still shows the whole file.
TEST(ChartDialogs, ANewTimeAxisTitleKeepsTheZoomedWindow) {
  Fixture f;
  const QCPRange full = f.frame->BottomAxis()->range();
  const QCPAxisRect* rect = f.frame->DataChart()->axisRect();
  // Selects the middle half of the plot's width. The span should shrink to about half, and the
  // limit of 0.6 below leaves room for rounding to pixels.
  f.frame->ZoomToPixels(QRect(rect->left() + rect->width() / 4, rect->top() + 10, rect->width() / 2, rect->height() / 2));
  const QCPRange zoomed = f.frame->BottomAxis()->range();
  const QCPRange zoomedValues = f.frame->CustomAxis(0)->range();
  ASSERT_LT(zoomed.size(), full.size() * 0.6);
  // Both points are computed once, after the zoom and before the first dialog opens.
  for (QPoint at : {f.OnTimeAxis(), f.OnFirstValueAxis()}) {
    f.AxisClick(at, [&](TAxisSettingsDlg& d) {
      EXPECT_FALSE(d.AutomaticCheck->isChecked());
      EXPECT_FALSE(d.AutoMaxCheck->isChecked());
      EXPECT_FALSE(d.AutoMinCheck->isChecked());
      d.TitleEdit->setText("Logged:");
      return int(QDialog::Accepted);
    });
  }
  ASSERT_EQ(f.axisDialogs, 2);
  EXPECT_EQ(f.frame->BottomAxisPreFix, "Logged:");
  EXPECT_DOUBLE_EQ(f.frame->BottomAxis()->range().lower, zoomed.lower);
  EXPECT_DOUBLE_EQ(f.frame->BottomAxis()->range().upper, zoomed.upper);
  EXPECT_DOUBLE_EQ(f.frame->CustomAxis(0)->range().lower, zoomedValues.lower);
  EXPECT_DOUBLE_EQ(f.frame->CustomAxis(0)->range().upper, zoomedValues.upper);
  // The dialogs were accepted with fixed ends, yet the range from before the zoom must come back
  // exactly.
  f.frame->UndoZoom();
  EXPECT_DOUBLE_EQ(f.frame->BottomAxis()->range().lower, full.lower);
  EXPECT_DOUBLE_EQ(f.frame->BottomAxis()->range().upper, full.upper);
}

TEST(ChartDialogs, UncheckingAutomaticFixesTheAxisAtItsCurrentEnds) {
  Fixture f;
  QCPAxis* axis = f.frame->CustomAxis(0);
  const QCPRange before = axis->range();
  f.AxisClick(f.OnFirstValueAxis(), [&](TAxisSettingsDlg& d) {
    EXPECT_EQ(d.TitleEdit->text(), QString::fromUtf8("Temperature (°C)"));
    EXPECT_TRUE(d.AutomaticCheck->isChecked());
    EXPECT_FALSE(d.AutoMaxCheck->isEnabled());
    EXPECT_FALSE(d.ChangeMinButton->isEnabled());
    // click() acts like the user's mouse: it toggles the box and emits clicked(), which
    // setChecked() would not do.
    d.AutomaticCheck->click();
    EXPECT_FALSE(d.AutoMaxCheck->isChecked());
    EXPECT_FALSE(d.AutoMinCheck->isChecked());
    EXPECT_TRUE(d.ChangeMaxButton->isEnabled());
    EXPECT_TRUE(d.ChangeMinButton->isEnabled());
    return int(QDialog::Accepted);
  });
  ASSERT_EQ(f.axisDialogs, 1);
  EXPECT_FALSE(f.frame->ScaleOf(axis).automatic);
  // Fitting keeps the fixed ends (to the label's shortest text); undoing the zoom makes the axis
  // automatic again.
  f.frame->FitVerticalAxesToVisibleData();
  // The fixed ends have passed through text, so they are compared with a relative tolerance; an
  // end of 50 may differ by about 5e-8. The small absolute term covers an end at zero.
  EXPECT_NEAR(axis->range().lower, before.lower, 1e-9 * std::abs(before.lower) + 1e-12);
  EXPECT_NEAR(axis->range().upper, before.upper, 1e-9 * std::abs(before.upper) + 1e-12);
  f.frame->UndoZoom();
  EXPECT_TRUE(f.frame->ScaleOf(axis).automatic);
}

TEST(ChartDialogs, LimitsThatDoNotFitAreReportedAndStayInTheLabel) {
  Fixture f;
  // Gives the dialog known limits to judge the entries against: 60 exceeds the maximum of 50, -5
  // lies below the minimum of 0, and 20 fits between them.
  f.frame->CustomAxis(0)->setRange(0, 50);
  struct Case {
    const char* which;
    QString entered;
    QString message;
  };
  // An empty message means the entry is accepted silently. The third case shows that a quote
  // inside the entered text is doubled in the message.
  const Case cases[] = {
      {"min", "60", "Minimum value must be less than or equal to maximum value!"},
      {"min", "abc", "'abc' is not a valid floating point value!"},
      {"min", "it's", "'it''s' is not a valid floating point value!"},
      {"max", "-5", "Maximum value must be greater than or equal to minimum value!"},
      {"max", "20", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entered.toStdString());
    f.messages.clear();
    // Replaces the queue instead of appending, so an answer left over from one case cannot shift
    // the next.
    f.answers = {c.entered};
    f.AxisClick(f.OnFirstValueAxis(), [&](TAxisSettingsDlg& d) {
      d.AutomaticCheck->click();
      // Going through std::string compares the characters; == on two char pointers would compare
      // addresses.
      const bool min = std::string(c.which) == "min";
      (min ? d.ChangeMinButton : d.ChangeMaxButton)->click();
      // The label takes the entered text even when it was refused, as with "abc".
      EXPECT_EQ((min ? d.MinLabel : d.MaxLabel)->text(), c.entered);
      return int(QDialog::Rejected);
    });
    EXPECT_EQ(f.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
  }
  // Cancel changed nothing.
  EXPECT_TRUE(f.frame->ScaleOf(f.frame->CustomAxis(0)).automatic);
  // asked spans all five cases; its first entry shows the minimum of 0 set above as the offered
  // value.
  EXPECT_EQ(f.asked.front(), "Axis Minimum|Enter new minimum value:|0");
}

TEST(ChartDialogs, CheckingBothAutoBoxesMakesTheAxisAutomatic) {
  Fixture f;
  // Waits for the second dialog: the first presses no Change button and so asks nothing.
  f.answers << "3";
  f.AxisClick(f.OnFirstValueAxis(), [&](TAxisSettingsDlg& d) {
    d.AutomaticCheck->click();
    // Unchecking Automatic cleared both auto boxes. Checking one leaves the axis partly fixed;
    // checking the second makes Automatic come back on and disables both.
    d.AutoMaxCheck->click();
    EXPECT_FALSE(d.AutomaticCheck->isChecked());
    EXPECT_FALSE(d.ChangeMaxButton->isEnabled());
    d.AutoMinCheck->click();
    EXPECT_TRUE(d.AutomaticCheck->isChecked());
    EXPECT_FALSE(d.AutoMaxCheck->isEnabled());
    EXPECT_FALSE(d.AutoMinCheck->isEnabled());
    return int(QDialog::Accepted);
  });
  EXPECT_TRUE(f.frame->ScaleOf(f.frame->CustomAxis(0)).automatic);
  // A fixed minimum alone.
  f.AxisClick(f.OnFirstValueAxis(), [&](TAxisSettingsDlg& d) {
    d.AutomaticCheck->click();
    d.AutoMaxCheck->click();
    d.ChangeMinButton->click();
    return int(QDialog::Accepted);
  });
  f.frame->FitVerticalAxesToVisibleData();
  EXPECT_DOUBLE_EQ(f.frame->CustomAxis(0)->range().lower, 3);
  // The free maximum must rise above 49, the highest temperature (10 + 39), while the minimum
  // stays at the entered 3.
  EXPECT_GT(f.frame->CustomAxis(0)->range().upper, 49);
}

TEST(ChartDialogs, SeriesListSwitchesAtOnceAndAdjustsTheTableOnOk) {
  Fixture f;
  f.frame->SetSeriesActive(1, false);
  f.frame->SetSeriesActive(2, false);
  QTableView* table = f.frame->Table();
  // Data columns follow the order of the series, so series 1 (Depth) is one past the first data
  // column.
  const int depthColumn = 1 + DataTableModel::kFirstDataColumn;
  // Cancelled after a switch: the series stays off, the table as it was.
  f.frame->CommandDialogs().showSeriesList = [](TActiveSeriesListForm& d) {
    EXPECT_EQ(d.windowTitle(), "Series List");
    EXPECT_EQ(d.ChartListBox1->count(), 3);
    d.ChartListBox1->item(0)->setCheckState(Qt::Unchecked);
    d.LockColumnsChk->setChecked(true);
    return int(QDialog::Rejected);
  };
  f.Trigger("SeriesBtn");
  EXPECT_FALSE(f.frame->IsSeriesActive(0));
  EXPECT_GT(table->columnWidth(depthColumn), 0);
  // "Invert" with one of three shown, then OK showing only the active columns.
  f.frame->SetSeriesActive(0, true);
  f.frame->CommandDialogs().showSeriesList = [](TActiveSeriesListForm& d) {
    // Series 0 is on and 1 and 2 are off at this point, so inverting leaves 0 off and the other
    // two on.
    d.Invert();
    d.LockColumnsChk->setChecked(true);
    return int(QDialog::Accepted);
  };
  f.Trigger("SeriesBtn");
  EXPECT_FALSE(f.frame->IsSeriesActive(0));
  EXPECT_TRUE(f.frame->IsSeriesActive(1));
  EXPECT_TRUE(f.frame->IsSeriesActive(2));
  // columnWidth() is 0 for a hidden column, so this holds whether the column is hidden or shrunk
  // to nothing.
  EXPECT_EQ(table->columnWidth(DataTableModel::kFirstDataColumn), 0);
  EXPECT_GT(table->columnWidth(depthColumn), 0);
  EXPECT_EQ(f.frame->CursorSeries(), 2) << "the last active series leads the cursor";
}

TEST(ChartDialogs, TheEditorChangesSeriesAndPagingRestsTheRowNavigator) {
  Fixture f;
  f.frame->CommandDialogs().showChartEditor = [](TChartEditor& d) {
    EXPECT_EQ(d.windowTitle(), "Edit chart");
    d.SeriesRows[1].title->setText("Water depth");
    d.SeriesRows[2].visible->setChecked(false);
    d.AxisRows[1].inverted->setChecked(true);
    // Forty rows at ten points a page make the four pages expected below.
    d.PointsPerPage->setValue(10);
    return int(QDialog::Accepted);
  };
  f.Trigger("EditBtn");
  EXPECT_EQ(f.frame->Series(1)->name(), "Water depth");
  EXPECT_FALSE(f.frame->IsSeriesActive(2));
  EXPECT_TRUE(f.frame->CustomAxis(1)->rangeReversed());
  EXPECT_FALSE(f.frame->RowNavigatorEnabled());
  EXPECT_EQ(f.frame->PageCount(), 4);
  EXPECT_DOUBLE_EQ(f.frame->BottomAxis()->range().lower, kStart);
  auto* next = f.frame->findChild<QToolButton*>(QStringLiteral("NextPage"));
  ASSERT_NE(next, nullptr);
  next->click();
  EXPECT_EQ(f.frame->Page(), 2);
  // Pages count from 1, so one step forward gives page 2, which starts at row 10, or 08:10.
  EXPECT_DOUBLE_EQ(f.frame->BottomAxis()->range().lower, kStart + 10 / 1440.0);
  f.frame->Redraw();
  // Takes the first line item among the chart's children for the cursor; a second QCPItemLine
  // could make this find the wrong one.
  EXPECT_FALSE(f.frame->DataChart()->findChild<QCPItemLine*>()->visible()) << "no cursor while paged";
  // Back to one page: the navigator and the cursor work again.
  f.frame->CommandDialogs().showChartEditor = [](TChartEditor& d) {
    // Zero points a page switches paging off.
    d.PointsPerPage->setValue(0);
    return int(QDialog::Accepted);
  };
  f.Trigger("EditBtn");
  EXPECT_TRUE(f.frame->RowNavigatorEnabled());
  f.frame->Redraw();
  EXPECT_TRUE(f.frame->DataChart()->findChild<QCPItemLine*>()->visible());
}

// The table's data cells are tinted in their series' colour as the chart shows it: after the
// editor gives Temp orange (255, 128, 0) its column turns to trunc(255 - (255 - c) * 0.1) of each
// component: (255, 242, 229).
TEST(ChartDialogs, TheTableTintFollowsASeriesColourChangedInTheEditor) {
  Fixture f;
  // The same index is read before and after the edit; each data() call asks the model again, so a
  // tint kept from the old colour would show up.
  const QModelIndex cell = f.frame->TableModel()->index(0, DataTableModel::kFirstDataColumn);
  EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 229, 229));  // red (clRed) at first
  f.frame->CommandDialogs().showChartEditor = [](TChartEditor& d) {
    // This property holds red in the high byte, the reverse of the series colours in the fixture:
    // 0xFF8000 is (255, 128, 0).
    d.SeriesRows[0].colour->setProperty("rgb", 0xFF8000u);
    return int(QDialog::Accepted);
  };
  f.Trigger("EditBtn");
  EXPECT_EQ(f.frame->Series(0)->pen().color(), QColor(255, 128, 0));
  // For green, 255 - (255 - 128) * 0.1 = 242.3, cut to 242; for blue, 255 - 25.5 = 229.5, cut to
  // 229.
  EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>(), QColor(255, 242, 229));
}

TEST(ChartDialogs, EditingTheLookKeepsTheVisibleWindow) {
  Fixture f;
  // Sets the window 08:05 to 08:15 directly on the axis, without a zoom. If accepting the editor
  // fitted the axis again, the whole forty minutes would return.
  f.frame->BottomAxis()->setRange(kStart + 5 / 1440.0, kStart + 15 / 1440.0);
  f.frame->CommandDialogs().showChartEditor = [](TChartEditor& d) {
    d.SeriesRows[0].width->setValue(3);
    d.TitleText->setPlainText("Pier 4\nTemperature");
    return int(QDialog::Accepted);
  };
  f.Trigger("EditBtn");
  EXPECT_DOUBLE_EQ(f.frame->BottomAxis()->range().lower, kStart + 5 / 1440.0);
  EXPECT_DOUBLE_EQ(f.frame->BottomAxis()->range().upper, kStart + 15 / 1440.0);
  EXPECT_EQ(f.frame->Series(0)->pen().widthF(), 3);
  EXPECT_EQ(f.frame->ChartTitle(), "Pier 4\nTemperature");
  // Points per page was left alone, so a change of look must not switch paging on.
  EXPECT_TRUE(f.frame->RowNavigatorEnabled());
}

}  // namespace
}  // namespace velmora
