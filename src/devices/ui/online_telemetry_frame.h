#pragma once
// The live measurements of the telemetry units that poll on every tick: the temperature and
// pressure sample (transmitter and receiver), the transmitter's echo of the packet it would
// send, and the receiver's last packet; the echoes keep a packet log.
#include <functional>
#include <string>

#include "devices/legacy_online_values.h"
#include "devices/telemetry_online_readings.h"
#include "devices/ui/online_dispatch.h"
#include "devices/ui/online_frame.h"

namespace velmora {

// Base of the telemetry frames: a tick without an answer is skipped, and a file that cannot
// be written ends the measurement with its message.
class TOnlineKrestFrame : public TOnlKrest2Frame {
  Q_OBJECT
 public:
  TOnlineKrestFrame(std::vector<std::string> extensions, bool binary, const OnlineFrameContext& context);
  void Execute() override;

 protected:
  // One tick's work; may raise OnlineError for a file.
  virtual void Tick() = 0;

 private:
  std::function<void(const std::string&)> showError_;
};

// "&Online Measurements" of the telemetry units: command 1, temperature and pressure.
class TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc : public TOnlineKrestFrame {
  Q_OBJECT
 public:
  TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc(bool binary, const OnlineFrameContext& context);

 protected:
  TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc(std::vector<std::string> extensions, bool binary,
                                                       const OnlineFrameContext& context);
  void Tick() override;
  // Converts the sample, adds the rows and writes the packed counts to the raw-bytes file.
  void AddSample(const TelemetrySample& sample);

 private:
  LegacyOnlineCalibration cal_;
};

// The transmitter's "Online Measurement Transmit and Echo": command 40, the sample and the
// packet, logged to .TXD beside the data file.
class TOnlineKrest_MeasurementTransmitEcho2Pc : public TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc {
  Q_OBJECT
 public:
  TOnlineKrest_MeasurementTransmitEcho2Pc(bool binary, const OnlineFrameContext& context, std::string logPath);

 protected:
  void Tick() override;

 private:
  std::string logPath_;
};

// The receiver's "Online Measurement Transmit and Echo": command 40, the last packet, one row
// numbered by the packet's recorder ID, logged to .RXD beside the data file.
class TOnlineKrest_RxMeasurementTransmitEcho2Pc : public TOnlineKrestFrame {
  Q_OBJECT
 public:
  TOnlineKrest_RxMeasurementTransmitEcho2Pc(bool binary, const OnlineFrameContext& context, std::string logPath);

 protected:
  void Tick() override;

 private:
  std::string logPath_;
};

// The dispatch row of the telemetry units' "&Online Measurements".
bool TakesTelemetrySample(const OnlineChoice& choice);
QWidget* OpenTelemetrySample(OnlineFrameContext context, bool binary);
// The echo measurement of the unit in `context` (transmitter or receiver); the packet log lies
// beside `dataFileName`. Raises OnlineError when the unit cannot be prepared.
QWidget* OpenTelemetryEcho(OnlineFrameContext context, bool binary, const std::string& dataFileName);

}  // namespace velmora
