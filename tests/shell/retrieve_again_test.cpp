// Recorder > Retrieve once more after an earlier retrieval of the same connection, against the
// simulated recorder, offscreen: after one the user cancelled, and after one whose conversion
// warned of out-of-range values.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "calibration/ui/oor_forms.h"
#include "core/global_variables.h"
#include "link/raw_data_file.h"
#include "link/ui/retrieval_form.h"
#include "modal_answer.h"
#include "retrieving_main_window.h"
#include "shell/ui/main_window.h"
#include "sim/sim_recorder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr test::RecorderSetup kVessa{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};

std::vector<uint8_t> Memory(std::size_t n) {
  std::vector<uint8_t> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = uint8_t((i * 7 + 3) & 0xFF);
  return m;
}

// Presses Cancel in the retrieval window once the recorder waits at its hold, then lets it go on.
class CancelAtHold {
 public:
  explicit CancelAtHold(sim::SimHold& hold) : hold_(hold) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(1);
  }
  bool cancelled = false;

 private:
  void Poll() {
    if (cancelled || !hold_.Holding()) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* form = qobject_cast<TRDform*>(w);
      if (!form || !form->isVisible()) continue;
      cancelled = true;
      form->RDCancelBtn->click();
      hold_.Release();
      return;
    }
  }
  sim::SimHold& hold_;
  QTimer timer_;
};

class RetrieveAgainTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  int BoxesStarting(const std::string& text) const {
    int n = 0;
    for (const auto& box : boxes->Presented()) n += box.text.rfind(text, 0) == 0 ? 1 : 0;
    return n;
  }
};

// The cancelled retrieval's raw file and report are kept as the first numbered backup; the
// next retrieval reads the whole memory from its start and tells the recorder its data is safe.
TEST_F(RetrieveAgainTest, AfterACancelledRetrievalTheNextReadsTheWholeMemory) {
  const std::vector<uint8_t> memory = Memory(3000);
  StartRecorder(kVessa, memory, [](RegisterImage&) {});
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
  window->mainForm()->typeIni.gAfterDRView = false;
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  recorder->ClearLog();  // what the connection wrote
  recorder->hold.AfterPacket(2);
  {
    CancelAtHold cancel(recorder->hold);
    window->action(MenuId::RecorderRetrieve)->trigger();
    ASSERT_TRUE(cancel.cancelled);
  }
  ASSERT_FALSE(ProgramSession().gDataRetrieved);
  const fs::path folder = SequenceFile(".DAD").parent_path();
  const std::string name = SequenceFile(".DAD").filename().string();
  const std::vector<uint8_t> cancelled = ReadRawDataFile(SequenceFile(".DAD"));
  ASSERT_LT(cancelled.size(), memory.size());
  ASSERT_TRUE(fs::exists(SequenceFile(".MIT")));

  asked.clear();
  window->action(MenuId::RecorderRetrieve)->trigger();
  EXPECT_TRUE(asked.empty()) << "the data still waits: no question\n" << Told();
  EXPECT_TRUE(ProgramSession().gDataRetrieved) << Told();
  EXPECT_EQ(ReadRawDataFile(SequenceFile(".DAD")), memory);
  EXPECT_EQ(ReadRawDataFile(folder / ("1#" + name)), cancelled);
  EXPECT_TRUE(fs::exists(fs::path(folder / ("1#" + name)).replace_extension(".MIT")));
  const auto writes = recorder->DataWrites(1);
  ASSERT_EQ(writes.size(), 1u) << "only the complete retrieval rewrites the status";
  ASSERT_GT(writes[0].data.size(), 45u - 16u);
  EXPECT_EQ(writes[0].data[45 - 16], 2);
}

// A retrieval that converts nothing (the recorder refuses its identity) warns of no
// out-of-range values: the counts of the retrieval before are not this one's.
TEST_F(RetrieveAgainTest, ARetrievalThatConvertsNothingRepeatsNoOutOfRangeWarning) {
  // 30 records of temperature count 4000 and pressure count 1000: every temperature lies
  // above the recorder's calibration range of 500 to 3500.
  std::vector<uint8_t> memory;
  for (int i = 0; i < 30; ++i) memory.insert(memory.end(), {4000 & 255, 1000 & 255, (4000 >> 8) | ((1000 >> 8) << 4)});
  StartRecorder(kVessa, memory, [](RegisterImage&) {});
  ConnectAndRetrieve([this] { window->mainForm()->recorderIni.gOorShow = true; });
  const std::string warning = "There are 30 measurements outside calibration range";
  ASSERT_EQ(BoxesStarting(warning), 1) << Told();

  recorder->faults.corruptEchoOf = 10;  // the identity does not come through
  asked.clear();
  answer = kIdOk;  // "Data is already retrieved": retrieve again
  window->action(MenuId::RecorderRetrieve)->trigger();
  ASSERT_EQ(asked.size(), 1u) << Told();
  const fs::path raw = SequenceFile(".DAD");
  EXPECT_FALSE(fs::exists(raw.parent_path() / ("1#" + raw.filename().string())))
      << "the retrieval ended at the identity";
  EXPECT_EQ(BoxesStarting("There are "), 1) << Told();
  EXPECT_EQ(BoxesStarting(warning), 1) << Told();
}

// The correction the user chose for out-of-range values stays chosen when a retrieval ends
// before its conversion: only a conversion of retrieved data goes back to counting them.
TEST_F(RetrieveAgainTest, ARetrievalThatConvertsNothingKeepsTheChosenOutOfRangeCorrection) {
  StartRecorder(kVessa, Memory(300), [](RegisterImage&) {});
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Told();
  test::WhenShown<TDEfOorCorrForm>([](TDEfOorCorrForm& form) {
    form.DVRG->Item(1)->click();
    form.UVRG->Item(2)->click();
    form.OKBtn->click();
  });
  window->action(MenuId::SettingsOorCorrection)->trigger();

  recorder->faults.corruptEchoOf = 10;  // the identity does not come through
  window->action(MenuId::RecorderRetrieve)->trigger();
  ASSERT_FALSE(ProgramSession().gDataRetrieved) << Told();

  int dvMode = -1, uvMode = -1;
  test::WhenShown<TDEfOorCorrForm>([&](TDEfOorCorrForm& form) {
    dvMode = form.DVRG->ItemIndex();
    uvMode = form.UVRG->ItemIndex();
    form.CancelBtn->click();
  });
  window->action(MenuId::SettingsOorCorrection)->trigger();
  EXPECT_EQ(dvMode, 1);
  EXPECT_EQ(uvMode, 2);
}

}  // namespace
}  // namespace velmora
