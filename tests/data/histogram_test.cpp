// Histogram statistics and bars, and the histogram window opened from the chart's tool bar.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QPrinter>
#include <QPushButton>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "core/date_time.h"
#include "data/histogram_statistics.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/histogram_window.h"
#include "memory_chart_data.h"
#include "qt_app.h"

namespace velmora {
namespace {

TEST(HistogramStatistics, MedianModeAndPopulationVariance) {
  struct Case {
    std::vector<double> values;
    bool modeExists;
    double mode, median;
  };
  const Case cases[] = {
      {{1, 2, 2, 3, 3}, false, 0, 2},  // two runs of two: no mode
      {{1, 2, 2, 3}, true, 2, 2},     {{7}, true, 7, 7}, {{4, 3, 2, 1}, false, 0, 2.5}, {{5, 5, 5}, true, 5, 5},
  };
  for (const Case& c : cases) {
    const HistogramStatistics s = CalculateHistogramStatistics(c.values);
    EXPECT_EQ(s.modeExists, c.modeExists) << c.values.size();
    EXPECT_DOUBLE_EQ(s.mode, c.mode);
    EXPECT_DOUBLE_EQ(s.median, c.median);
  }
  const std::vector<double> four = {1, 2, 3, 4};
  const HistogramStatistics s = CalculateHistogramStatistics(four);
  EXPECT_DOUBLE_EQ(s.variance, 1.25);
  EXPECT_NEAR(s.stdDev, 1.118, 0.001);
  EXPECT_DOUBLE_EQ(s.mean, 2.5);
  EXPECT_DOUBLE_EQ(s.range, 3);
  EXPECT_EQ(CalculateHistogramStatistics({}).points, 0);
}

std::vector<int> Counts(const std::vector<HistogramBar>& bars) {
  std::vector<int> c;
  for (const HistogramBar& b : bars) c.push_back(b.count);
  return c;
}

TEST(HistogramBars, DefaultAndUserBins) {
  // 0.1 .. 0.7: min + 5 * ((max - min) / 5) falls short of 0.7 in binary; the largest value
  // still lands in the last bar.
  const std::vector<double> v = {0.1, 0.2, 0.3, 0.7};
  const auto stats = CalculateHistogramStatistics(v);
  EXPECT_EQ(Counts(DefaultHistogramBars(HistogramSeriesKind::Equal, v, stats)), (std::vector<int>{2, 1, 0, 0, 1}));
  const std::vector<double> same = {3, 3, 3};
  EXPECT_EQ(Counts(DefaultHistogramBars(HistogramSeriesKind::Equal, same, CalculateHistogramStatistics(same))),
            (std::vector<int>{3, 0, 0, 0, 0}));

  const std::vector<double> compass = {315, 315.5, 45, 200, 10};
  EXPECT_EQ(Counts(DefaultHistogramBars(HistogramSeriesKind::Compass, compass, {})), (std::vector<int>{2, 1, 1, 1}));
  const std::vector<double> pitch = {-95, -90, 20, 90};
  EXPECT_EQ(Counts(DefaultHistogramBars(HistogramSeriesKind::Pitch, pitch, {})), (std::vector<int>{1, 0, 0, 1, 1}));

  EXPECT_EQ(UserHistogramBars(v, 0, 1, 0).size(), 1u);
  EXPECT_EQ(UserHistogramBars(v, 0, 1, 500).size(), 100u);
  const auto swapped = UserHistogramBars(std::vector<double>{4, 6, 10, 11}, 10, 5, 5);
  EXPECT_DOUBLE_EQ(swapped.front().lower, 5);
  EXPECT_DOUBLE_EQ(swapped.back().upper, 10);
  EXPECT_EQ(Counts(swapped), (std::vector<int>{2, 0, 0, 0, 1}));  // 4 below min and 6 in the first, 11 in none
}

TEST(HistogramKinds, CodeFromFileAndRecorderAndSpecialSeries) {
  EXPECT_EQ(HistogramKindCode("/d/12T1.DAT", 16, false), 2);
  EXPECT_EQ(HistogramKindCode("/d/12T1.dat", 5, true), 5);
  EXPECT_EQ(HistogramKindCode("/d/12T1.MAG", 39, false), 8);
  EXPECT_EQ(HistogramKindCode("/d/12T1.ACT", 14, false), 11);
  EXPECT_EQ(HistogramSeriesKindOf(2, 7, 16), HistogramSeriesKind::Compass);
  EXPECT_EQ(HistogramSeriesKindOf(2, 4, 16), HistogramSeriesKind::Pitch);
  EXPECT_EQ(HistogramSeriesKindOf(5, 10, 38), HistogramSeriesKind::QualityIndex);
  EXPECT_EQ(HistogramSeriesKindOf(5, 3, 38), HistogramSeriesKind::Equal);
  EXPECT_EQ(HistogramSeriesKindOf(11, 4, 14), HistogramSeriesKind::FaultFlag);
}

std::string Run(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  return out;
}

// The pages of a PDF as PNG pictures (pdftoppm) and its text (pdftotext).
struct PdfPages {
  explicit PdfPages(const std::filesystem::path& pdf) {
    const std::filesystem::path folder = pdf.parent_path() / "pages";
    std::filesystem::create_directories(folder);
    Run("pdftoppm -r 30 -png '" + pdf.string() + "' '" + (folder / "page").string() + "'");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() == ".png") ++count;
    text = Run("pdftotext -layout '" + pdf.string() + "' -");
  }
  int count = 0;
  std::string text;
};

constexpr double kHistogramMinute = 1.0 / 1440;
const TDateTime kHistogramStart = EncodeDateTime({2026, 5, 10}, {8, 0, 0});

TEST(HistogramWindow, OpensFromTheChartOnTheValuesInView) {
  test::App();
  auto data = std::make_unique<test::MemoryChartData>();
  data->axes = {{"Temperature (°C)", 0x0000FF, false}, {"Depth (m)", 0xFF0000, true}};
  data->series = {{"Temp", 0x0000FF, 0, "Temp(°C)", 2}, {"Depth", 0xFF0000, 1, "Depth(m)", 1}};
  const double temps[] = {1, 2, 3, 4, 100, 100};
  for (int r = 0; r < 6; ++r) data->Add(kHistogramStart + r * kHistogramMinute, {temps[r], r == 1 ? NAN : r * 1.0});
  TDataChartFrame frame(std::move(data), false, FormatSettings::Invariant());
  frame.resize(1000, 600);
  frame.show();
  frame.FormShow();
  QApplication::processEvents();
  frame.BottomAxis()->setRange(kHistogramStart - kHistogramMinute / 4, kHistogramStart + 3 * kHistogramMinute + kHistogramMinute / 4);  // rows 0..3

  bool shown = false;
  frame.CommandDialogs().showHistogram = [&](THistogramDialog1& d) {
    shown = true;
    EXPECT_EQ(d.SelectedSeriesNr(), 1);
    EXPECT_EQ(d.LabelText("PointsLabel"), QStringLiteral("Points: 4"));
    EXPECT_EQ(d.LabelText("MedianLabel"), QStringLiteral("Median: 2.50"));
    EXPECT_EQ(d.LabelText("VarianceLabel"), QStringLiteral("Variance: 1.25"));
    EXPECT_EQ(d.LabelText("ModeLabel"), QStringLiteral("Mode: "));
    EXPECT_EQ(d.BarLabels().front(), QStringLiteral("1.00 - 1.60"));
    EXPECT_FALSE(d.BinsEdit()->isEnabled());
    EXPECT_EQ(d.BinsEdit()->text(), QStringLiteral("5"));

    // User bins; a text that is no number yet keeps the bars without any box.
    d.UserRdo()->click();
    d.BinsEdit()->setText(QStringLiteral("2"));
    EXPECT_EQ(Counts(d.Bars()), (std::vector<int>{2, 2}));
    // Letters typed into the user bins are refused at the key: the texts and bars stay.
    for (QLineEdit* edit : {d.BinsEdit(), d.MinEdit(), d.MaxEdit()}) {
      const QString before = edit->text();
      for (QChar ch : QStringLiteral("abc")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A + (ch.unicode() - 'a'), Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(edit, &key);
      }
      EXPECT_EQ(edit->text(), before);
    }
    EXPECT_EQ(Counts(d.Bars()), (std::vector<int>{2, 2}));
    d.MaxEdit()->setText(QStringLiteral("-"));
    EXPECT_EQ(Counts(d.Bars()), (std::vector<int>{2, 2}));
    d.MaxEdit()->setText(QStringLiteral("2"));
    EXPECT_EQ(Counts(d.Bars()), (std::vector<int>{1, 1}));

    // The other series has its own default bins; coming back restores the user texts.
    d.SelectSeries(2);
    EXPECT_TRUE(d.DefaultRdo()->isChecked());
    EXPECT_EQ(d.LabelText("PointsLabel"), QStringLiteral("Points: 3"));  // a null in view
    d.SelectSeries(1);
    EXPECT_TRUE(d.UserRdo()->isChecked());
    EXPECT_EQ(d.MaxEdit()->text(), QStringLiteral("2"));
    EXPECT_EQ(Counts(d.Bars()), (std::vector<int>{1, 1}));

    // "Print" draws the report; here on a PDF printer instead of the preview.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora_histogram_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path pdf = folder / "report.pdf";
    d.runPrint = [&pdf](const std::function<void(QPrinter&)>& render) {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(pdf.string()));
      render(printer);
    };
    d.findChild<QPushButton*>(QStringLiteral("PrintButton"))->click();
    const PdfPages pages(pdf);
    EXPECT_EQ(pages.count, 1);
    for (const char* word : {"Histogram and Statistics", "Measurements: 1 to 4", "Data Statistics", "Median: 2.50",
                             "Points: 4", "File name: /data/12T1234.DAT"})
      EXPECT_NE(pages.text.find(word), std::string::npos) << word << "\n" << pages.text;
    std::filesystem::remove_all(folder);
  };
  QAction* action = frame.findChild<QAction*>(QStringLiteral("HistogramButton"));
  ASSERT_NE(action, nullptr);
  action->trigger();
  EXPECT_TRUE(shown);
}

