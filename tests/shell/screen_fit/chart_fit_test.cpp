// A measurement's chart as a user with a 1366x768 screen sees it: its time-axis labels and
// the histogram's bin labels stay apart at the window's first size and at the screen's
// width, every tool bar command can be reached, and tiling the chart beside its report keeps
// the main window on the screen.
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/histogram_window.h"
#include "data/ui/tabular_forms.h"
#include "shell/main_window_fixture.h"
#include "shell/posted_events.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

// Waits for `done` with a bound only a broken build reaches, handling the window's events.
template <typename Condition>
bool WaitFor(Condition done) {
  return test::ProcessUntil(done);
}

// Each two tick labels of `axis` that run into each other, as drawn: their rectangles along
// the axis from the labels' own font metrics, upright or turned as the axis draws them.
std::vector<std::string> OverlappingLabels(const QCPAxis& axis) {
  const QFontMetrics fm(axis.tickLabelFont());
  const bool turned = std::abs(std::abs(axis.tickLabelRotation()) - 90) < 1e-9;
  struct Span {
    double from, to;
    QString text;
  };
  std::vector<Span> spans;
  const QVector<double> ticks = axis.tickVector();
  const QVector<QString> labels = axis.tickVectorLabels();
  for (int i = 0; i < ticks.size(); ++i) {
    const QRect box = fm.boundingRect(QRect(), Qt::TextDontClip | Qt::AlignHCenter, labels[i]);
    const double width = turned ? box.height() : box.width();
    const double at = axis.coordToPixel(ticks[i]);
    spans.push_back({at - width / 2, at + width / 2, labels[i]});
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
  std::vector<std::string> faults;
  for (size_t i = 1; i < spans.size(); ++i)
    if (spans[i].from < spans[i - 1].to)
      faults.push_back("\"" + spans[i - 1].text.toStdString() + "\" runs into \"" + spans[i].text.toStdString() + "\"");
  return faults;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

class ChartFitTest : public ::testing::Test, protected test::MainWindowHome {
 protected:
  void SetUp() override {
    test::App();
    test::StartProgram();
    SetMessageBoxService(boxes);
    CreateWindow(Asked::Text);
    window->mainForm()->SelectRecorderType(QBXUlvoNr, false);
    TCurrentLogger& logger = CurrentLogger();
    logger.RecorderName = "C0042";
    logger.RecorderNotSelected = false;
    data = dir / "C0042 data";
    fs::create_directories(data);
    window->mainForm()->RecorderFileName = (data / "C0042.RID").string();
    window->show();
  }
  void TearDown() override {
    window->mdiArea()->closeAllSubWindows();
    ASSERT_TRUE(test::DeliverPostedEvents());
    window.reset();
    SetMessageBoxService(nullptr);
  }

  // Measurement `sequence` of recorder C0042: its information file, its report and a data file
  // of 20 rows `stepDays` apart, two series.
  std::string Measurement(int sequence, double stepDays) {
    const std::string base = (data / (std::to_string(sequence) + "C0042")).string();
    std::ifstream sample(std::string(VELMORA_TEST_DATA) + "/chart/12C0042.DAT", std::ios::binary);
    std::ofstream dat(base + ".DAT", std::ios::binary);
    const TDateTime start = EncodeDateTime({2024, 3, 5}, {10, 0, 0});
    auto stamp = [](TDateTime t) {
      const DateParts d = DecodeDate(t);
      const double seconds = std::round((t - std::floor(t)) * 86400);
      const int s = static_cast<int>(seconds);
      char text[32];
      std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", d.day, d.month, d.year, s / 3600,
                    s / 60 % 60, s % 60);
      return std::string(text);
    };
    for (std::string line; std::getline(sample, line) && line.rfind("#D", 0) != 0;) dat << line << "\n";
    dat << "#D\tData:\t20\t" << stamp(start) << "\t" << stamp(start + 19 * stepDays) << "\r\n";
    for (int r = 0; r < 20; ++r)
      dat << r + 1 << "\t" << stamp(start + r * stepDays) << "\t" << 10 + 0.21 * r << "\t" << 0.75 * r << "\r\n";
    std::ofstream(base + ".MID", std::ios::binary) << std::string(319, '\0');
    std::ofstream(base + ".MIT") << "Measurement information of sequence " << sequence << "\n";
    return base + ".MID";
  }

  // File > Browse for the measurement: its report and its chart open.
  TDataChartFrame* OpenMeasurement(const std::string& mid) {
    window->chooseOpenFile = [mid](const QString&, const QString&, const QString&, const QString&) { return mid; };
    window->action(MenuId::FileBrowseMid)->trigger();
    auto* graphs = static_cast<TTabularGraphForm*>(gGraphFormList().Find("C0042"));
    if (!graphs) return nullptr;
    TDataChartFrame* frame = graphs->Frame(graphs->PageCount() - 1);
    WaitFor([frame] { return frame->isVisible() && frame->DataChart()->axisRect()->width() > 50; });
    return frame;
  }

  // Every window closed and gone.
  void CloseAll() {
    window->mdiArea()->closeAllSubWindows();
    ASSERT_TRUE(WaitFor([] { return gGraphFormList().Count() == 0 && gTextFormList().Count() == 0; }));
  }

  // The main window over the whole screen and the chart's window over the whole main window.
  void MaximizeChart(TDataChartFrame& frame) {
    window->showMaximized();
    for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
      if (sub->isAncestorOf(&frame)) sub->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return frame.width() > kScreenWidth - 200; })) << frame.width();
  }

  fs::path data;
  std::shared_ptr<HeadlessMessageBox> boxes = std::make_shared<HeadlessMessageBox>();
};

