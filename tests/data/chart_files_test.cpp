// Data files of each header style opened in the chart window offscreen: series, axes, titles,
// the time axis over spans from seconds to years, and a table of ten million rows.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "core/date_time.h"
#include "core/message_box.h"
#include "data/data_errors.h"
#include "data/data_set.h"
#include "data/data_set_chart.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/data_table_model.h"
#include "data/ui/data_views.h"
#include "data/ui/histogram_window.h"
#include "data/ui/series_plottable.h"
#include "data/ui/tabular_forms.h"
#include "data/ui/windowed_table.h"
#include "model_identities.h"
#include "qt_app.h"

namespace velmora {
namespace {

// VELMORA_TEST_DATA is a macro holding the root folder of the test data; the chart files lie in
// its chart folder.
std::string Golden(const std::string& name) { return std::string(VELMORA_TEST_DATA) + "/chart/" + name; }

// Gives each test a DataEnvironment with fixed settings for reading files, and Open to show one
// file in a bare chart frame. Tests that need the graph window, its key or its messages call
// ViewDataLegacy with the same environment instead.
class ChartFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    env.models = test::ModelIdentities();
    env.currentModel = 4;
    // A fixed year keeps the reading of two-digit years from depending on the day the tests run.
    env.currentYearForTwoDigitYears = 2025;
    env.datChoices = {1, 0, 0, 0, 0, 0};  // ".", day first, "." dates, tab, date and time together
  }

  std::unique_ptr<TDataChartFrame> Open(const std::string& name) {
    auto data = std::make_unique<TDataChartData>(TData::CreateFromFile(Golden(name), env));
    // The invariant format settings keep expected number and date texts independent of the
    // machine's locale.
    auto frame = std::make_unique<TDataChartFrame>(std::move(data), false, FormatSettings::Invariant());
    frame->resize(1200, 700);
    frame->show();
    frame->FormShow();
    // Pending show and resize events are handled before the redraw, so that ranges, ticks and
    // labels are settled when a test reads them.
    QApplication::processEvents();
    frame->Redraw();
    return frame;
  }

  DataEnvironment env;
};

QColor Red() { return QColor(255, 0, 0); }
QColor Blue() { return QColor(0, 0, 255); }

