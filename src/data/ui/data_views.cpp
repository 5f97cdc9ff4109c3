#include "data/ui/data_views.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "core/message_box.h"
#include "data/data_set_chart.h"
#include "data/file_kinds.h"
#include "data/measurement_count.h"
#include "data/pasteurisation_header.h"
#include "data/text_file.h"
#include "data/ui/tabular_forms.h"
#include "data/ui/wait_window.h"

namespace velmora {
namespace {

constexpr int kWaitBeforeReuseMs = 1000;

std::string WithExtension(const std::string& path, std::string_view extension) {
  return std::filesystem::path(path).replace_extension(std::string(".") + std::string(extension)).string();
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The file of the kind beside `dataFileName`. Names keep their case on this system: a file the
// user chose whose extension is the kind's in other letters ("12T1234.dat") is that file, and a
// lower-case one beside it serves when no upper-case one exists.
std::string FileOfKind(const std::string& dataFileName, std::string_view extension) {
  const std::string dotted = "." + std::string(extension);
  if (Upper(std::filesystem::path(dataFileName).extension().string()) == dotted && Exists(dataFileName))
    return dataFileName;
  const std::string file = WithExtension(dataFileName, extension);
  if (Exists(file)) return file;
  std::string lower(extension);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string lowerFile = WithExtension(dataFileName, lower);
  return Exists(lowerFile) ? lowerFile : file;
}

// A binary-data file written before the header existed has no "#B" on its first line.
bool RefuseOldDab(const std::string& file) {
  if (!Exists(file)) return false;
  std::ifstream in(file, std::ios::binary);
  std::string first;
  if (!in || !std::getline(in, first)) {
    ShowMessageBox("", "Error reading " + file, MB_ICONERROR);
    return true;
  }
  if (first.find("#B") == std::string::npos) {
    ShowMessageBox("", "The " + file + " is an old type. Please Reconvert.", MB_ICONERROR);
    return true;
  }
  return false;
}

// Lets a "Finished" from the work before show for its second, then closes the window.
void CloseEarlierWait(TMF& wait) {
  if (!wait.isVisible()) return;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < kWaitBeforeReuseMs && wait.isVisible())
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  wait.ExecuteClose();
}

}  // namespace

void LoadTableText(const std::string& textFileName, bool suppressMessages) {
  if (suppressMessages) return;
  if (Exists(textFileName))
    TTabularTextForm::OpenTextFile(textFileName);
  else
    ShowMessageBox("", textFileName + " does not exist.", MB_ICONERROR);
}

TTabularGraphForm* ViewDataLegacy(const std::string& dataFileName, int kind, DataEnvironment& env,
                                  bool pasteurisationRecorder) {
  // Another recorder's file shows no pasteurisation block, not even one an earlier file left.
  if (pasteurisationRecorder)
    ReadPasteurisationHeader(dataFileName, env.pu);
  else
    env.pu.flag1 = false;
  if (kind == 99) kind = 1;
  const std::string extension = TrendTypeNrToExt(kind);
  const std::string file = FileOfKind(dataFileName, extension);
  if (kind == 4 && RefuseOldDab(file)) return nullptr;

  TMF& wait = MF();
  CloseEarlierWait(wait);
  wait.SetNumberOfMeasurements(GetNumberOfMeasurements(file));
  wait.ExecuteShowConMes("Moving data to graph");
  WaitProgress* const earlier = env.progress;
  env.progress = &wait;
  std::unique_ptr<TData> data;
  try {
    data = TData::CreateFromFile(file, env);
  } catch (...) {
    env.progress = earlier;
    const std::string report = WithExtension(dataFileName, "CIT");
    if (Exists(report)) LoadTableText(report, false);
    if (Exists(file) && LooksLikeText(file)) LoadTableText(file, false);  // never bytes shown as text
    wait.ExecuteClose();
    throw;
  }
  env.progress = earlier;
  const std::string problems = ReadProblemsMessage(*data, file);
  TTabularGraphForm* form =
      TTabularGraphForm::OpenGraphFile(std::make_unique<TDataChartData>(std::move(data)), extension == "HAT");
  wait.ExecuteClose();
  TellReadProblems(problems);
  return form;
}

void TellReadProblems(const std::string& problems) {
  if (!problems.empty()) ShowMessageBox("", problems, MB_OK | MB_ICONWARNING);
}

}  // namespace velmora
