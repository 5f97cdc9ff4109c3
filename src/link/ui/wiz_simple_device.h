#pragma once
#include <QFrame>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "link/com_scanner.h"
#include "link/usb_device_list.h"

class QLabel;

namespace velmora {

// One tile of the connection wizard: a port or device, green once a recorder answers there.
// A click selects it; a double click uses it.
class TWizSimpleDevice : public QFrame {
  Q_OBJECT
 public:
  TWizSimpleDevice(const QString& caption, QWidget* parent = nullptr);

  // True when the tile shows a usable recorder.
  virtual bool Refresh() { return true; }
  // Makes the tile's link the program's link (through the link callback the program gave).
  virtual void UseDevice() {}

  void SetSelected(bool value);
  bool Selected() const { return FSelected; }
  std::function<void(TWizSimpleDevice*)> FOnSelect;
  std::function<void(TWizSimpleDevice*)> onDoubleClick;

  QFrame* Shape1;
  QLabel* Label1;
  QFrame* Panel1;
  QLabel* TypeLbl;
  QLabel* SerialLbl;

  // The field's colour: green with a recorder, maroon without.
  void SetReady(bool ready);
  bool Ready() const { return ready_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool FSelected = false;
  bool ready_ = false;
};

// A serial port's tile with the scanner that probes it.
class TWizSimpleDeviceCOM : public TWizSimpleDevice {
  Q_OBJECT
 public:
  // `baud`: the rate the recorder answered at, 0 when none answered yet.
  using UseLink = std::function<void(const std::string& device, std::uint32_t baud)>;
  TWizSimpleDeviceCOM(const std::string& device, const std::string& caption, bool usbSerial, const ScanOptions& options,
                      UseLink useLink, QWidget* parent = nullptr);
  ~TWizSimpleDeviceCOM() override;

  bool Refresh() override;
  void UseDevice() override;
  const std::string& Device() const { return device_; }
  TComScanner* Scanner() const { return FScanner.get(); }

 private:
  std::string device_;
  UseLink useLink_;
  std::unique_ptr<TComScanner> FScanner;
};

// An attached USB recorder's tile: green from the start, as the recorder is known by its
// product string and serial.
class TWizSimpleDeviceUSB : public TWizSimpleDevice {
  Q_OBJECT
 public:
  using UseLink = std::function<void(std::shared_ptr<UsbBusDevice> device)>;
  TWizSimpleDeviceUSB(const UsbWizardDevice& device, UseLink useLink, QWidget* parent = nullptr);

  void UseDevice() override;
  std::uint16_t Serial() const { return FSerial; }
  // A refresh found the recorder again: the tile takes the device of the new list.
  void Renew(std::shared_ptr<UsbBusDevice> device);
  bool stale = false;

 private:
  std::shared_ptr<UsbBusDevice> FDevice;
  std::uint16_t FSerial;
  UseLink useLink_;
};

}  // namespace velmora
