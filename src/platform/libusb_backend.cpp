/*
 * Implements the USB backend interface on libusb. The backend creates one library context and
 * shares it with its device objects and the hot-plug watch, so the library shuts down only after
 * the last holder is gone. A device object starts as a counted reference that can already be asked
 * for its descriptors; open() must succeed before transfers, claims, string reads or a reset,
 * which otherwise return LIBUSB_ERROR_NO_DEVICE. Where hot-plug is supported, a background thread
 * drives a change counter that callers can compare between polls.
 */
#include "platform/usb_backend.h"

#include <libusb.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace velmora {
namespace {

using ContextPtr = std::shared_ptr<libusb_context>;

class LibusbDevice : public UsbBusDevice {
 public:
  LibusbDevice(ContextPtr context, libusb_device* device)
      : context_(std::move(context)), device_(libusb_ref_device(device)) {}
  ~LibusbDevice() override {
    // The handle goes before the device reference; context_ is released only after this body, so
    // both calls still have a live library.
    close();
    libusb_unref_device(device_);
  }

  int descriptor(UsbDeviceDescriptor& out) override {
    libusb_device_descriptor d{};
    int r = libusb_get_device_descriptor(device_, &d);
    if (r == 0) out = {d.idVendor, d.idProduct, d.bcdDevice};
    return r;
  }
  int open() override {
    // A repeated open keeps the current handle; opening again would overwrite it and leak the
    // first one.
    if (handle_) return 0;
    return libusb_open(device_, &handle_);
  }
  void close() override {
    if (handle_) libusb_close(handle_);
    handle_ = nullptr;
  }
  int activeConfiguration(int& value) override {
    if (!handle_) return LIBUSB_ERROR_NO_DEVICE;
    return libusb_get_configuration(handle_, &value);
  }
  int configurationInterfaces(int index, std::vector<UsbInterfaceInfo>& out) override {
    libusb_config_descriptor* config = nullptr;
    // The library takes an 8-bit index: without this check 256 would wrap to 0 and describe the
    // wrong configuration.
    if (index < 0 || index > 255) return LIBUSB_ERROR_INVALID_PARAM;
    int r = libusb_get_config_descriptor(device_, static_cast<std::uint8_t>(index), &config);
    if (r != 0) return r;
    // Cleared only once the descriptor is there, so a failed call leaves the caller's list as it
    // was.
    out.clear();
    for (int i = 0; i < config->bNumInterfaces; ++i) {
      const libusb_interface& itf = config->interface[i];
      if (itf.num_altsetting < 1) continue;
      // Endpoints come from the first listed alternate setting; those present only in other
      // settings are not reported.
      const libusb_interface_descriptor& alt = itf.altsetting[0];
      UsbInterfaceInfo info{alt.bInterfaceNumber, {}};
      for (int e = 0; e < alt.bNumEndpoints; ++e) {
        const libusb_endpoint_descriptor& ep = alt.endpoint[e];
        info.endpoints.push_back({ep.bEndpointAddress, ep.bmAttributes, ep.wMaxPacketSize});
      }
      out.push_back(std::move(info));
    }
    libusb_free_config_descriptor(config);
    return 0;
  }
  int claimInterface(int number) override {
    return handle_ ? libusb_claim_interface(handle_, number) : LIBUSB_ERROR_NO_DEVICE;
  }
  int releaseInterface(int number) override {
    return handle_ ? libusb_release_interface(handle_, number) : LIBUSB_ERROR_NO_DEVICE;
  }
  int bulkTransfer(std::uint8_t endpoint, std::span<std::uint8_t> data, int& transferred, unsigned timeoutMs) override {
    // Set before the handle check, so a refused call reports zero bytes. After a time-out the
    // count can still be above zero, so it matters even when an error is returned.
    transferred = 0;
    if (!handle_) return LIBUSB_ERROR_NO_DEVICE;
    return libusb_bulk_transfer(handle_, endpoint, data.data(), static_cast<int>(data.size()), &transferred, timeoutMs);
  }
  int resetDevice() override { return handle_ ? libusb_reset_device(handle_) : LIBUSB_ERROR_NO_DEVICE; }
  int stringDescriptor(std::uint8_t index, std::string& out) override {
    if (!handle_) return LIBUSB_ERROR_NO_DEVICE;
    unsigned char text[256] = {};
    int r = libusb_get_string_descriptor_ascii(handle_, index, text, sizeof text);
    if (r < 0) return r;
    // The result is the length without a terminator: 5 copies exactly five bytes.
    out.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(r));
    return 0;
  }

