/*
 * Finds the attached recorders and gives them readable names. GetUsbDeviceList filters the
 * backend's devices by vendor and product id, and the other list functions work on its result. The
 * model comes from the product string, which needs the device opened for a moment; the serial
 * comes from the device descriptor, which is read without opening. A model index is a row number
 * in kProductRules and in kTileTexts alike, so both tables must keep the same order.
 */
#include "link/usb_device_list.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace velmora {
namespace {

// The product string is searched for `contains`, with case counting; `model` and `prefix` are what
// the device list shows.
struct ProductRule {
  std::string_view contains;
  std::string_view model;
  std::string_view prefix;
};

// First match wins; an unknown product is shown as a TD.
constexpr std::array<ProductRule, 5> kProductRules{{
    {"Tarvik TD", "Tarvik TD", "D"},
    {"Tarvik Tilt", "Tarvik Tilt", "SXL"},
    {"Tarvik CTD", "Tarvik CTD", "A"},
    {"Tarvik Compass", "Tarvik compass", "SCL"},
    {"Tarvik Zell", "Tarvik Zell USB", "LTL"},
}};
constexpr ProductRule kUnknownProduct{"", "Tarvik TD", "D"};
constexpr std::uint8_t kProductStringIndex = 2;
// The string is cut to this length before the search, so a model name must lie within its first 23
// characters.
constexpr std::size_t kProductStringMax = 23;

// Returns a reference into static data, not a copy: UsbWizardDevices compares its address and
// derives the row number from it.
const ProductRule& ruleFor(std::string_view product) {
  for (const ProductRule& rule : kProductRules)
    if (product.find(rule.contains) != std::string_view::npos) return rule;
  return kUnknownProduct;
}

// The product string of a device, read with the device opened for it; empty when it cannot be read.
std::string ProductString(UsbBusDevice& device) {
  if (device.open() != 0) return {};
  std::string product;
  if (device.stringDescriptor(kProductStringIndex, product) != 0) product.clear();
  device.close();
  if (product.size() > kProductStringMax) product.resize(kProductStringMax);
  return product;
}

// The tiles spell the compass with a capital, unlike the device list.
constexpr std::array<UsbTileText, 5> kTileTexts{{
    {"Tarvik TD", "D"},
    {"Tarvik Tilt", "SXL"},
    {"Tarvik CTD", "A"},
    {"Tarvik Compass", "SCL"},
    {"Tarvik Zell USB", "LTL"},
}};

}  // namespace

std::vector<std::shared_ptr<UsbBusDevice>> GetUsbDeviceList(UsbBackend& backend, std::uint16_t AVendor,
                                                            std::uint16_t AProduct) {
  std::vector<std::shared_ptr<UsbBusDevice>> result;
  for (auto& device : backend.devices()) {
    UsbDeviceDescriptor d;
    if (device->descriptor(d) != 0) continue;
    if (d.vendorId == AVendor && d.productId == AProduct) result.push_back(device);
  }
  return result;
}

std::vector<UsbRecorderItem> UsbRecorderItems(const std::vector<std::shared_ptr<UsbBusDevice>>& devices) {
  std::vector<UsbRecorderItem> items;
  for (const auto& device : devices) {
    // These texts stay when the device cannot be opened. One that opens but gives no product
    // string goes through ruleFor and is shown as a TD.
    std::string_view model = "Device";
    std::string_view prefix = "xxx";
    if (device->open() == 0) {
      std::string product;
      if (device->stringDescriptor(kProductStringIndex, product) != 0) product.clear();
      if (product.size() > kProductStringMax) product.resize(kProductStringMax);
      const ProductRule& rule = ruleFor(product);
      model = rule.model;
      prefix = rule.prefix;
      device->close();
    }
    UsbDeviceDescriptor d;
    if (device->descriptor(d) != 0) continue;
    char serial[16];
    // The release number is printed as a plain decimal, not as BCD digits: 0x0123 is 291 and gives
    // "0291". The largest, 65535, has five digits and fits the buffer.
    std::snprintf(serial, sizeof serial, "%04u", static_cast<unsigned>(d.bcdDevice));
    items.push_back({device, std::string(model) + "  " + std::string(prefix) + serial});
  }
  return items;
}

std::vector<UsbWizardDevice> UsbWizardDevices(const std::vector<std::shared_ptr<UsbBusDevice>>& devices) {
  std::vector<UsbWizardDevice> result;
  for (const auto& device : devices) {
    const std::string product = ProductString(*device);
    UsbDeviceDescriptor d;
    if (device->descriptor(d) != 0) continue;
    const ProductRule& rule = ruleFor(product);
    // The distance from the table's start is the row: the Compass rule gives 3. The unknown rule
    // lies outside the array, where such a subtraction has no meaning, so it is tested first and
    // counts as row 0.
    const int index = &rule == &kUnknownProduct ? 0 : int(&rule - kProductRules.data());
    result.push_back({device, d.bcdDevice, index});
  }
  return result;
}

// An index outside the table gets the TD texts, the same fallback as for an unknown product.
UsbTileText UsbTileTextOf(int modelIndex) {
  return modelIndex >= 0 && std::size_t(modelIndex) < kTileTexts.size() ? kTileTexts[std::size_t(modelIndex)]
                                                                        : kTileTexts[0];
}

std::vector<std::uint16_t> UsbDeviceSerials(const std::vector<std::shared_ptr<UsbBusDevice>>& devices) {
  std::vector<std::uint16_t> serials;
  for (const auto& device : devices) {
    UsbDeviceDescriptor d;
    if (device->descriptor(d) == 0) serials.push_back(d.bcdDevice);
  }
  // Sorted, two scans compare equal when the backend merely lists the same devices in another
  // order. Equal serials are all kept, so a second recorder with the same number still changes the
  // list.
  std::sort(serials.begin(), serials.end());
  return serials;
}

}  // namespace velmora
