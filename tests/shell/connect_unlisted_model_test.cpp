// A QBX compass, a model this build does not list, meets Recorder > Connect against the simulated
// recorder, offscreen. The compass talks at 4800 baud like the QBX pitch-and-roll recorder; the
// program can only make a listed model current, so choosing the compass leaves the build's first
// model (2400 baud) current and the compass hears nothing it understands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_table.h"
#include "main_window_fixture.h"
#include "qt_app.h"
#include "shell/ui/main_window.h"

namespace velmora {
namespace {

class ConnectUnlistedModelTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // Starts a QBX compass while `selected` is the model chosen in the main window, and connects.
  void ConnectCompassAs(TLoggerType selected) {
    const test::RecorderSetup compass{.type = QBXCompassNr, .firmware = 10, .serial = 100};
    RegisterImage rid = test::RidFor(compass);
    const TRec& row = gTypeTable[compass.type];
    test::SealSettings(rid, compass);
    StartSimRecorder(selected, test::SimModelOf(compass, rid, std::vector<uint8_t>(row.MaxRam, 0)));
    PlugRecorder();
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;
    boxes->Presented().clear();
    window->action(MenuId::RecorderConnect)->trigger();
  }
};

// Choosing the compass keeps a listed model: the first of the build, at its own rate, which the
// compass does not hear; the connect ends with the timeout on the command echo.
TEST_F(ConnectUnlistedModelTest, ChoosingTheCompassKeepsTheFirstListedModelAndItsRate) {
  ASSERT_FALSE(CurrentLogger().IsValidType(QBXCompassNr));
  ConnectCompassAs(QBXCompassNr);
  EXPECT_EQ(CurrentLogger().TypeNr(), QBXTiskNr);
  EXPECT_FALSE(ProgramSession().gConnected);
  EXPECT_NE(Said().find("Timeout on Command Echo"), std::string::npos) << Said();
  EXPECT_GT(recorder->BytesAtWrongRate(), 0);
  EXPECT_TRUE(recorder->SentBytes().empty());
}

// With the pitch-and-roll recorder chosen the rates agree: the compass answers, names its model,
// and the program refuses it as a recorder this build does not support, without connecting.
TEST_F(ConnectUnlistedModelTest, AtTheRightRateTheCompassIsRefusedAsNotSupported) {
  ConnectCompassAs(QBXPRNr);
  EXPECT_EQ(recorder->BytesAtWrongRate(), 0);
  EXPECT_FALSE(recorder->SentBytes().empty());
  EXPECT_FALSE(ProgramSession().gConnected);
  EXPECT_NE(Said().find("This recorder is not supported by Velmora"), std::string::npos) << Said();
  EXPECT_EQ(Said().find("Timeout"), std::string::npos) << Said();
  EXPECT_EQ(CurrentLogger().TypeNr(), QBXPRNr);
}

}  // namespace
}  // namespace velmora
