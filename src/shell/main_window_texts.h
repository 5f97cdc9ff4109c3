#pragma once
// Texts of the main window that follow from the program's state: the caption
// and the connection and battery panels of the status bar.
#include <optional>
#include <string>
#include <string_view>

#include "core/shared_records.h"

namespace velmora {

// Status-bar panels by number.
enum StatusPanel : int {
  kPanelMessage = 0,
  kPanelSequence = 1,    // "Meas.seq.no: " and the number
  kPanelPort = 2,        // "PowOn", "PowOff", "On-line" or empty
  kPanelConnection = 3,  // "USB", the port's device path, or "---"
  kPanelBattery = 4,     // remaining battery while connected
};
inline constexpr int kStatusPanelCount = 5;

// Title, " - ", model name, [" - ", recorder name,] " - ", data path.
std::string MainWindowCaption(std::string_view title, std::string_view modelName, std::string_view recorderName,
                              std::string_view dataPath);

// Panel 3: the USB models outside production mode always read "USB"; otherwise
// the serial port while it is open, else "---".
std::string ConnectionPanelText(int model, bool productionMode, std::optional<int> openPortNumber);
// The same with the open port's name (its device path).
std::string ConnectionPanelTextOfPort(int model, bool productionMode, const std::optional<std::string>& openPortName);
// The name of a port setting as the status bar shows it: the device path it opens.
std::string PortPanelName(const std::string& portSetting);

// Panel 4: "Battery Remaining: " and the estimate in percent, when asked for, a
// recorder is connected and its battery is known; otherwise empty. `batteryNow`
// is in tenths of a percent.
std::string BatteryPanelText(bool showBatteryInfo, bool connected, std::optional<int> batteryNow);

// The battery left now, in tenths of a percent, by the last battery and memory
// estimate; none before an estimate was made (every estimate dates its end).
std::optional<int> BatteryNowOf(const TMBC_RES& estimate);

}  // namespace velmora
