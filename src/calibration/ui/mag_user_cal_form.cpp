/*
 * Guides the user through a compass calibration on the connected recorder, or restores its factory
 * constants. Run shows the dialog and acts on how it ended: a finished calibration and a restore
 * are reported, and any other ending switches the magnetometer off. Start must succeed before
 * Finish is enabled, and it disables Restore. The button methods throw when a command fails; their
 * click handlers catch this, show the message and keep the dialog open.
 */
#include "calibration/ui/mag_user_cal_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "core/global_variables.h"
#include "core/message_box.h"
#include "link/link_session.h"
#include "link/recorder_identity.h"

namespace velmora {
namespace {

// Compass calibration commands of the recorder link.
constexpr uint8_t kCmdCompassSetup = 52;   // sub "d": calibration set-up, sub 0: magnetometer off
constexpr uint8_t kCmdCompassSetup2 = 56;  // sub "L": second set-up step
constexpr uint8_t kCmdCompassText = 50;    // a text command to the magnetometer
constexpr int kTextAnswerLength = 12;
constexpr int kFirstRestoreRegister = 430;

void Inform(const std::string& text) { ShowMessageBox("Information", text, MB_OK | MB_ICONINFORMATION); }

}  // namespace

// The index must be 0 to 5, as it picks the prefix unchecked: index 2 gives "wF110" followed by
// the value in hex.
std::string FactoryRestoreText(int index, uint8_t value) {
  static constexpr const char* kPrefixes[] = {"wF10E", "wF10F", "wF110", "wF111", "wF112", "wF113"};
  return kPrefixes[index] + ByteToHex2(value);
}

TMagUserCalForm::TMagUserCalForm(LinkSession& link, QWidget* parent, const RecorderSession& session)
    : QDialog(parent), link_(link), session_(session) {
  setObjectName(QStringLiteral("MagUserCalForm"));
  setWindowTitle(QStringLiteral("Compass User Calibration"));
  auto label = [this](const char* name, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  auto button = [this](const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps Enter on the Start button, which is made the default below, when another button has
    // the focus.
    b->setAutoDefault(false);
    return b;
  };
  start1Lbl_ = label("Start1Lbl", "To start the calibration process click the Start button");
  start2Lbl_ = label("Start2Lbl", "Do not disconnect the logger. Perform the  calibration");
  start3Lbl_ = label("Start3lbl", "as described in the user manual.");
  finishLbl_ = label("FinishLbl", "When finished calibrating click the Finish button");
  startBtn_ = button("StartBtn", "Start");
  finishBtn_ = button("FinishBtn", "Finish");
  cancelBtn_ = button("CancelBtn", "Cancel");
  defaultBtn_ = button("DefaultBtn", "Restore compass to factory calibration");
  startBtn_->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  for (QLabel* l : {start1Lbl_, start2Lbl_, start3Lbl_, finishLbl_}) layout->addWidget(l);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {startBtn_, finishBtn_, cancelBtn_}) buttons->addWidget(b);
  layout->addLayout(buttons);
  layout->addWidget(defaultBtn_);

  // An error leaves the dialog open; only a command the recorder accepted closes it with success.
  connect(startBtn_, &QPushButton::clicked, this, [this] {
    // Exceptions are caught inside the handler because they must not travel through Qt's event
    // loop.
    try {
      StartBtnClick();
    } catch (const std::exception& e) {
      ShowError(e.what());
    }
  });
  connect(finishBtn_, &QPushButton::clicked, this, [this] {
    try {
      FinishBtnClick();
      // Skipped when the finish command throws, so Finish stays enabled and can be clicked again.
      accept();
    } catch (const std::exception& e) {
      ShowError(e.what());
    }
  });
  connect(defaultBtn_, &QPushButton::clicked, this, [this] {
    try {
      DefaultBtnClick();
      // A result code of its own lets Run tell a restore from a finished calibration.
      done(kRetry);
    } catch (const std::exception& e) {
      ShowError(e.what());
      Ready();  // Start or Restore can be tried again, or Cancel
    }
  });
  connect(cancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns true however the dialog ended. A failure to switch the magnetometer off is thrown on to
// the caller.
bool TMagUserCalForm::Execute(LinkSession& link, QWidget* parent, const RecorderSession& session) {
  TMagUserCalForm form(link, parent, session);
  form.Run();
  return true;
}

void TMagUserCalForm::Ready() {
  defaultBtn_->setEnabled(true);
  startBtn_->setEnabled(true);
  finishBtn_->setEnabled(false);
  start1Lbl_->setVisible(true);
  start2Lbl_->setVisible(false);
  start3Lbl_->setVisible(false);
  finishLbl_->setVisible(false);
}

int TMagUserCalForm::Run() {
  Ready();
  const int result = exec();
  if (result == QDialog::Accepted) {
    Inform("The calibration is finished\r\nPlease check the results");
  } else if (result == kRetry) {
    Inform("Factory calibration constants restored");
  } else {
    // Reached by Cancel and also by Escape or closing the window, which Qt treats as a rejection.
    // The dialog is already closed, so the error goes to the caller and not to a click handler.
    if (!SendSub(kCmdCompassSetup, 0, 0)) throw std::runtime_error("Could not turn off HMC");
    Wait(10);
  }
  return result;
}

void TMagUserCalForm::StartBtnClick() {
  ShowMessageBox("Information", "Please hold/place the logger in a horizontal position\r\nBefore clicking OK",
                 MB_OK | MB_ICONINFORMATION);
  // The three commands build on each other and each is given time to take effect. A failure throws
  // before the labels and buttons change, so Start remains available for another try.
  if (!SendSub(kCmdCompassSetup, 'd', 'd')) throw std::runtime_error("Could not setup logger");
  Wait(1000);
  if (!SendSub(kCmdCompassSetup2, 'L', 'L')) throw std::runtime_error("Could not setup logger");
  Wait(100);
  if (!SendText("w71")) throw std::runtime_error("Could not start User Calibration");
  Wait(100);
  start1Lbl_->setVisible(false);
  start2Lbl_->setVisible(true);
  start3Lbl_->setVisible(true);
  finishLbl_->setVisible(true);
  // From here only Finish or Cancel is possible, so a restore cannot interrupt a running
  // calibration.
  startBtn_->setEnabled(false);
  defaultBtn_->setEnabled(false);
  finishBtn_->setEnabled(true);
}

void TMagUserCalForm::FinishBtnClick() {
  if (!SendText("w7E")) throw std::runtime_error("Could not finish User Calibration");
  Wait(2000);
}

void TMagUserCalForm::DefaultBtnClick() {
  start1Lbl_->setVisible(false);
  start2Lbl_->setVisible(false);
  start3Lbl_->setVisible(false);
  // Start and Restore are locked while the commands run; after a failure the click handler calls
  // Ready to unlock them.
  startBtn_->setEnabled(false);
  defaultBtn_->setEnabled(false);
  Wait(500);
  if (!SendSub(kCmdCompassSetup, 'd', 'd')) throw std::runtime_error("Could not setup logger");
  Wait(1000);
  bool all = true;
  for (int i = 0; i < 6; ++i) {
    // Registers 430 to 435 match the six prefixes in order, so i = 2 sends register 432 with
    // "wF110".
    const int reg = kFirstRestoreRegister + i;
    const RegisterImage& rid = session_.gRidImage;
    const uint8_t value = rid.contains(std::size_t(reg)) ? rid[std::size_t(reg)] : 0;
    // The send stands to the left of && because the right side would be skipped once all is false.
    all = SendText(FactoryRestoreText(i, value)) && all;  // all six go out even when one fails
    Wait(10);
  }
  Wait(1000);
  if (!all) throw std::runtime_error("Could not setup logger");
}

bool TMagUserCalForm::SendSub(uint8_t command, uint8_t sub, uint8_t expected) {
  if (!link_.SendCommandSub(command, 2, sub)) return false;
  // Success needs the expected byte as well as the acknowledgement: 'd' and 'L' come back as sent,
  // and switching off is answered with 0.
  return link_.gIoBuffer[1] == expected && link_.gIoBuffer[2] == kAck;
}

bool TMagUserCalForm::SendText(const std::string& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  // The length travels as one byte, so a text may have at most 255 characters.
  return link_.SendCommandSubText(kCmdCompassText, kTextAnswerLength, uint8_t(text.size()),
                                  std::span<const uint8_t>(bytes, text.size()));
}

void TMagUserCalForm::Wait(uint16_t ms) { link_.gDelay.Delay(ms); }

void TMagUserCalForm::ShowError(const std::string& text) { ShowMessageBox("Error", text, MB_OK | MB_ICONERROR); }

}  // namespace velmora