TEST_F(ChartFiles, EachHeaderStyleGivesTheSeriesAndAxesOfItsFile) {
  struct Case {
    const char* file;
    const char* temperatureSeries;
    const char* secondAxis;
    bool secondInverted;
    const char* title;
  } cases[] = {
      // Meta lines and numbered lines name the depth axis, inverted; a file without header gets
      // the model's layout.
      {"12C0042.DAT", "Temp(°C)", "Depth(m)", true, "C0042 Pier 4\nTemperature and depth"},
      {"13C0042.DAT", "Temperature(°C)", "Depth(m)", true, "13C0042\nPier 4"},
      {"14C0042.DAT", "Temperature(°C)", "Pressure(bar)", false, "14C0042\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Every file starts from a new environment, set up again by hand because the framework calls
    // SetUp once per test; whatever reading one file leaves in env cannot reach the next.
    env = DataEnvironment{};
    SetUp();
    auto f = Open(c.file);
    ASSERT_EQ(f->SeriesCount(), 2);
    ASSERT_EQ(f->CustomAxisCount(), 2);
    EXPECT_EQ(f->Series(0)->name(), QString::fromUtf8(c.temperatureSeries));
    EXPECT_EQ(f->Series(1)->name(), c.secondAxis);
    EXPECT_EQ(f->Series(0)->pen().color(), Red());
    EXPECT_EQ(f->Series(1)->pen().color(), Blue());
    EXPECT_EQ(f->Series(0)->valueAxis(), f->CustomAxis(0));
    EXPECT_EQ(f->Series(1)->valueAxis(), f->CustomAxis(1));
    EXPECT_EQ(f->CustomAxis(0)->label(), QString::fromUtf8("Temperature(°C)"));
    EXPECT_EQ(f->CustomAxis(1)->label(), c.secondAxis);
    EXPECT_EQ(f->CustomAxis(0)->basePen().color(), Red());
    EXPECT_EQ(f->CustomAxis(1)->labelColor(), Blue());
    EXPECT_FALSE(f->CustomAxis(0)->rangeReversed());
    // The two depth axes run downwards, while the pressure axis keeps its normal direction.
    EXPECT_EQ(f->CustomAxis(1)->rangeReversed(), c.secondInverted);
    EXPECT_EQ(f->ChartTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(f->BottomAxis()->label(), "Measurement time: 2024-03-05");
    EXPECT_EQ(f->TableModel()->rowCount(), 20);
    // A missing value has to appear as an empty cell, not as zero, and must not disturb its
    // neighbour: the second series keeps 3.75 in the same row.
    EXPECT_EQ(f->TableModel()->CellText(5, 3), "");  // the null temperature
    EXPECT_EQ(f->TableModel()->CellText(5, 4), "3.75");
    // Rows count from 0 and record numbers from 1, so row 19 is record 20, nineteen minutes after
    // 10:00.
    EXPECT_EQ(f->TableModel()->CellText(19, 1), "20");
    EXPECT_EQ(f->TableModel()->CellText(19, 2), "2024-03-05 10:19:00");
  }
}

TEST_F(ChartFiles, TimeAxisTitleAndLabelsFollowTheSpanFromSecondsToYears) {
  auto f = Open("12C0042.DAT");
  const TDateTime t = EncodeDateTime({2024, 3, 5}, {10, 0, 0});
  // One second as a fraction of a day, the unit of TDateTime.
  constexpr double s = 1.0 / 86400;
  // The title names one date while the window stays within a day and two once it does not: 2.5
  // days from 10:00 on 5 March end at 22:00 on 7 March. A null label means that it is enough for
  // the axis to have labels.
  struct Case {
    double span;
    const char* title;
    const char* format;
    const char* firstLabel;
  } cases[] = {
      {30 * s, "Measurement time: 2024-03-05", " hh:nn:ss ", " 10:00:00 "},
      {40 * s, "Measurement time: 2024-03-05", " hh:nn:ss ", " 10:00:00 "},
      {2.0 / 24, "Measurement time: 2024-03-05", " hh:nn ", " 10:00 "},
      {2.5, "Measurement time: 2024-03-05 - 2024-03-07", " dd.mm hh:nn ", " 05.03 12:00 "},
      {100, "Measurement time: 2024-03-05 - 2024-06-13", " dd.mm ", nullptr},
      {800, "Measurement time: 2024-03-05 - 2026-05-14", " dd.mm ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    f->BottomAxis()->setRange(t, t + c.span);
    // setRange() moves just the axis; the title, the step and the label format are read after a
    // redraw.
    f->Redraw();
    EXPECT_EQ(f->BottomAxis()->label(), c.title);
    EXPECT_EQ(f->BottomStep().format, c.format);
    const QVector<QString> labels = f->BottomAxis()->tickVectorLabels();
    ASSERT_FALSE(labels.isEmpty());
    if (c.firstLabel) {
      // Despite the field's name, the label may stand anywhere on the axis, since contains() does
      // not look at its position.
      EXPECT_TRUE(labels.contains(QString::fromLatin1(c.firstLabel))) << labels.first().toStdString();
    }
  }
  // Still the state of the last case: a window of 800 days gives a step of one year.
  EXPECT_EQ(f->BottomStep().stepDays, 365);

  f->VerticalGridItem(5);  // "Month": labels on the first of each month
  EXPECT_EQ(f->BottomStep().format, "mmm");
  // A hundred days from 5 March take in the first of April, so an "Apr" label must appear.
  f->BottomAxis()->setRange(t, t + 100);
  f->Redraw();
  EXPECT_TRUE(f->BottomAxis()->tickVectorLabels().contains("Apr"));
  EXPECT_EQ(f->BottomStep().format, "mmm");  // a fixed step stays while the span changes
  f->VerticalGridItem(6);                    // "Auto"
  // Going back to automatic takes effect without another Redraw call here: the format again suits
  // the hundred days on screen.
  EXPECT_EQ(f->BottomStep().format, " dd.mm ");
}

TEST_F(ChartFiles, CursorSnapsToTheChosenSeriesAndStatisticsCoverTheWindow) {
  auto f = Open("12C0042.DAT");
  const TDateTime t = EncodeDateTime({2024, 3, 5}, {10, 0, 0});
  constexpr double minute = 1.0 / 1440;
  f->SetCursorSeries(1);
  // 7.4 minutes lies 0.4 from row 7 and 0.6 from row 8, so the cursor snaps to row 7. The chart's
  // cursor, the frame's current row and the table's selection must then agree.
  f->MoveCursorToX(t + 7.4 * minute);
  EXPECT_EQ(f->CursorIndex(), 7);
  EXPECT_EQ(f->CurrentTableRow(), 7);
  EXPECT_EQ(f->Table()->currentIndex().row(), 7);
  // Now the other way round: choosing a table row has to move the chart's cursor.
  f->SelectTableRow(15);
  EXPECT_EQ(f->CursorIndex(), 15);

  f->HorizontalGridItem(1);  // temperature
  // Both ends of the window count: the minimum, 12.915, belongs to the row at 10:08, exactly on
  // the upper end.
  f->BottomAxis()->setRange(t + 3 * minute, t + 8 * minute);
  f->Redraw();
  EXPECT_EQ(f->StatisticsCaption(), "Time-Window Statistics for Temp(°C)");
  // Rows 3 to 8 less the null row 5: 13.683, 13.944, 13.819, 13.446, 12.915.
  EXPECT_EQ(f->MaxText(), "Max: 13.944 at  10:04 ");
  EXPECT_EQ(f->MinText(), "Min: 12.915 at  10:08 ");
  // The five values add up to 67.807, and a fifth of that is 13.561. Taking the null row as zero
  // would give 11.301 and a minimum of 0.
  EXPECT_EQ(f->AverageText(), "Average: 13.561");
}

// Lines whose date and time cannot be read keep their rows at the current time, and the
// user opening the file is told how many there were and which came first.
TEST_F(ChartFiles, ViewDataTellsOfLinesWhoseDateAndTimeCannotBeRead) {
  // The headless service keeps messages in Presented() instead of opening a window. The test holds
  // its own pointer to read them and resets the service at the end, so that later tests do not
  // write into this one.
  auto service = std::make_shared<HeadlessMessageBox>();
  SetMessageBoxService(service);
  QTemporaryDir dir;
  const std::string file = dir.filePath(QStringLiteral("GARBLED.DAT")).toStdString();
  // The unnamed stream is closed at the end of the statement, so the file is complete before it is
  // opened for reading. Binary mode keeps the \r\n line ends as written on every platform.
  std::ofstream(file, std::ios::binary)
      << "#B\tx\r\n##\tSeries\t0\tA\tclRed\t0\tA\t1\r\n#2\tDate & Time:\t1\r\n#6\tDecimal point:\t.\r\n"
         "#7\tDate def.:\tdd.mm.yyyy\t.\r\n#8\tTime def.:\t:\r\nabc\r\n1\t05.03.2024 10:00:00\t1.5\r\nxyz\r\n";
  TTabularGraphForm* form = ViewDataLegacy(file, 1, env);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Frame(0)->Data().RowCount(), 3) << "every line keeps its row";
  // One message covers the whole file, however many lines failed.
  ASSERT_EQ(service->Presented().size(), 1u);
  EXPECT_EQ(service->Presented()[0].text,
            file + "\r2 data line(s) with a date and time that could not be read were given the current time.\r"
                   "First: line 7: abc");
  delete form;
  // Deleting a form takes it out of the global list; one left behind would show up in the counts
  // of other tests.
  EXPECT_EQ(gGraphFormList().Count(), 0);
  SetMessageBoxService(nullptr);
}

// A pasteurisation recorder's data file of the numbered style takes the pasteurisation block of
// its conversion report, and its chart shows it in the box at the top right; a converted file
// shows its own settings line; without a report no box.
TEST_F(ChartFiles, APasteurisationFileShowsItsResultsInTheChartsBox) {
  SetMessageBoxService(std::make_shared<HeadlessMessageBox>());
  QTemporaryDir dir;
  const std::string conversion = std::string(VELMORA_TEST_DATA) + "/conversion/model2_pu/";
  const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)).toStdString(); };
  // A minimal file of the numbered style with a single data row. It holds no results itself, so
  // whatever the box shows for it has to come from the report beside it.
  const std::string numbered =
      "#0\tDate-time:\t04.03.2024 10:20:30\r\n#1\tRecorder:\t5-M131\r\n#2\tFile type:\t1\r\n"
      "#4\tChannels:\t1\r\n#5\tField separation:\t0\r\n#6\tDecimal point:\t1\r\n#7\tDate def.:\t0\t0\r\n"
      "#8\tTime def.:\t0\r\n1\t02.01.2024 12:00:00\t30.000\r\n";
  std::ofstream(path("M131.DAT"), std::ios::binary) << numbered;
  // The report lies next to the data file under the same base name. M132 gets the same data but no
  // report, which is the case of the empty box.
  std::filesystem::copy_file(conversion + "pasteurisation.CIT", path("M131.CIT"));
  std::ofstream(path("M132.DAT"), std::ios::binary) << numbered;
  std::filesystem::copy_file(conversion + "M130.DAT", path("M130.DAT"));
  const auto box = [&](const char* name, bool pasteurisationRecorder) {
    TTabularGraphForm* form = ViewDataLegacy(path(name), 1, env, pasteurisationRecorder);
    // Reads the last page of the form. The text "no chart" keeps a file that did not open apart
    // from one whose box is rightly empty.
    return form ? form->Frame(form->PageCount() - 1)->PuAnnotationText() : QStringLiteral("no chart");
  };
  EXPECT_EQ(box("M131.DAT", true), QStringLiteral("Reference temperature  (°C): 60\nPasteurisation results (PU): 18.10\n"
                                                  "Pasteurisation time   (min): 4.0\nMaximum Co2 (g/l): 2.45"));
  EXPECT_EQ(box("M132.DAT", true), QString());
  // The last line is the bare "2.45" and the time has wider spacing: the converted file's own text
  // is shown, not the wording built from a report.
  EXPECT_EQ(box("M130.DAT", false), QStringLiteral("Reference temperature  (°C): 60\nPasteurisation results (PU): 18.10\n"
                                                   "Pasteurisation time   (min):   4.0\n2.45"));
  // Each file opened a form under its own base name; all three are deleted so that the list ends
  // empty.
  for (const char* key : {"M130", "M131", "M132"}) delete gGraphFormList().Find(key);
  EXPECT_EQ(gGraphFormList().Count(), 0);
  SetMessageBoxService(nullptr);
}

