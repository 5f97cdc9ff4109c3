#pragma once
#include "platform/usb_backend.h"

#include <cstdint>
#include <memory>
#include <string>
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

}  // namespace velmora
