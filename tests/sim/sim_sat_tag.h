#pragma once
// The satellite tag's own commands on the simulated recorder: the radio chip's registers
// and interrupt lines, its receive and transmit buffers, the flash that keeps the radio
// program (uploaded in 256-byte blocks with a CRC-16 each, read back as a buffer dump), the
// program header, the sensors, the burn wire, and the tag's buffers served through the
// packet protocol. Downlink messages and interrupt-line states are scripted by the test.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "sim/sim_memory.h"

namespace velmora::sim {

class SimSatelliteTag {
 public:
  using Next = std::function<int(int timeoutMs)>;
  using Send = std::function<void(std::vector<std::uint8_t>)>;

  static bool Handles(std::uint8_t command);
  // Serves one command from its code byte on.
  void Serve(std::uint8_t command, const Next& next, const Send& send);

  // What the tag answers. Change these before the program talks to the tag, or under lock().
  std::array<std::uint8_t, 3> powerOnStatus{0x55, 0x01, 0x02};
  std::array<std::uint8_t, 3> flashStatus{0x55, 0x00, 0x00};  // after the program is copied to the chip
  std::array<std::uint8_t, 3> resetStatus{0x00, 0x00, 0x00};  // after a software reset
  std::array<std::uint8_t, 3> intRegister{0x01, 0x02, 0x00};
  std::array<std::uint8_t, 3> rxFilterMode{0x05, 0x06, 0x07};
  std::array<std::uint8_t, 2> burnStatus{0x12, 0xAB};
  std::array<std::uint8_t, 8> primary{0x10, 0x01, 0x20, 0x02, 0x30, 0x03, 0x40, 0x04};
  std::array<std::uint8_t, 8> secondary{0x11, 0x00, 0x22, 0x00, 0x33, 0x00, 0x44, 0x00};
  std::array<std::uint8_t, 8> version{'V', '0', '2', '.', '0', '3', ' ', ' '};
  std::array<std::uint8_t, 9> chipCrc{};
  std::array<std::uint8_t, 33> buffer84{};
  std::array<std::uint8_t, 39> txBuffer{};
  std::array<std::uint8_t, 27> rxBuffer{};
  std::uint8_t interruptLines = 0;
  std::uint8_t startChipStatus = 0x55;
  // Commands answered with a refusal (a reply other than 'U', or no answer for reads).
  std::set<std::uint8_t> refused;
  // Upload block -> how many times its CRC is reported wrong before it is right.
  std::map<int, int> crcMismatches;

  // The interrupt-line states of the next reads of the lines, one a read; then `interruptLines`.
  void QueueInterruptLines(std::vector<std::uint8_t> states);
  // The receive buffer of the next reads of it, one a read; then `rxBuffer`.
  void QueueRxMessage(std::vector<std::uint8_t> message);
  // A buffer the tag serves under `command` (packets as `format` cuts them).
  void SetBuffer(std::uint8_t command, std::vector<std::uint8_t> bytes, SimPacketFormat format);

  // What the program wrote.
  std::vector<std::uint8_t> Flash() const;
  std::vector<std::uint8_t> Header() const;
  std::vector<std::uint8_t> Written(std::uint8_t command) const;  // last acked-data write
  std::vector<std::uint8_t> SimpleCommands() const;               // the codes served, in order
  std::vector<int> ErasedBlocks() const;
  int BlocksSent() const;  // upload blocks received, resent ones counted again
  std::mutex& lock() { return mutex_; }

  // The tag's flash size and the block it erases per flash block number.
  static constexpr std::size_t kFlashBlockBytes = 65536;

 private:
  void ack(std::uint8_t command, const Next& next, const Send& send, std::vector<std::uint8_t> answer);
  void write(std::uint8_t command, int length, bool readBack, const Next& next, const Send& send);
  void upload(const Next& next, const Send& send);
  void dump(std::uint8_t command, const Next& next, const Send& send);
  std::vector<std::uint8_t> readAnswer(std::uint8_t command);
  std::size_t programLength() const;
  void stored(std::uint8_t command, const std::vector<std::uint8_t>& data);

  mutable std::mutex mutex_;
  std::deque<std::uint8_t> lineQueue_;
  std::deque<std::vector<std::uint8_t>> rxQueue_;
  std::vector<std::uint8_t> flash_;
  std::vector<std::uint8_t> header_ = std::vector<std::uint8_t>(6, 0);
  std::map<std::uint8_t, std::vector<std::uint8_t>> written_;
  std::vector<std::uint8_t> served_;
  std::vector<int> erased_;
  int blocksSent_ = 0;
  std::map<std::uint8_t, std::unique_ptr<SimMemoryServer>> buffers_;
};

}  // namespace velmora::sim
