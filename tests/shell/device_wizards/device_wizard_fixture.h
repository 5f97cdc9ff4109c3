#pragma once
// The main window of the device wizards' tests: in production mode (where the Wizards menu
// shows these wizards), with a message box that answers as its default button but says No to
// repeating a wizard, and the simulated recorder's pseudo-terminal as the machine's only port.
#include <QLabel>

#include <algorithm>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/ui/wizard_handler_form.h"
#include "platform/serial_port_list.h"
#include "shell/main_window_fixture.h"

namespace velmora::test {

class NoRepeatBoxes : public HeadlessMessageBox {
 protected:
  int Present(const MessageBoxRequest& request) override {
    const int answer = HeadlessMessageBox::Present(request);
    return request.caption == "Repeat wizard" ? IDNO : answer;
  }
};

struct DeviceWizardWindow : ConnectingMainWindow {
  void SetUpDeviceWindow(const RArrayOfLoggerType& types) {
    SetUpWindow(Asked::CaptionAndText);
    window.reset();
    StartApplication(types, atVelmora, ProgramSession(), ProgramSettings());
    boxes = std::make_shared<NoRepeatBoxes>();
    SetMessageBoxService(boxes);
    CreateLinkedWindow(Asked::CaptionAndText);
    ProgramSession().gProductionMode = true;  // as the production line's start of the program sets it
    window->connectOptions.now = [] { return EncodeDateTime({2026, 12, 14}, {10, 30, 15, 0}); };
    window->askRetrieveQuestion = [] { return RememberAnswer{false, false}; };  // the memory stays
    window->listSerialPorts = [this] {
      return std::vector<platform::SerialPortEntry>{{"ttySIM", recorder->DevicePath(), ""}};
    };
  }
  void TearDownDeviceWindow() {
    TearDownWindow();
    ProgramSession().gProductionMode = false;
  }

  std::vector<std::string> Boxes() const {
    std::vector<std::string> shown;
    for (const MessageBoxRequest& box : boxes->Presented()) shown.push_back(box.caption + ": " + box.text);
    return shown;
  }
  bool Shown(const std::string& box) const {
    const auto shown = Boxes();
    return std::find(shown.begin(), shown.end(), box) != shown.end();
  }
  std::string Title() const { return window->wizardHost()->titleLabel()->text().toStdString(); }
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (QLabel* label : window->wizardHost()->stepLabels()) steps.push_back(label->text().toStdString());
    return steps;
  }
  // Recorder > Connect, as the user connects before a wizard.
  void ConnectFromMenu() {
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << ::testing::PrintToString(asked) << ::testing::PrintToString(Boxes());
  }
};

}  // namespace velmora::test