// A heart-rate recorder's data file: the histogram counts its quality index (series 3) in its
// four categories, its heart rate in equal bins.
TEST_F(ChartFiles, AHeartRateFilesHistogramCountsTheQualityIndexInItsCategories) {
  TTabularGraphForm* form =
      ViewDataLegacy(std::string(VELMORA_TEST_DATA) + "/conversion/model19_fw4/UHL190.DAT", 1, env);
  ASSERT_NE(form, nullptr);
  // Proves that the dialog callback ran; otherwise the expectations inside it could be skipped
  // unnoticed.
  bool shown = false;
  form->Frame(0)->CommandDialogs().showHistogram = [&](THistogramDialog1& d) {
    shown = true;
    d.SelectSeries(3);
    // The index is counted by category, so four named bars are expected, while series 2 below is
    // spread over five bins.
    EXPECT_EQ(d.BarLabels(), (QStringList{"0-Great", "1-Good", "2-Fair", "3-Poor"}));
    EXPECT_EQ(d.Bars().size(), 4u);
    d.SelectSeries(2);
    EXPECT_EQ(d.BarLabels().size(), 5);
  };
  form->Frame(0)->findChild<QAction*>(QStringLiteral("HistogramButton"))->trigger();
  EXPECT_TRUE(shown);
  delete form;
}

