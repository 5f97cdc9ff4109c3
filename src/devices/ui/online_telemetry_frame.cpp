#include "devices/ui/online_telemetry_frame.h"

#include "core/mes_packet.h"
#include "core/recorder_families.h"
#include "devices/online_families.h"
#include "devices/online_files.h"
#include "devices/telemetry_online_values.h"
#include "devices/telemetry_packet_log.h"

namespace velmora {

namespace {

const std::vector<std::string> kSampleExtensions{"DAD", "ONB", "ONL"};

void LogPacket(const std::string& path, TDateTime now, std::span<const uint8_t, 6> packet) {
  AppendPacketLog(path, PacketLogLine(now, packet, FormatSettings::FromUserLocale()));
}

template <class Frame, class... Args>
QWidget* Started(Args&&... args) {
  auto* frame = new Frame(std::forward<Args>(args)...);
  frame->Start();
  return frame;
}

}  // namespace

TOnlineKrestFrame::TOnlineKrestFrame(std::vector<std::string> extensions, bool binary,
                                     const OnlineFrameContext& context)
    : TOnlKrest2Frame(std::move(extensions), binary, context), showError_(context.showError) {}

void TOnlineKrestFrame::Execute() {
  if (!Running()) return;
  try {
    Tick();
  } catch (const OnlineError& e) {
    // The readings so far are kept; the measurement cannot go on without its files. The
    // chart, which stays open, takes the rows this tick added before its file failed.
    RefreshChart();
    const auto show = showError_;
    const std::string text = e.what();
    EndMeasurement();
    if (show) show(text);
  }
}

TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc::TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc(
    bool binary, const OnlineFrameContext& context)
    : TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc(kSampleExtensions, binary, context) {}

TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc::TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc(
    std::vector<std::string> extensions, bool binary, const OnlineFrameContext& context)
    : TOnlineKrestFrame(std::move(extensions), binary, context),
      cal_(TelemetryCalibration(context.recorder, context.settings)) {}

void TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc::AddSample(const TelemetrySample& s) {
  const TelemetryValues v = TelemetryTemperaturePressure(cal_, s.temperature, s.pressure);
  const Cell raw[] = {double(s.temperature), double(s.pressure)};
  const Cell unit[] = {double(v.temperature), double(v.pressure)};
  AddRows(raw, unit, false);
  WriteDad(PackTwoCounts(s.temperature, s.pressure));
}

void TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc::Tick() {
  if (const auto sample = ReadTelemetrySample(Link())) AddSample(*sample);
  StreamAndRefresh();
}

TOnlineKrest_MeasurementTransmitEcho2Pc::TOnlineKrest_MeasurementTransmitEcho2Pc(bool binary,
                                                                                 const OnlineFrameContext& context,
                                                                                 std::string logPath)
    : TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc({"DAD", "ONB", "ONL", "TXD"}, binary, context),
      logPath_(std::move(logPath)) {}

void TOnlineKrest_MeasurementTransmitEcho2Pc::Tick() {
  if (const auto echo = ReadTransmitterEcho(Link())) {
    AddSample(echo->sample);
    LogPacket(logPath_, Now(), echo->packet);
  }
  StreamAndRefresh();
}

TOnlineKrest_RxMeasurementTransmitEcho2Pc::TOnlineKrest_RxMeasurementTransmitEcho2Pc(bool binary,
                                                                                     const OnlineFrameContext& context,
                                                                                     std::string logPath)
    : TOnlineKrestFrame({"DAD", "ONB", "ONL", "RXD"}, binary, context), logPath_(std::move(logPath)) {}

void TOnlineKrest_RxMeasurementTransmitEcho2Pc::Tick() {
  if (const auto packet = ReadReceiverEcho(Link())) {
    const TMesPacket p = DecodeMesPacket(*packet);
    // Numbered by the sending recorder and timed by its measurement ID, so rows of several
    // transmitters can share the set. The receiver's set names all four columns of a packet.
    const Cell values[] = {double(p.RecId), double(p.MeasId), double(p.Temp), double(p.Press)};
    Unit().Add(double(p.RecId), TDateTime(p.MeasId), values);
    LogPacket(logPath_, Now(), *packet);
  }
  StreamAndRefresh();
}

bool TakesTelemetrySample(const OnlineChoice& choice) { return !choice.compassItem && IsTelemetryModel(choice.type); }

QWidget* OpenTelemetrySample(OnlineFrameContext context, bool binary) {
  return Started<TOnlineKrest_MeasurementBinaryTemperaturePressure2Pc>(binary, context);
}

QWidget* OpenTelemetryEcho(OnlineFrameContext context, bool binary, const std::string& dataFileName) {
  // The receiver's rows are the packets' counts, kept in the unit data set alone: its chart
  // shows them also while raw values are shown live, rather than a raw data set left empty.
  if (IsTelemetryReceiverModel(context.recorder.type))
    return Started<TOnlineKrest_RxMeasurementTransmitEcho2Pc>(false, context, PacketLogPath(dataFileName, ".RXD"));
  return Started<TOnlineKrest_MeasurementTransmitEcho2Pc>(binary, context, PacketLogPath(dataFileName, ".TXD"));
}

}  // namespace velmora
