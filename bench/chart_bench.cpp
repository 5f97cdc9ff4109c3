// Chart window of a data file with 10,000,000 rows and 3 series, offscreen at 1600 x 900: the
// time to open the file into the window, and the time of one full redraw after zoom or pan.
// Run by hand: build/bench/chart_bench (it draws offscreen whatever the environment says).
// The file (about 600 MB) is written once into the temporary folder and removed at the end.
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "core/date_time.h"
#include "data/data_set.h"
#include "data/data_set_chart.h"
#include "data/ui/data_chart_frame.h"

namespace {

using namespace velmora;

constexpr int kRows = 10'000'000;

QApplication& App() {
  // Offscreen whatever the environment says: the figures must not depend on a display.
  static const bool offscreen = ::setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0;
  (void)offscreen;
  static int argc = 1;
  static char name[] = "chart_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);  // never torn down from the exit handlers
  return *app;
}

DataEnvironment& Env() {
  static DataEnvironment env = [] {
    DataEnvironment e;
    e.models = {{"Tarvik Zell", "T", 1}, {"Tarvik GT", "P", 3}};
    e.currentModel = 1;
    return e;
  }();
  return env;
}

// Temperature, depth and conductivity, one row a second (about 116 days), a null in every
// thousand temperatures.
struct BenchFile {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("velmora-chart-bench-" + std::to_string(::getpid()) + ".DAT");
  BenchFile() {
    TData data(Env());
    data.SetFilePath(path.string());
    data.AddAxis("Temperature(°C)", 0x0000FF, false);
    data.AddAxis("Depth(m)", 0xFF0000, true);
    data.AddAxis("Conductivity(mS/cm)", 0x008000, false);
    data.AddSeries(0, "Temp(°C)", "Temp(°C)", 0x0000FF, 3);
    data.AddSeries(1, "Depth(m)", "Depth(m)", 0xFF0000, 2);
    data.AddSeries(2, "Cond(mS/cm)", "Cond(mS/cm)", 0x008000, 2);
    data.SetChart("Bench", "10 million rows");
    data.SetArrays(kRows);
    const TDateTime start = EncodeDateTime({2024, 1, 1}, {0, 0, 0});
    Cell values[3];
    for (int r = 0; r < kRows; ++r) {
      values[0] = r % 1000 == 999 ? Cell() : Cell(12 + 3 * std::sin(r * 1e-5) + (r % 17) * 0.01);
      values[1] = 40 + 30 * std::sin(r * 3e-6);
      values[2] = 35 + std::cos(r * 7e-6);
      data.Add2Graph(r + 1, start + r / 86400.0, values);
    }
    data.WriteToFile("\t", FormatSettings::Invariant());
  }
  ~BenchFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

BenchFile& File() {
  static BenchFile file;
  return file;
}

std::unique_ptr<TDataChartFrame> OpenWindow() {
  auto data = std::make_unique<TDataChartData>(TData::CreateFromFile(File().path.string(), Env()));
  auto frame = std::make_unique<TDataChartFrame>(std::move(data), false, FormatSettings::Invariant());
  frame->resize(1600, 900);
  frame->show();
  frame->FormShow();
  QApplication::processEvents();
  frame->Redraw();
  return frame;
}

TDataChartFrame& Shared() {
  static TDataChartFrame* frame = OpenWindow().release();
  return *frame;
}

// Resident bytes of this process.
double ResidentBytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// The bytes the rows themselves take: number, date-time, and a value and a null mark per cell.
double DataBytes() { return kRows * (sizeof(uint32_t) + sizeof(TDateTime) + 3 * (sizeof(double) + 1.0)); }

// Reading the file, building series and table, and the first drawing; the memory the open
// window holds against the bytes of its rows.
void BM_OpenFile(benchmark::State& state) {
  App();
  File();
  double held = 0;
  for (auto _ : state) {
    const double before = ResidentBytes();
    auto frame = OpenWindow();
    state.PauseTiming();
    held = ResidentBytes() - before;
    frame.reset();
    state.ResumeTiming();
  }
  state.counters["held_MiB"] = held / (1 << 20);
  state.counters["data_MiB"] = DataBytes() / (1 << 20);
  state.counters["held/data"] = held / DataBytes();
}
BENCHMARK(BM_OpenFile)->Unit(benchmark::kMillisecond)->Iterations(1);

// The window's own share of opening: series, null marks, summaries, table and first drawing
// over a data set already read.
void BM_OpenWindowOverReadData(benchmark::State& state) {
  App();
  File();
  for (auto _ : state) {
    state.PauseTiming();
    auto data = std::make_unique<TDataChartData>(TData::CreateFromFile(File().path.string(), Env()));
    state.ResumeTiming();
    auto frame = std::make_unique<TDataChartFrame>(std::move(data), false, FormatSettings::Invariant());
    frame->resize(1600, 900);
    frame->show();
    frame->FormShow();
    QApplication::processEvents();
    frame->Redraw();
    state.PauseTiming();
    frame.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenWindowOverReadData)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RedrawFullView(benchmark::State& state) {
  TDataChartFrame& f = Shared();
  f.UndoZoom();
  for (auto _ : state) f.Redraw();
}
BENCHMARK(BM_RedrawFullView)->Unit(benchmark::kMillisecond);

// A zoom to the middle third, then back through the undo-zoom: each a full redraw.
void BM_RedrawAfterZoom(benchmark::State& state) {
  TDataChartFrame& f = Shared();
  f.UndoZoom();
  const QCPAxisRect* rect = f.DataChart()->axisRect();
  int i = 0;
  for (auto _ : state) {
    if (i++ % 2 == 0)
      f.ZoomToPixels(QRect(rect->left() + rect->width() / 3, rect->top(), rect->width() / 3, rect->height()));
    else
      f.UndoZoom();
  }
}
BENCHMARK(BM_RedrawAfterZoom)->Unit(benchmark::kMillisecond);

// Panning a window of 70 % of the data by 1 % steps.
void BM_RedrawAfterPan(benchmark::State& state) {
  TDataChartFrame& f = Shared();
  f.UndoZoom();
  f.WheelZoom(120);
  const double step = f.BottomAxis()->range().size() * 0.01;
  int i = 0;
  for (auto _ : state) f.ScrollBy((i++ % 20 < 10) ? step : -step);
}
BENCHMARK(BM_RedrawAfterPan)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterWheel(benchmark::State& state) {
  TDataChartFrame& f = Shared();
  f.UndoZoom();
  int i = 0;
  for (auto _ : state) f.WheelZoom((i++ % 2) ? 120 : -120);
}
BENCHMARK(BM_RedrawAfterWheel)->Unit(benchmark::kMillisecond);

}  // namespace
