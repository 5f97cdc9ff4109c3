/*
 * Builds the caption and status-bar strings purely from the values passed in, keeping no state;
 * BatteryNowOf yields the optional that BatteryPanelText takes, and an open port's number becomes
 * text through PortPanelName.
 */
#include "shell/main_window_texts.h"

#include <stdexcept>

#include "core/recorder_families.h"
#include "shell/port_device.h"

namespace velmora {

namespace {
bool UsesUsbLink(int model) { return IsUsbLineModel(model); }
}  // namespace

std::string MainWindowCaption(std::string_view title, std::string_view modelName, std::string_view recorderName,
                              std::string_view dataPath) {
  std::string caption(title);
  caption += " - ";
  caption += modelName;
  // An empty name drops its separator too, so model and data path stay one " - " apart.
  if (!recorderName.empty()) {
    caption += " - ";
    caption += recorderName;
  }
  caption += " - ";
  caption += dataPath;
  return caption;
}

std::string ConnectionPanelText(int model, bool productionMode, std::optional<int> openPortNumber) {
  // Tested before the port, so an open port shows for a USB model only in production mode.
  if (UsesUsbLink(model) && !productionMode) return "USB";
  if (openPortNumber) return PortPanelName(std::to_string(*openPortNumber));
  return "---";
}

std::string ConnectionPanelTextOfPort(int model, bool productionMode, const std::optional<std::string>& openPortName) {
  if (UsesUsbLink(model) && !productionMode) return "USB";
  // Shown as passed, without PortPanelName's conversion.
  return openPortName ? *openPortName : "---";
}

std::string PortPanelName(const std::string& portSetting) {
  try {
    return PortDevicePath(portSetting);
  } catch (const std::invalid_argument&) {
    return portSetting;  // the port dialog refuses such a setting; show it as it stands
  }
}

std::string BatteryPanelText(bool showBatteryInfo, bool connected, std::optional<int> batteryNow) {
  if (!showBatteryInfo || !connected || !batteryNow) return {};
  // Integer division drops the tenths: 876 gives "87%", 9 gives "0%".
  return "Battery Remaining: " + std::to_string(*batteryNow / 10) + "%";
}

std::optional<int> BatteryNowOf(const TMBC_RES& estimate) {
  // A dated estimate with BNP 0 still counts as known and shows "0%", not an empty panel.
  if (estimate.EndDT == 0) return std::nullopt;
  return estimate.BNP;
}

}  // namespace velmora
