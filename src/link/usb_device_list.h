#pragma once
#include "platform/usb_backend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Every attached device with this vendor and product id; devices whose
// descriptor cannot be read are skipped. The list holds their references.
std::vector<std::shared_ptr<UsbBusDevice>> GetUsbDeviceList(UsbBackend& backend, std::uint16_t AVendor,
                                                            std::uint16_t AProduct);

// One line of the "Select USB device" list: model, two blanks, serial prefix and
// the device release number (the serial) with at least four digits.
struct UsbRecorderItem {
  std::shared_ptr<UsbBusDevice> device;
  std::string text;
};

// The recorders among the devices, in list order; a device that cannot be
// opened is listed as "Device  xxx" and its serial.
std::vector<UsbRecorderItem> UsbRecorderItems(const std::vector<std::shared_ptr<UsbBusDevice>>& devices);

// A USB recorder as the connection wizard shows it on a tile: the model by its product
// string (0 TD, 1 Tilt, 2 CTD, 3 Compass, 4 Zell; an unknown or unreadable one counts as
// a TD) and the serial the recorder keeps as its device release number.
struct UsbWizardDevice {
  std::shared_ptr<UsbBusDevice> device;
  std::uint16_t serial = 0;
  int modelIndex = 0;
};
std::vector<UsbWizardDevice> UsbWizardDevices(const std::vector<std::shared_ptr<UsbBusDevice>>& devices);

// The tile's model text and serial prefix of a model index.
struct UsbTileText {
  std::string_view type;
  std::string_view prefix;
};
UsbTileText UsbTileTextOf(int modelIndex);

// The serials of the listed devices, sorted: a change means a recorder came or went.
std::vector<std::uint16_t> UsbDeviceSerials(const std::vector<std::shared_ptr<UsbBusDevice>>& devices);

}  // namespace velmora
