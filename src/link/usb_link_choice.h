#pragma once
// Choosing the link for a connect: the USB recorders are attached through the
// "Select USB device" choice, every other model talks through the serial port.
#include "link/usb_device.h"
#include "link/usb_device_list.h"

#include <functional>
#include <memory>
#include <vector>

namespace velmora {

class TComHost;
struct RecorderSession;

// The recorders attached now; called again whenever devices come or go.
using UsbItemLister = std::function<std::vector<UsbRecorderItem>()>;

// The "Select USB device" choice: shows the listed recorders with the first
// one selected and returns the device of the one the user took, or nullptr
// when the user cancelled (also the only way out of an empty list).
class UsbDeviceChooser {
 public:
  virtual ~UsbDeviceChooser() = default;
  virtual std::shared_ptr<UsbBusDevice> Choose(const UsbItemLister& list) = 0;
};

// Detaches any USB device, lets the user choose among the attached recorders
// of vendor 0x04D8 and product 0xF647, and attaches the chosen one. Returns
// false when the user cancelled (the link is then serial). A device that
// cannot be opened throws UsbDeviceError with its text; nothing is attached.
bool USB_ConnectTarvik(TComHost& host, UsbBackend& backend, UsbDeviceChooser& chooser, UsbTimeouts timeouts = {});

// "Use USB connection?": asked only in production mode, yes otherwise.
bool AskUseUsb(const RecorderSession& session);

// The link choice at the start of a connect. Unless a device tile of the
// connection wizard chose the link already, a USB model offers the device
// choice (when AskUseUsb agrees) and every other model drops any USB device.
// False when the connect must stop because no USB device was attached.
// UsbDeviceError from opening the chosen device reaches the caller.
bool ChooseRecorderLink(int TypeNr, bool deviceFromWizard, TComHost& host, UsbBackend& backend,
                        UsbDeviceChooser& chooser, const RecorderSession& session, UsbTimeouts timeouts = {});

}  // namespace velmora
