#pragma once
// The bench-test controller of the telemetry receiver: the pulse decoding
// configuration, the start of the receiver's packet stream or single-byte
// stream, and a worker that reads the stream, checks every packet and logs it.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "telemetry/live_data.h"
#include "telemetry/packet_statistics.h"
#include "telemetry/telemetry_context.h"
#include "telemetry/test_files.h"
#include "telemetry/worker_thread.h"

namespace velmora {

enum class TRxCommand { cStop, cRead1, cTrain, cConfig };

// The receiver's configuration, sent as these seven bytes.
struct TConfigRx {
  uint16_t FPulse = 710;
  uint16_t FPulseInterval = 1700;
  uint8_t FPackageInterval = 40;
  uint8_t FUseClocking = 1;
  uint8_t FSPulseFactor = 50;

  std::array<uint8_t, 7> Bytes() const;
};

inline constexpr uint8_t kCmdRetrieveMes = 1;
inline constexpr uint8_t kCmdRetrieveSingleByte = 2;
inline constexpr int kMesReadSize = 6;
inline constexpr int kSingleByteReadSize = 2;

// The reading worker.
class TRxWorker {
 public:
  TRxWorker(const TelemetryContext& context, TelemetrySink& sink, TStatistics& statistics);
  ~TRxWorker();

  void Activate(int count);
  void DeActivate();
  // Ends the reading for good and writes the live data set to its file: the error, if any.
  std::string Finish();

 private:
  void Read();
  void Accept(const std::array<uint8_t, 6>& buffer, int count);

  const TelemetryContext& context_;
  TelemetrySink& sink_;
  TStatistics& statistics_;
  ReceiverLog log_;
  LiveTelemetryData data_;
  std::atomic<int> countNew_{kMesReadSize};
  int countActive_ = kMesReadSize;
  bool finished_ = false;
  TelemetryWorkerThread thread_;
};

class TRxController {
 public:
  TRxController(const TelemetryContext& context, TelemetryView& view, TelemetrySink& sink);
  ~TRxController();

  TRxCommand Command() const { return command_; }
  bool StopEnabled() const { return stopEnabled_; }
  TStatistics& Statistics() { return statistics_; }

  void SetCommand(TRxCommand command, const std::string& caption);
  bool SendReadCommand(uint8_t command);
  void RetrieveMes(const std::string& caption = "Retrieve MES packages");
  void RetrieveSingleByte(const std::string& caption = "Retrieve single byte");
  // "Config" after the dialog's OK; `intervalMs` and `recorderId` are the frame's current choices.
  void Config(const TConfigRx& config, int intervalMs, int recorderId, const std::string& caption = "Config");
  // The "Type", "ID" and "Interval" choices.
  void ChooseMethod(int method);
  void ChooseRecorderId(int id);
  void ChooseInterval(int intervalMs);
  void Stop();
  // "Close": as Stop, then the live data set is written; throws what went wrong.
  void Close();

 private:
  void StartReading(TRxCommand command, const std::string& caption, uint8_t recorderCommand, int size);

  const TelemetryContext& context_;
  TelemetryView& view_;
  TRxCommand command_ = TRxCommand::cStop;
  bool stopEnabled_ = false;
  int pulse_ = 0, pulseInterval_ = 0;
  TStatistics statistics_;
  std::unique_ptr<TRxWorker> worker_;
};

}  // namespace velmora
