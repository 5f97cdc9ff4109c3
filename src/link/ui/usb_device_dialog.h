#pragma once
#include "core/ui/master_form.h"
#include "link/usb_link_choice.h"

class QListWidget;
class QPushButton;

namespace velmora {

// "Select USB device": the recorders attached now, the first one selected; the
// list follows devices that come or go while it is open.
class TUsbDeviceForm : public TMasterForm {
  Q_OBJECT
 public:
  TUsbDeviceForm(UsbItemLister lister, QWidget* parent = nullptr);

  QListWidget* deviceList() const { return list_; }
  QPushButton* okButton() const { return ok_; }
  std::shared_ptr<UsbBusDevice> Chosen() const;
  // Lists the devices again, keeping the selection when its recorder is still there.
  void Refresh();
  static TUsbDeviceForm* Existing();

 private:
  UsbItemLister lister_;
  std::vector<UsbRecorderItem> items_;
  QListWidget* list_;
  QPushButton* ok_;
};

// The device choice of a connect, shown as that dialog.
class QtUsbDeviceChooser : public UsbDeviceChooser {
 public:
  explicit QtUsbDeviceChooser(QWidget* parent = nullptr) : parent_(parent) {}
  std::shared_ptr<UsbBusDevice> Choose(const UsbItemLister& list) override;

 private:
  QWidget* parent_;
};

}  // namespace velmora