TEST_F(ChartFiles, ViewDataOpensTheFileInTheGraphWindowOfItsKey) {
  auto service = std::make_shared<HeadlessMessageBox>();
  SetMessageBoxService(service);
  // The path names the .MID file, but the window's title shows that its .DAT file is what gets
  // charted.
  TTabularGraphForm* form = ViewDataLegacy(Golden("12C0042.MID"), 1, env);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Key(), "C0042");
  EXPECT_EQ(form->windowTitle().toStdString(), "Chart \"12C0042.DAT (" + std::string(VELMORA_TEST_DATA) + "/chart)\"");
  ASSERT_NE(form->Frame(0), nullptr);
  EXPECT_EQ(form->Frame(0)->SeriesCount(), 2);
  // 12C0042 and 13C0042 differ in their first two characters, which are not part of the key
  // "C0042". The second file therefore joins the same form as a second page instead of opening
  // another window.
  EXPECT_EQ(ViewDataLegacy(Golden("13C0042.MID"), 99, env), form);  // kind 99 is the data file
  EXPECT_EQ(form->PageCount(), 2);
  delete form;

  // A missing data file is reported by an exception, while a missing table text below gives a
  // message or, when silent, nothing.
  EXPECT_THROW(ViewDataLegacy(Golden("missing.MID"), 1, env), DataFileError);
  LoadTableText(Golden("missing.CIT"), true);  // silent: nothing, not even a message
  EXPECT_TRUE(service->Presented().empty());
  LoadTableText(Golden("missing.CIT"), false);
  ASSERT_EQ(service->Presented().size(), 1u);
  EXPECT_EQ(service->Presented()[0].text, Golden("missing.CIT") + " does not exist.");
  // Also proves that the failed opening above left no form in the list.
  EXPECT_EQ(gGraphFormList().Count(), 0);
  SetMessageBoxService(nullptr);
}

