// A data file without a header opened after a connection: it is read with the connected
// recorder's channels.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "data/dat_header.h"
#include "data/data_environment.h"
#include "data/ui/data_chart_frame.h"
#include "data/ui/tabular_forms.h"
#include "retrieving_main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// `pattern` ("dd.mm.yy" and the like) filled with 14 Dec 2026.
std::string DateText(std::string pattern) {
  const std::pair<std::string, std::string> fields[] = {{"dd", "14"}, {"mm", "12"}, {"yy", "26"}};
  for (const auto& [field, value] : fields)
    if (const auto at = pattern.find(field); at != std::string::npos) pattern.replace(at, 2, value);
  return pattern;
}

// Rows of two values in the user's data-file form, without any header line.
std::string HeaderlessRows(const TDatHeader& h) {
  std::string rows;
  for (int n = 1; n <= 3; ++n) {
    const std::string time = "10" + std::string(1, h.DatTimeSeparator) + "0" + std::to_string(n) +
                             std::string(1, h.DatTimeSeparator) + "00";
    const std::string when =
        DateText(h.DatShortDateFormat) + (h.DateAndTimeTogether ? std::string(" ") : std::string(1, h.FieldSeparator)) + time;
    const std::string sep(1, h.FieldSeparator);
    rows += std::to_string(n) + sep + when + sep + "21" + h.DatDecimalSeparator + std::to_string(n) + sep + "3" +
            h.DatDecimalSeparator + "5\r\n";
  }
  return rows;
}

class ConnectHeaderlessFileTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }
};

TEST_F(ConnectHeaderlessFileTest, IsReadWithTheConnectedRecordersChannels) {
  // A two-channel recorder, temperature and pressure.
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};
  StartRecorder(r, std::vector<uint8_t>(300, 0x11), [](RegisterImage&) {});
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();

  // A name that carries no model's letter: the file is the connected recorder's.
  const fs::path file = dir / "0007.DAT";
  std::ofstream(file, std::ios::binary) << HeaderlessRows(InitDatHeader(gDataEnvironment()));
  window->chooseOpenFiles = [&](const QString&, const QString&, const QString&) {
    return QStringList{QString::fromStdString(file.string())};
  };
  window->action(MenuId::FileImport)->trigger();
  auto* graph = dynamic_cast<TTabularGraphForm*>(gGraphFormList().Find("0007"));
  ASSERT_NE(graph, nullptr) << Told();
  TDataChartFrame* frame = graph->Frame(graph->PageCount() - 1);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->SeriesCount(), 2);
}

}  // namespace
}  // namespace velmora
