/*
 * Decides whether a connect runs over USB or serial and attaches the chosen USB device to the
 * host. ChooseRecorderLink makes the decision and calls USB_ConnectTarvik when a USB device is
 * wanted.
 */
#include "link/usb_link_choice.h"

#include "core/current_logger.h"
#include "core/message_box.h"
#include "core/recorder_families.h"
#include "link/com_host.h"
#include "link/protocol_type_sets.h"

namespace velmora {

bool USB_ConnectTarvik(TComHost& host, UsbBackend& backend, UsbDeviceChooser& chooser, UsbTimeouts timeouts) {
  // The old device goes before the choice, so after a cancel or a failed open the host is left
  // without one.
  host.USB_DisconnectTarvik();
  // The chooser may call this repeatedly; it holds the backend by reference and scans afresh each
  // time.
  const UsbItemLister list = [&backend] {
    return UsbRecorderItems(GetUsbDeviceList(backend, gUsbVendorId, gUsbProductId));
  };
  std::shared_ptr<UsbBusDevice> chosen = chooser.Choose(list);
  if (!chosen) return false;
  host.AttachDevice(std::make_unique<TUsbDevice>(std::move(chosen), timeouts));
  return true;
}

bool AskUseUsb(const RecorderSession& session) {
  if (!session.gProductionMode) return true;
  return ShowMessageBox("Connect to Recorder", "Use USB connection?", MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

bool ChooseRecorderLink(int TypeNr, bool deviceFromWizard, TComHost& host, UsbBackend& backend,
                        UsbDeviceChooser& chooser, const RecorderSession& session, UsbTimeouts timeouts) {
  if (deviceFromWizard) return true;
  if (!IsUsbLineModel(TypeNr)) {
    host.USB_DisconnectTarvik();
    return true;
  }
  // A "no" lets the connect go on and leaves the host as it is.
  if (!AskUseUsb(session)) return true;
  USB_ConnectTarvik(host, backend, chooser, timeouts);
  return host.UsbActive();
}

}  // namespace velmora