TEST_F(ChartFiles, TableMovesThroughTenMillionRowsWithAWindowOfThem) {
  constexpr int kRows = 10'000'000;
  auto data = std::make_unique<TData>(env);
  data->SetSeriesCount(1);
  data->Series(0, "Temp", 0xFF, 0, "Temp", 2);
  data->Axis(0, "Temperature", 0xFF, false);
  data->SetArrays(kRows);
  const TDateTime t = EncodeDateTime({2024, 1, 1}, {0, 0, 0});
  Cell value[1];
  for (int r = 0; r < kRows; ++r) {
    // The values repeat every thousand rows from 0 to 9.99, so the last row, with remainder 999,
    // shows 9.99.
    value[0] = (r % 1000) * 0.01;
    // Record numbers start at 1 and rows are one second apart. The last row lies 9,999,999 seconds
    // after 1 January, which is 115 days and 17:46:39, hence 25 April.
    data->Add2Graph(r + 1, t + r / 86400.0, value);
  }
  TDataChartFrame f(std::make_unique<TDataChartData>(std::move(data)), false, FormatSettings::Invariant());
  f.resize(1200, 700);
  f.show();
  f.FormShow();
  QApplication::processEvents();
  DataTableModel& model = *f.TableModel();
  TWindowedTable& panel = *f.TablePanel();
  QTableView* table = f.Table();
  EXPECT_EQ(model.TotalRows(), kRows);
  // The view's row header holds the window, not the file.
  EXPECT_LE(table->verticalHeader()->count(), DataTableModel::kWindowRows);
  ASSERT_TRUE(panel.RowBar()->isVisible());
  // The bar's value is the top row, so its maximum stops one page short of the end: maximum plus
  // page gives the row count.
  EXPECT_EQ(panel.RowBar()->maximum() + panel.RowBar()->pageStep(), kRows);

  f.SelectTableRow(kRows - 1);  // "Last record"
  QApplication::processEvents();
  EXPECT_EQ(f.CursorIndex(), kRows - 1);
  EXPECT_EQ(panel.CurrentRow(), kRows - 1);
  // The model's indexes count within the window, so a row of the file goes through WindowRow()
  // before index() can use it.
  const QRect last = table->visualRect(model.index(model.WindowRow(kRows - 1), 1));
  EXPECT_TRUE(table->viewport()->rect().intersects(last));  // scrolled to the end
  EXPECT_EQ(model.CellText(kRows - 1, 1), "10000000");
  EXPECT_EQ(model.CellText(kRows - 1, 2), "2024-04-25 17:46:39");
  EXPECT_EQ(model.CellText(kRows - 1, 3), "9.99");

  // Dragging the bar to the middle shows row 5,000,000 at the top; the current row stays.
  panel.RowBar()->setValue(5'000'000);
  // Rows count from 0, so row 5,000,000 at the top carries record number 5000001.
  EXPECT_EQ(panel.TopRow(), 5'000'000);
  EXPECT_EQ(table->model()->index(table->rowAt(0), 1).data().toString(), "5000001");
  EXPECT_EQ(panel.CurrentRow(), -1) << "the current row lies outside the window";
  // The model remembers the current row by its place in the file, even while the panel, which sees
  // just the window, reports -1.
  EXPECT_EQ(model.CurrentRow(), kRows - 1);

  // A click on a row of the window moves the chart's cursor to that row of the file.
  const int clicked = table->rowAt(0) + 3;
  table->selectionModel()->setCurrentIndex(model.index(clicked, 1), QItemSelectionModel::ClearAndSelect);
  EXPECT_EQ(f.CursorIndex(), 5'000'003);

  // Scrolling the view to its window's end moves the window on; the bar follows.
  const int firstBefore = model.WindowFirst();
  table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
  EXPECT_GT(model.WindowFirst(), firstBefore);
  // The window's first row has changed, so the bar must follow the top row in the file, not the
  // position of the view's own scroll bar.
  EXPECT_EQ(panel.RowBar()->value(), panel.TopRow());
  EXPECT_EQ(panel.CurrentRow(), 5'000'003) << "the current row survives the move";

  // Ctrl+Home reaches the file's first row, not the window's.
  QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
  QApplication::sendEvent(table, &home);
  EXPECT_EQ(panel.CurrentRow(), 0);
  EXPECT_EQ(f.CursorIndex(), 0);
  // The window itself has to move back to the start of the file; selecting its first row alone
  // would leave the cursor far down.
  EXPECT_EQ(model.WindowFirst(), 0);
}

