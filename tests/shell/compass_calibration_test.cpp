// Recorder > Compass user calibration against the simulated compass recorder, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "calibration/ui/mag_user_cal_form.h"
#include "core/checksum.h"
#include "core/message_box.h"
#include "main_window_fixture.h"

namespace velmora {
namespace {

// The values include 0x00 and 0x0A so that a lost leading zero shows in the text sent, and 0x9F to
// 0xFF so that lower-case hex digits would.
constexpr uint8_t kFactoryValues[6] = {0x00, 0x0A, 0x9F, 0xA0, 0xFF, 0x3C};

// A test calls Connect first, as it makes the menu item usable and creates the message boxes that
// Messages reads. RunDialog then works the window, and Commands and Messages tell what reached the
// recorder and the user.
class CompassCalibrationTest : public ::testing::Test, protected test::ConnectingMainWindow {
 protected:
  void SetUp() override { SetUpWindow(Asked::Text); }
  void TearDown() override { TearDownWindow(); }

  // A compass recorder whose RID holds the factory values in registers 430..435, and that
  // answers the calibration commands as its magnetometer does.
  void Connect() {
    const test::RecorderSetup r{
        .type = TarvikCompassNr, .firmware = gLatestFwVersion[TarvikCompassNr], .serial = 77, .pssm = 2};
    RegisterImage rid = test::RidFor(r);
    for (int i = 0; i < 6; ++i) rid[430 + i] = kFactoryValues[i];
    // The seal comes after registers 430 to 435 are filled, and the simulated recorder is built
    // from the sealed image.
    test::SealSettings(rid, r);
    sim::SimModel model = test::SimModelOf(r, rid, test::RamFor(r));
    model.commands[52] = {.form = sim::SimForm::SubCommand, .echoSub = true};
    model.commands[56] = {.form = sim::SimForm::SubCommand, .echoSub = true};
    model.commands[50] = {.form = sim::SimForm::SubCommand, .subIsLength = true};
    StartSimRecorder(r.type, std::move(model));
    recorder->SetAnswer(50, std::vector<uint8_t>(12, 0x55));
    PlugRecorder();
    window->action(MenuId::RecorderConnect)->trigger();
    ASSERT_TRUE(ProgramSession().gConnected) << (asked.empty() ? std::string() : asked.back());
    // The connection sends commands of its own; clearing the log leaves just those of the
    // calibration window for Commands.
    recorder->ClearLog();
    // The box service is replaced only after the connection, so Messages holds nothing the
    // connection asked.
    boxes = std::make_shared<HeadlessMessageBox>(true);
    SetMessageBoxService(boxes);
  }

  // Opens the window from the menu and works it with `steps` while it is shown.
  void RunDialog(std::function<void(TMagUserCalForm&)> steps) {
    window->RefreshMenus();
    QAction* item = window->action(MenuId::RecorderCompassUserCal);
    ASSERT_TRUE(item->isVisible() && item->isEnabled());
    bool ran = false;
    // The menu item opens a modal window and does not return until that closes. The steps must
    // therefore be queued beforehand, to run inside the window's own event loop.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TMagUserCalForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->windowTitle(), "Compass User Calibration");
      // A failed ASSERT leaves only this lambda, so the flag tells the outer method whether the
      // steps were reached.
      ran = true;
      steps(*form);
      // A window left open would keep the trigger from returning. Steps that do not close it thus
      // end with Cancel, whose command 52:0 appears in the log.
      if (form->isVisible()) Click(*form, "CancelBtn");
    });
    item->trigger();
    EXPECT_TRUE(ran);
  }

  // Clicking a disabled button does nothing in Qt, so the state is checked first to make the
  // failure name the button. A failed check leaves this method but not the calling steps.
  static void Click(TMagUserCalForm& form, const char* name) {
    auto* button = form.findChild<QPushButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
  }

