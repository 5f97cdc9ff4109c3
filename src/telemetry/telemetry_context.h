#pragma once
// What the telemetry bench-test controllers need of the program, and how they
// report back: the window implements both interfaces, tests record them.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/date_time.h"
#include "core/format_settings.h"

namespace velmora {

class LinkSession;
class TData;

// Hands one packet to the separate compare program when one runs; silent otherwise.
class PacketForwarder {
 public:
  virtual ~PacketForwarder() = default;
  // `tag` marks the sender: 85 the transmitter controller, 25 the receiver controller.
  virtual void Forward(uint32_t tag, std::span<const uint8_t, 6> packet) = 0;
};

inline constexpr uint32_t kForwardTagTransmitter = 85;
inline constexpr uint32_t kForwardTagReceiver = 25;

// One row of the live data set: measurement number, time, measurement ID, temperature, pressure.
struct LiveRow {
  uint32_t number = 0;
  TDateTime time = 0;
  std::array<double, 3> values{};
};

// Calls of the GUI thread's own steps (buttons); run on the GUI thread.
class TelemetryView {
 public:
  virtual ~TelemetryView() = default;
  virtual void AddLine(const std::string& line) = 0;
  virtual void ClearLog() = 0;
  virtual void ShowCommand(const std::string& caption, bool stopEnabled) = 0;
};

// Calls of a worker thread; the window queues each onto the GUI thread and never blocks the worker.
class TelemetrySink {
 public:
  virtual ~TelemetrySink() = default;
  virtual void WorkerLine(std::string line) = 0;
  // A received packet: its log line (the log is cleared first when it holds ten lines) and the
  // statistics text.
  virtual void PacketShown(std::string line, std::string statistics) = 0;
  // A row of the live data set; `refresh` when the chart is due to reload.
  virtual void LiveRowAdded(LiveRow row, bool refresh) = 0;
};

struct TelemetryContext {
  LinkSession* link = nullptr;
  // Where test.TXD, test.RXD and test.log go (the data root, or the folder an after-test ran in).
  std::filesystem::path folder;
  FormatSettings formats;             // the user's locale, for the test files
  std::string fieldSeparator = "\t";  // the data-file format, for the live data set's file
  FormatSettings dataFormats;
  PacketForwarder* forwarder = nullptr;
  std::function<TDateTime()> now;
  // The live data set of the controller's kind, prepared for the current recorder.
  std::function<std::unique_ptr<TData>()> makeData;
};

}  // namespace velmora
