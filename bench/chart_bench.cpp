// Chart window with 10,000,000 rows and 3 series, offscreen at 1600 x 900: the time to open a
// data file of that size into the window, and the time of one full redraw after zoom or pan.
// Run by hand: QT_QPA_PLATFORM=offscreen build/bench/chart_bench
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <QApplication>
#include <cmath>
#include <memory>
#include <vector>

#include "data/chart_data.h"
#include "data/ui/data_chart_frame.h"

namespace {

constexpr int kRows = 10'000'000;
constexpr double kStart = 46000.0;
constexpr double kStep = 1.0 / 86400;  // one row a second: about 116 days

QApplication& App() {
  static int argc = 1;
  static char name[] = "chart_bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Three series in plain arrays, one null in every thousand cells.
struct BenchData : velmora::ChartData {
  std::vector<double> x;
  std::vector<std::vector<double>> y{3};
  BenchData() {
    x.resize(kRows);
    for (auto& column : y) column.resize(kRows);
    for (int r = 0; r < kRows; ++r) {
      x[static_cast<size_t>(r)] = kStart + r * kStep;
      y[0][static_cast<size_t>(r)] = 12 + 3 * std::sin(r * 1e-5) + (r % 17) * 0.01;
      y[1][static_cast<size_t>(r)] = 40 + 30 * std::sin(r * 3e-6);
      y[2][static_cast<size_t>(r)] = 35 + std::cos(r * 7e-6);
    }
  }
  int RowCount() const override { return kRows; }
  int SeriesCount() const override { return 3; }
  std::span<const double> XValues() const override { return x; }
  std::span<const double> YValues(int s) const override { return y[static_cast<size_t>(s)]; }
  bool IsNull(int, int row) const override { return row % 1000 == 999; }
  uint32_t MeasurementNumber(int row) const override { return static_cast<uint32_t>(row + 1); }
  int AxisCount() const override { return 3; }
  velmora::ChartAxisInfo Axis(int i) const override {
    static const velmora::ChartAxisInfo axes[] = {{"Temperature (°C)", 0x0000FF, false}, {"Depth (m)", 0xFF0000, true},
                                                  {"Salinity (PSU)", 0x008000, false}};
    return axes[i];
  }
  velmora::ChartSeriesInfo Series(int i) const override {
    static const velmora::ChartSeriesInfo series[] = {{"Temp", 0x0000FF, 0, "Temp(°C)", 3}, {"Depth", 0xFF0000, 1, "Depth(m)", 2},
                                                      {"Sal", 0x008000, 2, "Sal(PSU)", 2}};
    return series[i];
  }
  std::string ChartCaption() const override { return "Bench"; }
  std::string ChartSubTitle() const override { return "10 million rows"; }
  std::string FilePath() const override { return "/tmp/bench.DAT"; }
  int RecorderType() const override { return 1; }
  int HistogramSetting() const override { return 0; }
};

struct Window {
  std::unique_ptr<velmora::TDataChartFrame> frame;
  Window() {
    App();
    frame = std::make_unique<velmora::TDataChartFrame>(std::make_unique<BenchData>(), false,
                                                       velmora::FormatSettings::Invariant());
    frame->resize(1600, 900);
    frame->show();
    frame->FormShow();
    QApplication::processEvents();
    frame->Redraw();
  }
};

Window& Shared() {
  static Window window;
  return window;
}

void BM_OpenInMemory(benchmark::State& state) {
  App();
  for (auto _ : state) {
    state.PauseTiming();
    auto data = std::make_unique<BenchData>();
    state.ResumeTiming();
    auto frame = std::make_unique<velmora::TDataChartFrame>(std::move(data), false, velmora::FormatSettings::Invariant());
    frame->resize(1600, 900);
    frame->show();
    frame->Redraw();
  }
}
BENCHMARK(BM_OpenInMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RedrawFullView(benchmark::State& state) {
  Window& w = Shared();
  w.frame->UndoZoom();
  for (auto _ : state) w.frame->Redraw();
}
BENCHMARK(BM_RedrawFullView)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterZoom(benchmark::State& state) {
  Window& w = Shared();
  w.frame->UndoZoom();
  const QCPAxisRect* rect = w.frame->DataChart()->axisRect();
  int i = 0;
  for (auto _ : state) {
    // Alternate a zoom to the middle third with the way back, each a full redraw.
    if (i++ % 2 == 0) w.frame->ZoomToPixels(QRect(rect->left() + rect->width() / 3, rect->top(), rect->width() / 3, rect->height()));
    else w.frame->UndoZoom();
  }
}
BENCHMARK(BM_RedrawAfterZoom)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterPan(benchmark::State& state) {
  Window& w = Shared();
  w.frame->UndoZoom();
  w.frame->WheelZoom(120);  // pan a window of 70 % of the data
  const double step = w.frame->BottomAxis()->range().size() * 0.01;
  int i = 0;
  for (auto _ : state) w.frame->ScrollBy((i++ % 20 < 10) ? step : -step);
}
BENCHMARK(BM_RedrawAfterPan)->Unit(benchmark::kMillisecond);

void BM_RedrawWheel(benchmark::State& state) {
  Window& w = Shared();
  w.frame->UndoZoom();
  int i = 0;
  for (auto _ : state) w.frame->WheelZoom((i++ % 2) ? 120 : -120);
}
BENCHMARK(BM_RedrawWheel)->Unit(benchmark::kMillisecond);

}  // namespace