  // The commands the recorder took: command byte and the bytes sent after it.
  std::vector<std::string> Commands() const {
    std::vector<std::string> out;
    for (const sim::SimDataWrite& w : recorder->DataWrites()) {
      std::string text = std::to_string(w.command) + ":";
      // Command 50 carries text, so its bytes stay as characters, its leading length byte
      // included. For other commands the first byte is written as a number: 52 with byte 100 gives
      // "52:100".
      for (std::size_t i = 0; i < w.data.size(); ++i)
        text += i == 0 && w.command != 50 ? std::to_string(w.data[i]) : std::string(1, char(w.data[i]));
      out.push_back(text);
    }
    return out;
  }

  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const MessageBoxRequest& r : boxes->Presented()) out.push_back(r.text);
    return out;
  }

  // Builds the form in which command 50 sends its text: "w71" becomes a byte of value 3 followed
  // by the three characters.
  static std::string Text(const std::string& s) { return std::string(1, char(s.size())) + s; }
};

// After "wF1" come two hex digits counting from 0E to 13, then the register's value: register 431
// holds 0x0A and gives "wF10F0A".
TEST_F(CompassCalibrationTest, RestoreSendsTheFactoryValuesOfTheRid) {
  Connect();
  RunDialog([](TMagUserCalForm& form) { Click(form, "DefaultBtn"); });
  std::vector<std::string> expected{"52:100"};
  for (const char* text : {"wF10E00", "wF10F0A", "wF1109F", "wF111A0", "wF112FF", "wF1133C"})
    expected.push_back("50:" + Text(text));
  EXPECT_EQ(Commands(), expected);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Factory calibration constants restored"});
}

TEST_F(CompassCalibrationTest, StartAndFinishRunTheMagnetometersCalibration) {
  Connect();
  RunDialog([](TMagUserCalForm& form) {
    EXPECT_TRUE(form.findChild<QLabel*>("Start1Lbl")->isVisibleTo(&form));
    EXPECT_FALSE(form.findChild<QPushButton*>("FinishBtn")->isEnabled());
    Click(form, "StartBtn");
    EXPECT_FALSE(form.findChild<QLabel*>("Start1Lbl")->isVisibleTo(&form));
    EXPECT_TRUE(form.findChild<QLabel*>("FinishLbl")->isVisibleTo(&form));
    EXPECT_FALSE(form.findChild<QPushButton*>("DefaultBtn")->isEnabled());
    Click(form, "FinishBtn");
    EXPECT_FALSE(form.isVisible());
  });
  // A successful Finish closes the window itself, so RunDialog clicks no Cancel and no 52:0
  // follows.
  EXPECT_EQ(Commands(), (std::vector<std::string>{"52:100", "56:76", "50:" + Text("w71"), "50:" + Text("w7E")}));
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"Please hold/place the logger in a horizontal position\r\nBefore clicking OK",
                                      "The calibration is finished\r\nPlease check the results"}));
}

TEST_F(CompassCalibrationTest, AFinishTheRecorderDidNotTakeIsNoSuccess) {
  Connect();
  RunDialog([this](TMagUserCalForm& form) {
    Click(form, "StartBtn");
    recorder->faults.silent = true;
    Click(form, "FinishBtn");
    EXPECT_TRUE(form.isVisible()) << "the window stays for another try";
    // The recorder must answer again before the steps end, because RunDialog's Cancel follows and
    // its 52:0 is expected as the last command.
    recorder->faults.silent = false;
    // Cancel then turns the magnetometer off.
  });
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "Could not finish User Calibration");
  const std::vector<std::string> commands = Commands();
  ASSERT_FALSE(commands.empty());
  EXPECT_EQ(commands.back(), "52:0");
}

// With empty steps RunDialog goes straight to Cancel, which sends the turn-off even though nothing
// was started.
TEST_F(CompassCalibrationTest, CancelRightAwaySendsOnlyTheTurnOff) {
  Connect();
  RunDialog([](TMagUserCalForm&) {});
  EXPECT_EQ(Commands(), std::vector<std::string>{"52:0"});
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CompassCalibrationTest, AWrongSetUpAnswerStopsTheStart) {
  Connect();
  // 'd' is 100, the correct echo of the sub-command; only the byte after it is wrong. Start must
  // check that too and stop before sending command 56.
  recorder->QueueAnswer(52, {'d', 'X'});
  RunDialog([](TMagUserCalForm& form) {
    Click(form, "StartBtn");
    EXPECT_TRUE(form.findChild<QPushButton*>("StartBtn")->isEnabled()) << "Start can be tried again";
  });
  EXPECT_EQ(Commands(), (std::vector<std::string>{"52:100", "52:0"}));
  const std::vector<std::string> messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "Could not setup logger");
}

}  // namespace
}  // namespace velmora
