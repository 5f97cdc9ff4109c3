#pragma once
#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/com_scanner.h"
#include "link/ui/wiz_simple_device.h"
#include "platform/serial_port_list.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QHBoxLayout;

namespace velmora {

// What the Recorder page shows of the connected recorder.
struct WizardRecorderInfo {
  std::string typeName;
  std::string recorderName;
  int batteryPerMille = 0;  // the connection's battery estimate, 0..1000
  int memoryPercent = 0;
  int pssm = 0;              // register 45: 0 measuring
  int status = 7;            // register 47
  bool porFault = false;     // the power-down test found a fault
  bool portPowered = false;  // powered from the port lines
  int sequence = 0;
};

// What the wizard asks of the program: the ports, the link and the main window's actions.
struct ConnectionWizardHost {
  std::function<std::vector<platform::SerialPortEntry>()> listPorts;
  ScanOptions scan;
  TWizSimpleDeviceCOM::UseLink useSerialLink;
  // The attached USB recorders (vendor and product of the recorders), and the link to one.
  std::function<std::vector<std::shared_ptr<UsbBusDevice>>()> listUsbDevices;
  TWizSimpleDeviceUSB::UseLink useUsbLink;
  // The system's count of USB arrivals and removals where it has one; without it the
  // wizard compares the device lists.
  std::function<std::optional<std::uint64_t>()> usbChanges;
  std::function<void()> releaseLink;  // closes the port, detaches USB
  std::function<void()> detachUsb;    // traffic goes back to the serial port
  std::function<void(int ms)> pause;
  std::function<bool()> online;
  std::function<bool()> busy;  // a recorder operation reports port errors
  std::function<bool()> connect;
  std::function<bool()> multiStart;  // multi-start mode is on after the connection
  std::function<bool()> retrieve;
  // Nothing when the interval question was cancelled: the action ends there.
  std::function<std::optional<bool>()> defineAndStart;
  std::function<bool()> restart;
  std::function<void()> disconnect;
  std::function<void()> markOffline;
  std::function<WizardRecorderInfo()> recorder;
  bool hideProgramAndStart = false;
};

// "Connection Wizard": a tile for every serial port, green where a recorder answers; the
// chosen tile connects, and the "Recorder" page offers retrieve, program and start,
// restart and disconnect.
class TForm1 : public QDialog {
  Q_OBJECT
 public:
  TForm1(ConnectionWizardHost host, QWidget* parent = nullptr);
  ~TForm1() override;

  // Opens on the "Recorder" page when a recorder is on-line, else on "Connect" with the link released.
  static void Execute(ConnectionWizardHost host, QWidget* parent);
  // Shown by Execute; tests meet the window through it before it runs modally.
  static std::function<void(TForm1&)> shown;

  void RefreshTiles();
  // A device came or went: the tiles follow while the "Connect" page looks for a recorder.
  void DeviceChange();
  void Timer1Timer();
  void NextBtnClick();
  void CloseBtnClick();
  void ActionClick(const QString& action);
  bool OnRecorderPage() const;
  const std::vector<TWizSimpleDeviceCOM*>& ComTiles() const { return FComDevices; }
  const std::vector<TWizSimpleDeviceUSB*>& UsbTiles() const { return FUsbDevices; }

  QStackedWidget* PageControl1;
  QWidget* ConnectSht;
  QWidget* ActionsSht;
  QLabel* ConnectStatusLbl;
  QLabel* RecorderTypeLbl;
  QLabel* RecorderSerialLbl;
  QLabel* BatteryLbl;
  QProgressBar* BatteryBar;
  QLabel* MemoryLbl;
  QProgressBar* MemoryBar;
  QLabel* RecorderMode;
  QLabel* RecorderStatus;
  QPlainTextEdit* LogMemo;
  QLabel* WarningLbl;
  QLabel* RecInPCmodeLbl;
  QLabel* DisconLbl;
  QLabel* SleepLbl;
  QPushButton* NextBtn;
  QPushButton* CloseBtn;
  std::vector<QPushButton*> actionPanels;
  QTimer* Timer1;

 private:
  void ConnectShtShow();
  void ActionsShtShow();
  void Select(TWizSimpleDevice* tile);
  void UseSelected();
  void FreeTiles();
  void RefreshUsbTiles();
  void RefreshComTiles();
  void PlaceTile(TWizSimpleDevice* tile);
  // What the system lists now, for telling a device change.
  std::pair<std::vector<std::string>, std::vector<std::uint64_t>> DeviceSignature() const;
  void ShowPage(QWidget* page);

  ConnectionWizardHost host_;
  QHBoxLayout* Devices;
  std::vector<TWizSimpleDeviceCOM*> FComDevices;
  std::vector<TWizSimpleDeviceUSB*> FUsbDevices;
  std::vector<std::shared_ptr<UsbBusDevice>> FUsbDeviceList;
  std::pair<std::vector<std::string>, std::vector<std::uint64_t>> signature_;
  TWizSimpleDevice* FSelected = nullptr;
  QPushButton* restartPanel_ = nullptr;
};

}  // namespace velmora