// A left click on the chart at pixel `at`, as the mouse gives it.
void ClickChart(QCustomPlot& chart, QPointF at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, chart.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&chart, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, chart.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&chart, &release);
}

// The default bars carry their values as marks ("0.###%": at most three decimals); a click on a
// bar hides them and the next click shows them again. Three values 1, 2, 3 in five equal bins of
// 0.4 from 1: one value each in bins 1, 3 and 5, a third of the points each.
TEST(HistogramWindow, DefaultBarsShowTheirValueMarksAndABarClickTogglesThem) {
  test::App();
  auto data = std::make_unique<test::MemoryChartData>();
  data->axes = {{"Depth (m)", 0x0000FF, false}};
  data->series = {{"Depth", 0x0000FF, 0, "Depth(m)", 1}};
  for (int r = 0; r < 3; ++r) data->Add(kHistogramStart + r * kHistogramMinute, {r + 1.0});
  TDataChartFrame frame(std::move(data), false, FormatSettings::Invariant());
  frame.resize(1000, 600);
  frame.show();
  frame.FormShow();
  QApplication::processEvents();

  const QStringList thirds = {"33.333%", "0%", "33.333%", "0%", "33.333%"};
  bool shown = false;
  frame.CommandDialogs().showHistogram = [&](THistogramDialog1& d) {
    shown = true;
    EXPECT_EQ(d.ValueMarks(), thirds);
    d.resize(900, 600);
    d.show();
    QApplication::processEvents();
    d.Chart()->replot();
    QCustomPlot& chart = *d.Chart();
    const QPointF bar(chart.xAxis->coordToPixel(1), chart.yAxis->coordToPixel(10));
    ClickChart(chart, bar);
    EXPECT_EQ(d.ValueMarks(), QStringList());
    ClickChart(chart, bar);
    EXPECT_EQ(d.ValueMarks(), thirds);
    d.hide();
  };
  frame.findChild<QAction*>(QStringLiteral("HistogramButton"))->trigger();
  EXPECT_TRUE(shown);
}

