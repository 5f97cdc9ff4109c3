#pragma once
// What the telemetry units answer during a live measurement: the transmitter's sample and its
// echo of the packet it would send, the receiver's last packet, and the receiver's streams
// with their start and end.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora {

class LinkSession;

inline constexpr const char* kCouldNotActivateRecorder = "Could not activate recorder";

// A temperature and pressure sample (command 1, eight bytes: T in bytes 1-2, P in 5-6).
struct TelemetrySample {
  uint16_t temperature = 0, pressure = 0;
};
std::optional<TelemetrySample> ReadTelemetrySample(LinkSession& link);

// The transmitter's sample with the MES packet it would send (command 40, ten bytes).
struct TransmitterEcho {
  TelemetrySample sample;
  std::array<uint8_t, 6> packet{};
};
std::optional<TransmitterEcho> ReadTransmitterEcho(LinkSession& link);

// The receiver's last packet (command 40, six bytes).
std::optional<std::array<uint8_t, 6>> ReadReceiverEcho(LinkSession& link);

// The receiver's streams: command 1 sends packets of six bytes, command 2 pairs of bytes.
enum class ReceiverStream : uint8_t { Packets = 1, BytePairs = 2 };

// Starts the stream: the command with its one answer byte, up to three tries. Raises
// OnlineError "Could not activate recorder" when none succeeds.
void StartReceiverStream(LinkSession& link, ReceiverStream stream);
// Ends the stream with a byte 0.
void EndReceiverStream(LinkSession& link);

// Reads the stream in units of the stream's size from what the port holds. A unit that
// arrives in parts is completed by a later read, so that the units stay aligned.
class ReceiverStreamReader {
 public:
  explicit ReceiverStreamReader(ReceiverStream stream);
  // The next whole unit, or nothing while too few bytes have arrived.
  std::optional<std::vector<uint8_t>> Next(LinkSession& link);
  std::size_t UnitSize() const { return unit_; }

 private:
  std::size_t unit_;
  std::vector<uint8_t> pending_;
};

}  // namespace velmora