TEST_F(ChartFitTest, TimeAxisLabelsStayApartAtTheFirstSizeAndAtTheScreensWidth) {
  constexpr double kSecond = 1.0 / 86400, kMinute = 60 * kSecond, kHour = 60 * kMinute;
  const double steps[] = {kSecond, 3 * kSecond, kMinute, 10 * kMinute, kHour, 4 * kHour, 1, 7, 60};
  int sequence = 12;
  for (double step : steps) {
    SCOPED_TRACE("rows " + std::to_string(step * 86400) + " s apart");
    TDataChartFrame* frame = OpenMeasurement(Measurement(sequence++, step));
    ASSERT_NE(frame, nullptr);
    frame->Redraw();
    const QCPAxis& axis = *frame->BottomAxis();
    EXPECT_GE(axis.tickVector().size(), 1) << "at " << frame->width() << " px";
    EXPECT_TRUE(OverlappingLabels(axis).empty()) << "at " << frame->width() << " px\n" << Lines(OverlappingLabels(axis));
    MaximizeChart(*frame);
    frame->Redraw();
    EXPECT_GE(axis.tickVector().size(), 3) << "at " << frame->width() << " px";
    EXPECT_TRUE(OverlappingLabels(axis).empty()) << "at " << frame->width() << " px\n" << Lines(OverlappingLabels(axis));
    CloseAll();
    window->showNormal();
  }
}

TEST_F(ChartFitTest, HistogramBinLabelsStayApartUpToManyBins) {
  TDataChartFrame* frame = OpenMeasurement(Measurement(12, 1.0 / 1440));
  ASSERT_NE(frame, nullptr);
  std::vector<std::string> faults;
  int shown = 0;
  frame->CommandDialogs().showHistogram = [&](THistogramDialog1& dialog) {
    dialog.show();
    auto* chart = dialog.findChild<QCustomPlot*>(QStringLiteral("Chart1"));
    const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();  // bins, minimum, maximum
    for (QRadioButton* r : dialog.findChildren<QRadioButton*>())
      if (r->text() == "User") r->click();
    for (const char* bins : {"5", "10", "20", "40"}) {
      edits.at(0)->setText(QString::fromLatin1(bins));  // as typed: the bars follow each change
      chart->replot();
      ++shown;
      for (const std::string& f : OverlappingLabels(*chart->xAxis)) faults.push_back(std::string(bins) + " bins: " + f);
      if (chart->xAxis->tickVector().size() < 2) faults.push_back(std::string(bins) + " bins: fewer than two labels");
    }
  };
  frame->findChild<QAction*>(QStringLiteral("HistogramButton"))->trigger();
  EXPECT_EQ(shown, 4);
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// At the screen's width every command of the chart's tool bar stands on the bar itself, the
// table's "Partial" and "Hide" last among them: nothing hides behind the overflow button.
TEST_F(ChartFitTest, EveryToolBarCommandStandsOnTheBarAtTheScreensWidth) {
  TDataChartFrame* frame = OpenMeasurement(Measurement(12, 1.0 / 1440));
  ASSERT_NE(frame, nullptr);
  MaximizeChart(*frame);
  auto* bar = frame->findChild<QToolBar*>();
  ASSERT_NE(bar, nullptr);
  const QRect seen = frame->rect();
  QToolButton* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
  EXPECT_FALSE(more && more->isVisible()) << "the bar needs " << bar->sizeHint().width() << " px of "
                                          << bar->width();
  std::vector<std::string> offTheBar;
  for (QAction* a : bar->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    QWidget* w = bar->widgetForAction(a);
    const bool onBar = w && w->isVisible() && seen.contains(QRect(w->mapTo(frame, QPoint()), w->size()));
    if (!onBar) offTheBar.push_back((a->text().isEmpty() && w ? w->objectName() : a->text()).toStdString());
  }
  EXPECT_TRUE(offTheBar.empty()) << Lines(offTheBar);
  EXPECT_LE(window->frameGeometry().width(), kScreenWidth);
}

TEST_F(ChartFitTest, TilingTheChartBesideItsReportKeepsTheMainWindowOnTheScreen) {
  ASSERT_NE(OpenMeasurement(Measurement(12, 1.0 / 1440)), nullptr);
  ASSERT_GE(window->mdiArea()->subWindowList().size(), 2) << "the report and the chart";
  window->showMaximized();
  WaitFor([&] { return window->width() >= kScreenWidth - 10; });
  window->RefreshMenus();
  window->action(MenuId::WindowTile)->trigger();
  ASSERT_TRUE(test::DeliverPostedEvents());
  EXPECT_LE(window->frameGeometry().width(), kScreenWidth);
  EXPECT_LE(window->frameGeometry().height(), kScreenHeight);
  window->showNormal();
  window->action(MenuId::WindowTile)->trigger();
  ASSERT_TRUE(test::DeliverPostedEvents());
  EXPECT_LE(window->frameGeometry().width(), kScreenWidth);
}

}  // namespace
}  // namespace velmora