// A German user: the labels have no thousands separator, and the Minimum and Maximum filled in
// from the values are read back as those values when "User" is chosen.
TEST(HistogramWindow, ANumberFormatWithGroupingShowsAndReadsBackThePlainValues) {
  test::App();
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  auto data = std::make_unique<test::MemoryChartData>();
  data->axes = {{"Depth (m)", 0x0000FF, false}};
  data->series = {{"Depth", 0x0000FF, 0, "Depth(m)", 2}};
  const double depths[] = {1.234, 2, 3, 1234.5};
  for (int r = 0; r < 4; ++r) data->Add(kHistogramStart + r * kHistogramMinute, {depths[r]});
  TDataChartFrame frame(std::move(data), false, FormatSettings::Invariant());
  frame.resize(1000, 600);
  frame.show();
  frame.FormShow();
  QApplication::processEvents();
  frame.BottomAxis()->setRange(kHistogramStart - kHistogramMinute / 4, kHistogramStart + 3 * kHistogramMinute + kHistogramMinute / 4);

  bool shown = false;
  frame.CommandDialogs().showHistogram = [&](THistogramDialog1& d) {
    shown = true;
    EXPECT_EQ(d.LabelText("MaxLabel"), QStringLiteral("Max: 1234,50"));
    EXPECT_EQ(d.LabelText("MinLabel"), QStringLiteral("Min: 1,23"));
    EXPECT_EQ(d.MinEdit()->text(), QStringLiteral("1,234"));
    EXPECT_EQ(d.MaxEdit()->text(), QStringLiteral("1234,5"));
    const std::vector<int> defaults = Counts(d.Bars());
    EXPECT_EQ(defaults, (std::vector<int>{3, 0, 0, 0, 1}));
    // The same five bins over the same span.
    d.UserRdo()->click();
    EXPECT_EQ(Counts(d.Bars()), defaults);
    EXPECT_EQ(d.BarLabels().front(), QStringLiteral("1,23 - 247,89"));
    // A point typed by the user is a decimal point too.
    d.MinEdit()->setText(QStringLiteral("1.234"));
    EXPECT_EQ(Counts(d.Bars()), defaults);
  };
  frame.findChild<QAction*>(QStringLiteral("HistogramButton"))->trigger();
  QLocale::setDefault(before);
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace velmora
