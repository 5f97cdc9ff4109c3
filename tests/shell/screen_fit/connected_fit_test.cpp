// The windows a user meets only with a recorder connected, on a 1366x768 screen: the
// simulated recorder connected through Recorder > Connect, then every menu item tried as in
// the screen-fit test, the live frame, the start, the retrieval's windows and the
// definitions of a connected recorder among them. Each window is checked as it shows.
#include <gtest/gtest.h>

#include <QMdiArea>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/measurement_definition.h"
#include "setup/ui/remove_recorder_prompt.h"
#include "shell/posted_events.h"
#include "shell/retrieving_main_window.h"
#include "shell/screen_fit/window_fit.h"

namespace velmora {
namespace {

std::vector<uint8_t> Measurements(std::size_t n) {
  std::vector<uint8_t> m(n);
  for (std::size_t i = 0; i < n; ++i) m[i] = uint8_t((i * 5 + 1) & 0xFF);
  return m;
}

// The remove-recorder prompt of a start counts down fast.
void HurryCountDown(QWidget& shown) {
  if (auto* prompt = qobject_cast<TRemoveLogger*>(&shown)) prompt->Timer()->setInterval(1);
}

struct Recorder {
  TLoggerType type;
  bool startsHere;  // its start runs to the end against the simulated recorder, remove prompt and all
};

class ConnectedFitTest : public ::testing::TestWithParam<Recorder>, protected test::RetrievingMainWindow {
 protected:
  void SetUp() override {
    SetUpWindow(Asked::Nothing);
    window->show();
    const test::RecorderSetup r{
        .type = GetParam().type, .firmware = gLatestFwVersion[GetParam().type], .serial = 1234, .calibrated = true};
    StartRecorder(r, Measurements(1200), [](RegisterImage&) {});
    window->mainForm()->typeIni.gAutoDataRetrieve = 1;  // the retrieval waits for its menu item
    window->mainForm()->typeIni.gAfterDRView = true;    // and shows what it read
    // A start ten minutes ahead, so that Recorder > Start goes on to its windows.
    window->startOptions.now = window->connectOptions.now;
    window->startOptions.clockCommandDelay = 0;
    gMeasurementDefinition.SetStartDateTime(window->startOptions.now() + 10.0 / 1440);
  }
  void TearDown() override {
    window->mdiArea()->closeAllSubWindows();
    test::DeliverPostedEvents();
    TearDownWindow();
    gMeasurementDefinition = TMeasurementDefinition{};
  }

  // Recorder > Connect, as the user chooses it again after an item that ended the connection.
  void Connect(test::WindowInspector& inspector) {
    inspector.item = "RecorderConnect";
    PlugRecorder();  // again: a wizard tried before may have chosen another port
    window->RefreshMenus();
    window->action(MenuId::RecorderConnect)->trigger();
    inspector.InspectOpenWindows(*window->mdiArea());
    Tell(inspector.item);
  }

  // Each item tried and the boxes it showed, for a failure's message.
  void Tell(const std::string& item) {
    const std::vector<MessageBoxRequest> shown = boxes->Presented();
    story += item + "\n";
    for (; told < shown.size(); ++told) story += "  " + shown[told].caption + ": " + shown[told].text + "\n";
  }
  std::string story;
  std::size_t told = 0;
};

TEST_P(ConnectedFitTest, EveryWindowOfAConnectedRecorderFitsTheScreen) {
  test::FaultList faults;
  std::vector<std::string> seen;
  test::WindowInspector inspector(*window, [&](QWidget& shown, const std::string& item) {
    faults(shown, item);
    seen.push_back(item + ": " + test::Plain(shown.windowTitle()));
    story += "  window " + seen.back() + "\n";
    HurryCountDown(shown);
  });
  Connect(inspector);
  ASSERT_TRUE(ProgramSession().gConnected) << Said();
  Tell("RecorderConnect");
  // The items that end the program, or the connection the items after them need, are left out.
  test::TryEveryItem(
      *window, inspector, {MenuId::FileExit, MenuId::RecorderDisconnect},
      [&] {
        if (!ProgramSession().gConnected) Connect(inspector);
        EXPECT_TRUE(ProgramSession().gConnected) << "after " << inspector.item << ":\n" << story;
        return ProgramSession().gConnected && test::DeliverPostedEvents();
      },
      [&] {
        faults.MainWindow(*window, inspector.item);
        Tell(inspector.item);
      });
  // The windows only a connected recorder opens were among those looked at.
  const auto looked = [&](const std::string& itemAndTitle) {
    return std::any_of(seen.begin(), seen.end(), [&](const std::string& s) { return s.starts_with(itemAndTitle); });
  };
  for (const char* window : {"RecorderRetrieve: Retrieve Data from Recorder", "RecorderRetrieve: Please Wait !",
                             "RecorderRetrieve: Chart", "SetStartTime1: ", "RecorderStart: Start New Measurement",
                             "MeasOnline: Chart"})
    EXPECT_TRUE(looked(window)) << window << "\n" << story;
  if (GetParam().startsHere) {
    EXPECT_TRUE(looked("RecorderStart: Remove Recorder")) << story;
  }
  EXPECT_TRUE(faults.lines.empty()) << faults.All();
}

// The QBX Vessa, and the live frames of two other families; the Tarvik starts stop at the
// simulated recorder's flash erase before their remove prompt.
INSTANTIATE_TEST_SUITE_P(Recorders, ConnectedFitTest,
                         ::testing::Values(Recorder{QBXVessaNr, true}, Recorder{TarvikTDNr, false},
                                           Recorder{TarvikCompassNr, false}));

}  // namespace
}  // namespace velmora