TEST_F(ChartFiles, TableOfFewRowsHasNoWindow) {
  auto data = std::make_unique<TData>(env);
  data->SetSeriesCount(1);
  data->Series(0, "Temp", 0xFF, 0, "Temp", 2);
  data->Axis(0, "Temperature", 0xFF, false);
  // Takes exactly the threshold, the edge case: this many rows must still be held in full, so a
  // comparison off by one would fail here.
  constexpr int kRows = DataTableModel::kWindowThreshold;
  data->SetArrays(kRows);
  Cell value[1] = {Cell(1.0)};
  for (int r = 0; r < kRows; ++r) data->Add2Graph(r + 1, 45000 + r / 86400.0, value);
  TDataChartFrame f(std::make_unique<TDataChartData>(std::move(data)), false, FormatSettings::Invariant());
  f.resize(1200, 700);
  f.show();
  f.FormShow();
  QApplication::processEvents();
  EXPECT_EQ(f.TableModel()->rowCount(), kRows);
  EXPECT_FALSE(f.TablePanel()->RowBar()->isVisible());
  f.SelectTableRow(kRows - 1);
  // Without a window the view's rows are the file's rows, so the current index is compared
  // directly, with no conversion.
  EXPECT_EQ(f.Table()->currentIndex().row(), kRows - 1);
}

}  // namespace
}  // namespace velmora