 private:
  ContextPtr context_;  // keeps the library alive while a device is held
  libusb_device* device_;
  libusb_device_handle* handle_ = nullptr;
};

// Arrivals and removals counted by libusb's hot-plug callback, on a thread that runs the
// library's events; stops with the object.
class HotplugWatch {
 public:
  explicit HotplugWatch(ContextPtr context) : context_(std::move(context)) {
    // Without the enumerate flag, devices already plugged in are not counted. The callback keeps
    // the address of changes_, so this object must stay in place while registered.
    const int r = libusb_hotplug_register_callback(
        context_.get(),
        static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
        LIBUSB_HOTPLUG_NO_FLAGS, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
        &HotplugWatch::Changed, &changes_, &handle_);
    if (r != LIBUSB_SUCCESS) return;
    registered_ = true;
    events_ = std::jthread([this](std::stop_token stop) {
      while (!stop.stop_requested()) {
        // Each wait lasts at most 100,000 microseconds (0.1 s), so a stop request is noticed even
        // when no event comes.
        timeval tv{0, 100000};
        libusb_handle_events_timeout_completed(context_.get(), &tv, nullptr);
      }
    });
  }
  ~HotplugWatch() {
    if (!registered_) return;
    // Requested before deregistering, so the woken thread finds the stop flag set and leaves its
    // loop. The join then ends its use of the members before they are destroyed.
    events_.request_stop();
    libusb_hotplug_deregister_callback(context_.get(), handle_);  // wakes the event thread
    events_.join();
  }
  HotplugWatch(const HotplugWatch&) = delete;
  HotplugWatch& operator=(const HotplugWatch&) = delete;

  bool Registered() const { return registered_; }
  std::uint64_t Changes() const { return changes_.load(); }

 private:
  static int LIBUSB_CALL Changed(libusb_context*, libusb_device*, libusb_hotplug_event, void* data) {
    static_cast<std::atomic<std::uint64_t>*>(data)->fetch_add(1);
    return 0;  // stay registered
  }

  ContextPtr context_;
  std::atomic<std::uint64_t> changes_{0};
  libusb_hotplug_callback_handle handle_ = 0;
  bool registered_ = false;
  std::jthread events_;
};

class LibusbBackend : public UsbBackend {
 public:
  LibusbBackend() {
    libusb_context* context = nullptr;
    int r = libusb_init(&context);
    if (r != 0) throw std::runtime_error(std::string("Unable to start the USB library: ") + libusb_error_name(r));
    context_ = ContextPtr(context, libusb_exit);
    if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) {
      hotplug_ = std::make_unique<HotplugWatch>(context_);
      // A failed registration drops the watch, so deviceChanges() answers nullopt instead of a
      // counter stuck at 0.
      if (!hotplug_->Registered()) hotplug_.reset();
    }
  }
  std::optional<std::uint64_t> deviceChanges() override {
    if (!hotplug_) return std::nullopt;
    return hotplug_->Changes();
  }
  std::vector<std::shared_ptr<UsbBusDevice>> devices() override {
    std::vector<std::shared_ptr<UsbBusDevice>> result;
    libusb_device** list = nullptr;
    ssize_t count = libusb_get_device_list(context_.get(), &list);
    // To the caller, a failed enumeration looks the same as an empty bus.
    if (count < 0) return result;
    for (ssize_t i = 0; i < count; ++i) result.push_back(std::make_shared<LibusbDevice>(context_, list[i]));
    // The 1 drops the list's own references; each LibusbDevice took another, so the devices
    // outlive the list.
    libusb_free_device_list(list, 1);
    return result;
  }

 private:
  ContextPtr context_;
  std::unique_ptr<HotplugWatch> hotplug_;  // declared last: stops before the context goes
};

}  // namespace

std::unique_ptr<UsbBackend> makeLibusbBackend() { return std::make_unique<LibusbBackend>(); }

}  // namespace velmora
