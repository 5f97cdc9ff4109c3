/*
 * Takes one online reading from a recorder: sends the command, picks the counts out of the link's
 * gIoBuffer and converts them with the calibration. The temperature comes first because the second
 * channel's conversion needs it in °C.
 */
#include "devices/legacy_online_reading.h"

#include "link/link_session.h"

namespace velmora {

namespace {

uint16_t WordAt(const std::vector<uint8_t>& buffer, std::size_t first) {
  // The low byte comes first: 0x34, 0x12 gives 0x1234.
  return uint16_t(buffer[first] | (buffer[first + 1] << 8));
}

}  // namespace

std::vector<uint8_t> PackedRawBytes(uint8_t tLow, uint8_t tHigh, uint8_t pLow, uint8_t pHigh) {
  // The inner cast drops what the shift moves past 8 bits. tHigh must be at most 15 or it would
  // run into P's nibble: pHigh 0x0A and tHigh 0x03 give 0xA3.
  return {tLow, pLow, uint8_t(uint8_t(pHigh << 4) | tHigh)};
}

std::optional<LegacyOnlineReading> TakeLegacyOnlineReading(LinkSession& link, const LegacyOnlineRecorder& recorder,
                                                           const LegacyOnlineCalibration& cal) {
  const bool temperatureOnly = recorder.kind == LegacyOnlineKind::Temperature;
  const int answerBytes = temperatureOnly ? 2 : 4;
  // Only a temperature-only recorder with the old protocol is asked without acknowledge; for other
  // kinds the flag has no effect.
  const bool ok = temperatureOnly && recorder.oldProtocol ? link.SendCommandNoAck(kCmdOnlineReading, answerBytes)
                                                          : link.SendCommand(kCmdOnlineReading, answerBytes);
  if (!ok) return std::nullopt;
  const std::vector<uint8_t>& io = link.gIoBuffer;
  LegacyOnlineReading r;
  r.tCount = WordAt(io, 1);
  const long double celsius = LegacyCelsius(cal, r.tCount);
  r.celsius = celsius;
  r.temperature = LegacyShownTemperature(cal, celsius);
  // The second count, its value and rawBytes keep their empty defaults here.
  if (temperatureOnly) return r;
  r.secondCount = WordAt(io, 3);
  if (recorder.kind == LegacyOnlineKind::TemperaturePressure) {
    r.second = LegacyPressure(cal, r.secondCount, celsius);
    r.rawBytes = PackedRawBytes(io[1], io[2], io[3], io[4]);
  } else {
    r.second = LegacyLight(cal, r.secondCount, celsius);
  }
  return r;
}

}  // namespace velmora
