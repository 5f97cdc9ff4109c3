// Settings > Units after a connection: the dialog follows the connected recorder, and a recorder
// running as its temperature-only variant is not offered pressure units.
#include <gtest/gtest.h>

#include <QAction>

#include <string>
#include <vector>

#include "calibration/ui/unit_frames.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "modal_answer.h"
#include "retrieving_main_window.h"

namespace velmora {
namespace {

struct UnitsSeen {
  std::string caption;
  bool pressure = false;
  bool temperature = false;
};

class ConnectUnitsDialogTest : public ::testing::Test, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // Connects the recorder `r`, its register 1 holding `subType`.
  void Connect(const test::RecorderSetup& r, uint8_t subType) {
    StartRecorder(r, std::vector<uint8_t>(300, 0x11), [subType](RegisterImage& rid) { rid[1] = subType; });
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // no retrieval at once
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << Told();
  }

  // Settings > Units, changing the pressure unit to psi (even where its frame is hidden) and
  // answering OK.
  UnitsSeen OpenUnits() {
    UnitsSeen seen;
    test::WhenShown<TUnitSettingsForm>([&seen](TUnitSettingsForm& form) {
      seen.caption = form.windowTitle().toStdString();
      seen.pressure = form.P->isVisibleTo(&form);
      seen.temperature = form.T->isVisibleTo(&form);
      if (seen.pressure) form.P->group->Item(ePSI)->click();
      form.OKBtn->click();
    });
    window->action(MenuId::SettingsUnits)->trigger();
    return seen;
  }
};

TEST_F(ConnectUnitsDialogTest, ATemperatureOnlyVariantIsNotOfferedPressureUnitsAndKeepsThem) {
  const test::RecorderSetup r{.type = QBXVessaNr, .firmware = 20, .serial = 1234, .pssm = 0, .calibrated = true};
  Connect(r, 16);  // register 1: the temperature-only variant
  ASSERT_TRUE(CurrentLogger().SubTypeActive());
  const TUnitsP before = window->settings().units.gUnitsP;
  ASSERT_NE(before.FType, ePSI);
  const UnitsSeen variant = OpenUnits();
  EXPECT_EQ(variant.caption, "Units");
  EXPECT_TRUE(variant.temperature);
  EXPECT_FALSE(variant.pressure);
  EXPECT_EQ(window->settings().units.gUnitsP.FType, before.FType);  // stored back unchanged from the hidden frame
  EXPECT_EQ(window->settings().units.gUnitsP.FDecimals, before.FDecimals);

  window->action(MenuId::RecorderDisconnect)->trigger();
  Connect(r, 0);  // the same model with its pressure channel
  ASSERT_FALSE(CurrentLogger().SubTypeActive());
  const UnitsSeen full = OpenUnits();
  EXPECT_EQ(full.caption, "Units");
  EXPECT_TRUE(full.pressure);
  EXPECT_EQ(window->settings().units.gUnitsP.FType, ePSI);
}

}  // namespace
}  // namespace velmora
