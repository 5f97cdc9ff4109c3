// Wizards > BootLoader (new firmware for the satellite tag) and Wizards > Test HR calculations
// (the heart-rate recorders' own calculation fed with recorded samples), with the shared steps
// they use: the data folder and the search for the recorder's serial port.
#include <QFileDialog>
#include <QMetaObject>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/current_logger.h"
#include "core/dat_format.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/per_model_tables.h"
#include "core/wizard_handler.h"
#include "devices/boot_loader.h"
#include "devices/heart_rate_test.h"
#include "link/link_session.h"
#include "platform/serial_port_list.h"
#include "shell/file_copy.h"
#include "shell/ui/boot_loader_form.h"
#include "shell/ui/command_guard.h"
#include "shell/ui/main_window.h"
#include "shell/ui/test_hr_calc_form.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFirmwareName = "PTH.hex";

TWizardActionResult Result(bool ok) { return ok ? wrOK : wrAbort; }

}  // namespace

// "Set directory": nothing to choose while a recorder is on line.
TWizardActionResult MainWindow::SetDirectoryWizardStep() {
  if (!session_.gConnected) SelectDirectories();
  return wrOK;
}

// "Select COM-port": each serial port of the machine that opens is offered until the user
// takes one; the port found last stays selected when the user cancels.
TWizardActionResult MainWindow::ComPortWizardStep() {
  if (!linkSession_) return wrAbort;
  LinkSession& link = *linkSession_;
  const int type = int(CurrentLogger().TypeNr());
  const std::string question =
      gPowOnTypes[type] ? "Did the yellow PC-com light turn on?" : "Is the Tarvik cable connected to this port?";
  const std::string before = link.settings.gComPort;
  link.CloseComPort();
  const auto ports = listSerialPorts ? listSerialPorts() : platform::ListSerialPorts();
  for (const platform::SerialPortEntry& port : ports) {
    link.settings.gComPort = port.devicePath;
    if (!link.OpenComPort(type)) continue;
    const int answer = ShowMessageBox("Com Port Wizard", port.name + "\r" + question,
                                      MB_YESNOCANCEL | MB_ICONQUESTION | MB_SETFOREGROUND);
    if (answer == IDYES) {
      SetPanelText(kPanelPort, QStringLiteral("PowOn"));
      UpdateStatusBarConnectionInfo(false);
      form_->typeIni.communication.gComPortNr = port.devicePath;
      form_->WriteTypeIniFile();  // stores the port
      return wrOK;
    }
    if (answer == IDCANCEL) return wrAbort;
  }
  link.settings.gComPort = before;
  link.CloseComPort();
  SetPanelText(kPanelPort, QStringLiteral("-Off-"));
  UpdateStatusBarConnectionInfo(false);
  ShowMessageBox("",
                 "There are no other ports available, make sure that the cable/box is connected to the computer, "
                 "turned on and not in use by any other program",
                 MB_ICONWARNING | MB_SETFOREGROUND);
  return wrAbort;
}

// "Copy PTH files to subdir": the firmware beside the program goes to the data folder.
TWizardActionResult MainWindow::CopyFirmwareStep() {
  const fs::path firmware = form_->Dir / kFirmwareName;
  if (!fs::exists(firmware)) {
    ShowMessageBox(firmware.string(), " NOT FOUND", MB_ICONERROR | MB_SETFOREGROUND);
    return wrAbort;
  }
  return Result(TryCopyFile(firmware, fs::path(form_->GetDataPath()) / kFirmwareName, true));
}

// "New Firmware to PT Hessal": the tag's register image is written back once the firmware is in.
TWizardActionResult MainWindow::NewFirmwareStep() {
  if (!linkSession_) return wrAbort;
  const fs::path firmware = form_->Dir / kFirmwareName;
  fs::path readBack = firmware;
  readBack.replace_extension(".HXI");
  session_.gSettingsImage = session_.gRidImage;
  const std::size_t count = std::min<std::size_t>(CurrentLogger().GetMaxIndSize(), session_.gSettingsImage.highest());
  BootLoader loader(*linkSession_, int(CurrentLogger().TypeNr()));
  const BootLoaderOutcome outcome =
      loader.LoadFirmware(firmware, readBack, session_.gSettingsImage.registers().first(count), TBLForm::Execute());
  // A failed transfer has been told; the wizard still offers the next tag.
  return Result(outcome != BootLoaderOutcome::Stopped);
}

