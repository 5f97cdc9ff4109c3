#pragma once
// The bench-test controller of the telemetry transmitter: its test transmission
// modes, the pulse configuration, the transmission of stored MES packets and
// "Measure and Transmit", in which a worker polls the transmitter for its
// measurement and the packet it sends.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/model_blocks.h"
#include "telemetry/live_data.h"
#include "telemetry/telemetry_context.h"
#include "telemetry/worker_thread.h"

namespace velmora {

enum class TTxCommand {
  cStop,
  cRead1,
  cTrain,
  cConfig,
  cModePullSt,
  cModeTrainSt,
  cModePull01,
  cModeTrain01,
  cModePull85,
  cModeTrain85,
  cModePullByte,
  cModeTrainByte,
  cModePullINC,
  c41
};

// A mode button: its command, caption and the byte the transmitter takes.
struct TTxMode {
  TTxCommand command;
  std::string_view caption;
  uint8_t recorderCommand;
};

inline constexpr std::array<TTxMode, 10> kTxModes{{
    {TTxCommand::cRead1, "Pulse", 2},
    {TTxCommand::cTrain, "Pulse Train", 3},
    {TTxCommand::cModePullSt, "ST-MES", 31},
    {TTxCommand::cModeTrainSt, "ST-MES Train", 32},
    {TTxCommand::cModePullByte, "Byte", 33},
    {TTxCommand::cModeTrainByte, "Byte Train", 34},
    {TTxCommand::cModePull01, "01-MES", 35},
    {TTxCommand::cModeTrain01, "01-MES Train", 36},
    {TTxCommand::cModePull85, "85-MES", 37},
    {TTxCommand::cModeTrain85, "85-MES Train", 38},
}};

inline constexpr uint8_t kCmdTelemetryConfig = 20;
inline constexpr uint8_t kCmdTransmitMes = 41;
inline constexpr uint8_t kCmdPollMeasurement = 40;

// True for the commands after which the transmitter keeps sending or the worker keeps polling.
bool TxCommandKeepsRunning(TTxCommand command);

// The polling worker of "Measure and Transmit".
class TTxWorker {
 public:
  TTxWorker(const TelemetryContext& context, TelemetrySink& sink);
  ~TTxWorker();

  void Activate(int delayMs);
  void DeActivate();
  void SetPulse(int pulse, int pulseInterval);
  uint32_t PullCount() const { return pullCount_.load(); }
  // Ends the polling for good and writes the live data set to its file: the error, if any.
  std::string Finish();

 private:
  void Poll();
  void Record(const std::array<uint8_t, 10>& reply, TDateTime pollStart);

  const TelemetryContext& context_;
  TelemetrySink& sink_;
  LiveTelemetryData data_;
  std::atomic<int> delay_{0}, pulse_{0}, pulseInterval_{0};
  std::atomic<uint32_t> pullCount_{0};
  bool finished_ = false;
  TelemetryWorkerThread thread_;
};

class TTxController {
 public:
  TTxController(const TelemetryContext& context, TelemetryView& view, TelemetrySink& sink);
  ~TTxController();

  TTxCommand Command() const { return command_; }
  bool StopEnabled() const { return stopEnabled_; }
  TTxWorker& Worker() { return *worker_; }

  void SetCommand(TTxCommand command, const std::string& caption);
  bool SendModeCommand(uint8_t command);
  // A mode button (any of kTxModes).
  void RunMode(const TTxMode& mode);
  // "Config" after the dialog's OK.
  void Config(const TKrestTxPulseConfig& config, const std::string& caption = "Config");
  // "Transmit MES" after the dialog's OK.
  void TransmitMes(uint16_t count, const std::string& caption = "Transmit MES");
  // "Measure and Transmit" with the "Interval" value in ms.
  void MeasureAndTransmit(int intervalMs, const std::string& caption = "Measure and Transmit");
  void Stop();
  // "Close", and the program closing: whatever runs is stopped and the live data set is
  // written; throws what went wrong, as the frame that could show it goes.
  void Close();

 private:
  const TelemetryContext& context_;
  TelemetryView& view_;
  TTxCommand command_ = TTxCommand::cStop;
  bool stopEnabled_ = false;
  std::unique_ptr<TTxWorker> worker_;
};

// "Close" of a controller: `stop`, then `finish` (the worker's end and its data set's file),
// whatever the stop gave; throws the errors of both.
void CloseSteps(const std::function<void()>& stop, const std::function<std::string()>& finish);

// The two 0x00 bytes that end a running mode of a telemetry unit; the answers are dropped.
void SendStopBytes(LinkSession& link);

}  // namespace velmora
