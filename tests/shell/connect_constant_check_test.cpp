// Recorder > Connect to a recorder whose calibration constants are damaged: the program's own
// check of its model's constant sets tells the user which sets of the RID are corrupted.
#include <gtest/gtest.h>

#include <QAction>

#include <cstdint>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "core/model_table.h"
#include "link/connect_fixture.h"
#include "main_window_fixture.h"

namespace velmora {
namespace {

// A run of registers that decodes as no number at all (every exponent bit set).
void Damage(RegisterImage& rid, int reg, int bytes) {
  for (int i = 0; i < bytes; ++i) rid[std::size_t(reg + i)] = 0xFF;
}

struct DamagedRecorder {
  TLoggerType type;
  // Damages the sets of the recorder's image.
  void (*damage)(RegisterImage&);
  // The box's text, worked out by hand from the set names in their order.
  const char* told;
};

const DamagedRecorder kDamaged[] = {
    // Inner-temperature compensated: "Ttic" (5 extended at TCA) and "Ti" (6 extended at PTCA).
    {TarvikESnr,
     [](RegisterImage& rid) {
       Damage(rid, gTypeTable[TarvikESnr].TCA, 50);
       Damage(rid, gTypeTable[TarvikESnr].PTCA, 60);
     },
     "The Ttic, Ti, calibration constants\rin the RID file are corrupted"},
    // Load cell: "LCCC" (2 extended at PCA).
    {TarvikLCnr, [](RegisterImage& rid) { Damage(rid, gTypeTable[TarvikLCnr].PCA, 20); },
     "The LCCC, calibration constants\rin the RID file are corrupted"},
    // Satellite tag (firmware 20, no shift): "T1" (2 singles at 425) and "P5" (6 singles at 501).
    {PTHessalNr,
     [](RegisterImage& rid) {
       Damage(rid, 425, 8);
       Damage(rid, 501, 24);
     },
     "The T1, P5, calibration constants\rin the RID file are corrupted"},
};

class ConnectConstantCheckTest : public ::testing::TestWithParam<DamagedRecorder>,
                                 protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // The boxes of the "Conversion Error" caption shown so far.
  std::vector<std::string> ConversionErrors() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes->Presented())
      if (box.caption == "Conversion Error") texts.push_back(box.text);
    return texts;
  }
};

TEST_P(ConnectConstantCheckTest, ARecorderWithDamagedConstantsIsToldAtTheConnection) {
  const DamagedRecorder& d = GetParam();
  const test::RecorderSetup r{.type = d.type, .firmware = 20, .serial = 1234, .pssm = 2};
  RegisterImage rid = test::RidFor(r);
  d.damage(rid);
  test::SealSettings(rid, r);
  StartRecorder(r, rid, test::RamFor(r));
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once

  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  EXPECT_EQ(ConversionErrors(), std::vector<std::string>{d.told}) << Said();
}

TEST_P(ConnectConstantCheckTest, ARecorderWithSoundConstantsConnectsWithoutAWord) {
  const DamagedRecorder& d = GetParam();
  const test::RecorderSetup r{.type = d.type, .firmware = 20, .serial = 1234, .pssm = 2};
  StartRecorder(r, test::RidFor(r), test::RamFor(r));
  window->mainForm()->typeIni.gAutoDataRetrieve = 1;

  window->action(MenuId::RecorderConnect)->trigger();
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  EXPECT_TRUE(ConversionErrors().empty()) << Said();
}

INSTANTIATE_TEST_SUITE_P(Models, ConnectConstantCheckTest, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return "Model" + std::to_string(int(info.param.type)); });

}  // namespace
}  // namespace velmora
