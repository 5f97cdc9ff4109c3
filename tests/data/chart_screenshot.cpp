// Writes a picture of the chart-and-table window of a temperature-depth data file, drawn
// offscreen, for a person to look at. Without a file argument it writes a two-day dive record
// of a temperature-depth recorder into a temporary folder and shows that.
//   chart_screenshot OUTPUT.png [DATAFILE]
#include <QApplication>
#include <qcustomplot.h>
#include <QPixmap>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "core/date_time.h"
#include "data/data_set.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/data_views.h"
#include "data/ui/tabular_forms.h"
#include "model_identities.h"

namespace {

using namespace velmora;

// Dives to some metres every few hours; the water cools with depth.
std::string WriteDiveRecord(const std::filesystem::path& folder, DataEnvironment& env) {
  const std::string path = (folder / "7C0042.DAT").string();
  TData data(env);
  data.SetFilePath(path);
  data.AddAxis("Temperature(°C)", 0x0000FF, false);
  data.AddAxis("Depth(m)", 0xFF0000, true);
  data.AddSeries(0, "Temp(°C)", "Temp(°C)", 0x0000FF, 3);
  data.AddSeries(1, "Depth(m)", "Depth(m)", 0xFF0000, 2);
  data.SetRecorder(7, 4, 42);
  data.SetChart("C0042 Pier 4", "Temperature and depth");
  const TDateTime start = EncodeDateTime({2024, 3, 5}, {6, 0, 0});
  Cell values[2];
  for (int r = 0; r < 2 * 1440; ++r) {
    const double hours = r / 60.0;
    const double dive = std::max(0.0, std::sin(hours * 0.9)) * (18 + 6 * std::sin(hours / 7));
    const double depth = 0.3 + dive + 0.05 * std::sin(r * 1.7);
    values[0] = 14.5 - 0.22 * depth + 1.5 * std::sin((hours - 8) / 24 * 2 * M_PI);
    values[1] = depth;
    if (r == 700) values[0] = std::nullopt;
    data.Add(r + 1, start + r / 1440.0, values);
  }
  data.WriteToFile("\t", FormatSettings::Invariant());
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png [DATAFILE]\n", argv[0]);
    return 2;
  }
  QApplication app(argc, argv);
  DataEnvironment& env = gDataEnvironment();
  env.models = test::ModelIdentities();
  env.currentModel = 4;
  SetChartFormatSettings(FormatSettings::Invariant());
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("velmora-chart-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string file = argc > 2 ? std::string(argv[2]) : WriteDiveRecord(folder, env);
  int rc = 0;
  try {
    TTabularGraphForm* form = ViewDataLegacy(file, 1, env);
    if (!form) throw std::runtime_error("the file was refused");
    form->resize(1500, 820);
    form->show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    TDataChartFrame* frame = form->Frame(form->ActivePage());
    frame->MoveCursorToX(frame->BottomAxis()->range().center());
    frame->Redraw();
    QApplication::processEvents();
    if (!form->grab().save(QString::fromLocal8Bit(argv[1]))) throw std::runtime_error("cannot write the picture");
    std::printf("%s\n", argv[1]);
    delete form;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    rc = 1;
  }
  std::filesystem::remove_all(folder);
  return rc;
}
