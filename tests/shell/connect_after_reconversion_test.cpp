// A connection to another recorder after a reconversion of the first one: the View items
// show the connected recorder's measurement, not the other recorder's reconverted copy.
#include <gtest/gtest.h>

#include <QAction>

#include <filesystem>
#include <fstream>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "data/ui/tabular_forms.h"
#include "retrieving_main_window.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Pattern(std::size_t n) {
  std::vector<uint8_t> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = uint8_t((i * 7 + 3) & 0xFF);
  return m;
}

class ConnectAfterReconversionTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // The recorder `r` with a few hundred bytes of measurements, its RID as a file of its model holds it.
  void Plug(const test::RecorderSetup& r) {
    StartRecorder(r, Pattern(300), [](RegisterImage& rid) { rid[2] = gTypeCodesNew[QBXVessaNr]; });
  }
  void Disconnect() {
    window->action(MenuId::RecorderDisconnect)->trigger();
    ASSERT_FALSE(ProgramSession().gConnected);
  }
};

TEST_F(ConnectAfterReconversionTest, ViewDataShowsTheConnectedRecordersMeasurementNotTheOthersCopy) {
  const test::RecorderSetup a{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};
  const test::RecorderSetup b{.type = QBXVessaNr, .firmware = 20, .serial = 5678, .pssm = 0, .calibrated = true};
  window->mainForm()->typeIni.gAfterReconViewDAT = false;

  // Recorder B's measurement retrieved earlier.
  Plug(b);
  ConnectAndRetrieve();
  const std::string nameB = CurrentLogger().RecorderName;
  const fs::path datB = SequenceFile(".DAT");
  ASSERT_TRUE(fs::exists(datB));
  Disconnect();
  std::unique_ptr<sim::SimRecorder> recorderB = std::move(recorder);

  // Recorder A retrieved and reconverted into a numbered copy.
  Plug(a);
  ConnectAndRetrieve();
  window->mainForm()->typeIni.gReconvCopy = true;
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_TRUE(window->mainForm()->reconvFlag) << Told();
  const std::string copyA = window->mainForm()->datFilePath;
  ASSERT_TRUE(fs::exists(copyA));
  Disconnect();

  // Recorder B again, connected without a retrieval.
  recorder = std::move(recorderB);
  PlugRecorder();
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  ASSERT_EQ(CurrentLogger().RecorderName, nameB);
  ASSERT_EQ(SequenceFile(".DAT"), datB);

  window->RefreshMenus();
  window->dataTrendCurrent(1)->trigger();  // Data Trend and Table > Data file (DAT) > Current
  TTabularForm* shown = gGraphFormList().Find(nameB);
  ASSERT_NE(shown, nullptr) << Told();
  EXPECT_EQ(shown->FilePaths().back(), datB.string());
}

// The value of the conversion report's "Convertion number" line.
std::string ConversionNumber(const fs::path& cit) {
  std::ifstream in(cit, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line.find("Convertion number") == std::string::npos) continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.substr(line.find(": ") + 2);
  }
  return "no line in " + cit.string();
}

// Each conversion report tells the number of its sequence's last numbered reconversion, kept
// with the recorder: none before one was made, then the copy's number, also for a reconversion
// in place and for the next retrieval of that sequence; another recorder's reports do not take it.
TEST_F(ConnectAfterReconversionTest, ConversionReportsTellTheSequencesLastReconversionNumber) {
  const test::RecorderSetup a{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};
  const test::RecorderSetup b{.type = QBXVessaNr, .firmware = 20, .serial = 5678, .pssm = 0, .calibrated = true};
  window->mainForm()->typeIni.gAfterReconViewDAT = false;

  Plug(a);
  ConnectAndRetrieve();
  EXPECT_EQ(ConversionNumber(SequenceFile(".CIT")), "0");
  window->mainForm()->typeIni.gReconvCopy = true;
  window->action(MenuId::FileReconvertCurrent)->trigger();
  ASSERT_TRUE(window->mainForm()->reconvFlag) << Told();
  EXPECT_EQ(ConversionNumber(fs::path(window->mainForm()->datFilePath).replace_extension(".CIT")), "1");
  window->mainForm()->typeIni.gReconvCopy = false;
  window->action(MenuId::FileReconvertCurrent)->trigger();
  EXPECT_EQ(ConversionNumber(SequenceFile(".CIT")), "1") << "in place";
  Disconnect();
  std::unique_ptr<sim::SimRecorder> recorderA = std::move(recorder);

  Plug(b);
  ConnectAndRetrieve();
  EXPECT_EQ(ConversionNumber(SequenceFile(".CIT")), "0") << "another recorder";
  Disconnect();

  recorder = std::move(recorderA);
  PlugRecorder();
  ConnectAndRetrieve();
  ASSERT_EQ(CurrentLogger().SerialNumber(), a.serial);
  EXPECT_EQ(ConversionNumber(SequenceFile(".CIT")), "1") << "retrieved again";
}

}  // namespace
}  // namespace velmora
