/*
 * Asks the telemetry units for samples and packets over a shared LinkSession and reads the
 * receiver's stream in whole units. The three single readings send a command, take the answer from
 * the session's buffer and give nothing when the command fails. A stream is started by
 * StartReceiverStream, read by repeated calls of ReceiverStreamReader::Next and ended by
 * EndReceiverStream.
 */
#include "devices/telemetry_online_readings.h"
#include "devices/reply_bytes.h"

#include <algorithm>

#include "devices/online_files.h"
#include "link/link_session.h"

namespace velmora {

namespace {

constexpr uint8_t kCmdTransmitterSample = 1, kCmdEcho = 40;
constexpr int kSampleBytes = 8, kTransmitterEchoBytes = 10, kPacketBytes = 6;
constexpr int kStartTries = 3;

// The answer's bytes count from index 1 of gIoBuffer, so the transmitter's packet after two words
// starts at 5 and the receiver's at 1.
std::array<uint8_t, 6> Packet(const LinkSession& link, int firstByte) {
  std::array<uint8_t, 6> packet{};
  std::copy_n(link.gIoBuffer.begin() + firstByte, kPacketBytes, packet.begin());
  return packet;
}

}  // namespace

std::optional<TelemetrySample> ReadTelemetrySample(LinkSession& link) {
  if (!link.SendCommand(kCmdTransmitterSample, kSampleBytes)) return std::nullopt;
  // Bytes 3-4 and 7-8 are not used here.
  return TelemetrySample{ReplyWord(link, 1), ReplyWord(link, 5)};
}

std::optional<TransmitterEcho> ReadTransmitterEcho(LinkSession& link) {
  if (!link.SendCommand(kCmdEcho, kTransmitterEchoBytes)) return std::nullopt;
  return TransmitterEcho{{ReplyWord(link, 1), ReplyWord(link, 3)}, Packet(link, 5)};
}

std::optional<std::array<uint8_t, 6>> ReadReceiverEcho(LinkSession& link) {
  if (!link.SendCommand(kCmdEcho, kPacketBytes)) return std::nullopt;
  return Packet(link, 1);
}

void StartReceiverStream(LinkSession& link, ReceiverStream stream) {
  for (int i = 0; i < kStartTries; ++i)
    if (link.SendCommand(static_cast<uint8_t>(stream), 1)) return;
  throw OnlineError(kCouldNotActivateRecorder);
}

void EndReceiverStream(LinkSession& link) {
  const uint8_t end = 0;
  link.Form2.ComportWriteStr(std::span(&end, 1));
}

ReceiverStreamReader::ReceiverStreamReader(ReceiverStream stream)
    : unit_(stream == ReceiverStream::Packets ? kPacketBytes : 2) {}

std::optional<std::vector<uint8_t>> ReceiverStreamReader::Next(LinkSession& link) {
  // Only what has arrived: a tick never waits on a receiver that has nothing to pass on.
  const std::size_t wanted = unit_ - pending_.size();
  // Over USB the port's count is not asked for, and the whole remainder is requested.
  const std::size_t buffered = link.Form2.UsbActive() ? wanted : link.Form2.ComPort.inputCount();
  ByteString got;
  link.Form2.ComportReadStr(got, static_cast<int>(std::min(wanted, buffered)));
  pending_.insert(pending_.end(), got.begin(), got.end());
  // Between calls pending_ holds fewer than unit_ bytes. With units of six, four bytes stay here
  // and the next call wants two.
  if (pending_.size() < unit_) return std::nullopt;
  std::vector<uint8_t> unit;
  // The swap also empties pending_ for the next unit.
  unit.swap(pending_);
  return unit;
}

}  // namespace velmora