std::unique_ptr<TWizardHandler> MainWindow::MakeBootLoaderWizard() {
  return std::make_unique<TWizardHandler>(
      "Run BootLoader",
      std::vector<std::string>{"Set directory", "Select COM-port", "Connect to PT Hessal", "Copy PTH files to subdir",
                               "Start BootLoader", "New Firmware to PT Hessal", "Repeat Wizard"},
      std::vector<TWizardAction>{
          [this] { return SetDirectoryWizardStep(); }, [this] { return ComPortWizardStep(); },
          [this] { return Result(DoConnectAndGetId(std::nullopt) && session_.gConnected); },
          [this] { return CopyFirmwareStep(); },
          [this] {
            if (!linkSession_) return wrAbort;
            return Result(BootLoader(*linkSession_, int(CurrentLogger().TypeNr())).EnterBootMode());
          },
          [this] { return NewFirmwareStep(); },
          [this] {
            if (ShowMessageBox("Repeat wizard", "Would you like to repeat the wizard for another logger?",
                               MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES)
              QMetaObject::invokeMethod(
                  this, [this] { RunGuarded(*this, [this] { HandleMenuItem(MenuId::WizardBootLoader); }); },
                  Qt::QueuedConnection);
            return wrOK;
          }});
}

// "Select HAT file": the recorded samples; the test runs only on a .HAT file.
TWizardActionResult MainWindow::SelectHatFileStep() {
  const QString title = QStringLiteral("Select a *.HAT file");
  const QString folder = QString::fromStdString(
      CurrentLogger().UserDefOn() && !form_->UserDataPath.empty() ? form_->GetDataPath() : gTypeDir);
  const QString filter = QStringLiteral("Text file(*.HAT)(*.HAT)");
  std::string chosen;
  if (chooseOpenFile) {
    chosen = chooseOpenFile(title, folder, filter, QString());
  } else {
    chosen = QFileDialog::getOpenFileName(this, title, folder, filter).toStdString();
  }
  hatFile_ = chosen;
  std::string extension = fs::path(chosen).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return Result(!chosen.empty() && extension == ".HAT");
}

TWizardActionResult MainWindow::TestHrCalculationsStep() {
  if (!linkSession_) return wrAbort;
  TTestHRcalc::ClearStop();
  HeartRateTest test(
      *linkSession_, [](const std::string& line) { TTestHRcalc::AddLine(line); },
      [] { return TTestHRcalc::StopRequested(); });
  return Result(test.Run(hatFile_, settings_.datFormat.gDatFieldSeparator));
}

std::unique_ptr<TWizardHandler> MainWindow::MakeHrTestWizard() {
  return std::make_unique<TWizardHandler>(
      "Test HR calculations",
      std::vector<std::string>{"Recorder Type", "Insert Recorder", "Connection", "Select HAT file", "Test calculations",
                               "Repeat Wizard"},
      std::vector<TWizardAction>{[this] { return session_.gConnected ? wrOK : Result(ChooseRecorderType()); },
                                 [this] { return InsertRecorderStep(session_); },
                                 [this] { return Result(DoConnectAndGetId(std::nullopt) && session_.gConnected); },
                                 [this] { return SelectHatFileStep(); }, [this] { return TestHrCalculationsStep(); },
                                 [this] { return RepeatWizardStep(MenuId::WizardTestHr); }});
}

// Wizards > Com Box Connection (Cable Connection for the cable models): the one step that
// finds the port the recorder's box or cable is on.
std::unique_ptr<TWizardHandler> MainWindow::MakeComBoxWizard() {
  const bool cable = gCableResetTypes[CurrentLogger().TypeNr()];
  return std::make_unique<TWizardHandler>(connectionWizardCaption_,
                                          std::vector<std::string>{cable ? "Check Cable" : "Check Yellow Light"},
                                          std::vector<TWizardAction>{[this] { return ComPortWizardStep(); }});
}

void MainWindow::RegisterDeviceWizardItems(MenuCommands& commands) {
  const auto built = [this] { return form_ && StepWizardsBuilt(); };
  commands.BindWhen(MenuId::WizardBootLoader, built, [this] { RunShellWizard(MenuId::WizardBootLoader); });
  commands.BindWhen(MenuId::WizardTestHr, built, [this] { RunShellWizard(MenuId::WizardTestHr); });
  commands.BindWhen(MenuId::WizardComBox, built, [this] {
    // The box wizard is named after the connection of the model current now.
    if (const auto made = wizards_.find(MenuId::WizardComBox); made != wizards_.end())
      made->second->SetCaption(connectionWizardCaption_);
    RunShellWizard(MenuId::WizardComBox);
  });
}

}  // namespace velmora
