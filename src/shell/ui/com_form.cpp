/*
 * Runs a modal dialog that picks the port power state and a serial port. Execute fills the
 * controls from its arguments, shows the form and copies the choice back only after OK. Confirm
 * stands between the OK button and accept, so text that names no port keeps the dialog open with
 * an error message.
 */
#include "shell/ui/com_form.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "link/port_probe.h"
#include "shell/port_device.h"
#include "core/ui/open_window.h"

namespace velmora {

// Only the ports that open at 9600 Bd are offered; the one in use is added by Fill.
std::function<std::vector<platform::SerialPortEntry>()> TComForm::portLister = [] {
  return AvailablePortsOf(platform::ListSerialPorts(), 9600);
};

TComForm* TComForm::Existing() { return OpenWindowOf<TComForm>(); }

// The controls start without a parent; the layouts they are added to give them one, and with it an
// owner. OkBtn stays null until the button box has created it.
TComForm::TComForm(QWidget* parent)
    : TMasterForm(parent),
      RbPON(new QRadioButton(QStringLiteral("ON"))),
      RbPOFF(new QRadioButton(QStringLiteral("OFF"))),
      AvailablePorts(new QComboBox),
      ErrorLbl(new QLabel),
      OkBtn(nullptr) {
  setObjectName(QStringLiteral("ComForm"));
  setWindowTitle(QStringLiteral("Communication Definition"));
  auto* power = new QGroupBox(QStringLiteral("Port enable / Power :"));
  auto* powerRow = new QHBoxLayout(power);
  powerRow->addWidget(RbPON);
  powerRow->addWidget(RbPOFF);
  auto* ports = new QGroupBox(QStringLiteral("Select communication port"));
  auto* portColumn = new QVBoxLayout(ports);
  AvailablePorts->setObjectName(QStringLiteral("AvailablePorts"));
  AvailablePorts->setEditable(true);  // a device path may be typed
  // Typed text stays in the edit field and is not added to the list when Enter is pressed.
  AvailablePorts->setInsertPolicy(QComboBox::NoInsert);
  AvailablePorts->setMinimumWidth(320);
  portColumn->addWidget(AvailablePorts);
  ErrorLbl->setStyleSheet(QStringLiteral("color: #b00000"));
  ErrorLbl->hide();
  portColumn->addWidget(ErrorLbl);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  OkBtn = buttons->button(QDialogButtonBox::Ok);
  OkBtn->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &TComForm::Confirm);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(content());
  layout->addWidget(power);
  layout->addWidget(ports);
  layout->addWidget(buttons);
}

// The ports found, with the current one always listed (it may be open, or typed).
void TComForm::Fill(bool powerOn, const std::string& port) {
  (powerOn ? RbPON : RbPOFF)->setChecked(true);
  AvailablePorts->clear();
  QString current;
  try {
    current = QString::fromStdString(PortDevicePath(port));
  } catch (const std::invalid_argument&) {
    current.clear();  // a setting that names no port: nothing is selected
  }
  for (const platform::SerialPortEntry& entry : portLister()) {
    AvailablePorts->addItem(QString::fromStdString(entry.devicePath));
    if (!entry.byIdPath.empty())
      AvailablePorts->setItemData(AvailablePorts->count() - 1, QString::fromStdString(entry.byIdPath), Qt::ToolTipRole);
  }
  // A port missing from the list goes in at the top. The search is for the device path, so a
  // setting given as a number must be converted first, as done above.
  if (!current.isEmpty() && AvailablePorts->findText(current) < 0) AvailablePorts->insertItem(0, current);
  AvailablePorts->setCurrentIndex(current.isEmpty() ? -1 : AvailablePorts->findText(current));
}

void TComForm::Confirm() {
  const std::string text = AvailablePorts->currentText().trimmed().toStdString();
  try {
    // Called only for its exception; the path it returns is dropped. The trimmed text itself is
    // kept, so a typed port number remains a number in the setting.
    PortDevicePath(text);
  } catch (const std::invalid_argument& e) {
    ErrorLbl->setText(QString::fromStdString(e.what()));
    ErrorLbl->show();
    return;
  }
  chosen_ = text;
  accept();
}

bool TComForm::Execute(bool& powerOn, std::string& port, QWidget* parent) {
  TComForm form(parent);
  form.Fill(powerOn, port);
  const bool ok = form.ShowModal() == QDialog::Accepted;
  // On cancel both arguments keep their old values. After OK, chosen_ is filled, because Confirm
  // sets it before accepting.
  if (!ok) return false;
  powerOn = form.RbPON->isChecked();
  port = form.chosen_;
  return true;
}

}  // namespace velmora
