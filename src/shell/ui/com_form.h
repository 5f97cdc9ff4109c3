#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/ui/master_form.h"
#include "platform/serial_port_list.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace velmora {

// "Communication Definition": whether the port powers the recorder, and the
// port: one of the serial ports found on this machine, or a typed device path
// (a USB adapter's by-id link, a pseudo-terminal).
class TComForm : public TMasterForm {
  Q_OBJECT
 public:
  explicit TComForm(QWidget* parent = nullptr);

  // True when closed with OK; then both arguments hold the new choice. `port` is a
  // port setting: a number of the built-in ports or a device path.
  static bool Execute(bool& powerOn, std::string& port, QWidget* parent = nullptr);
  // The ports offered; tests give their own list.
  static std::function<std::vector<platform::SerialPortEntry>()> portLister;
  // The dialog while it is shown.
  static TComForm* Existing();

  QComboBox* availablePorts() const { return AvailablePorts; }
  QRadioButton* powerOnButton() const { return RbPON; }
  QRadioButton* powerOffButton() const { return RbPOFF; }
  QPushButton* okButton() const { return OkBtn; }
  QLabel* errorLabel() const { return ErrorLbl; }

 private:
  void Fill(bool powerOn, const std::string& port);
  void Confirm();

  QRadioButton* RbPON;
  QRadioButton* RbPOFF;
  QComboBox* AvailablePorts;
  QLabel* ErrorLbl;
  QPushButton* OkBtn;
  std::string chosen_;
};

}  // namespace velmora
