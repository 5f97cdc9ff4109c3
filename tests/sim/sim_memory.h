#pragma once
// The measurement memory of the simulated recorder and how it serves it:
// numbered packets with a check (commands 7 and '1'), resends on '3', the end
// byte 0xCC, and the raw dump of the oldest recorders. Faults are injected on
// request. It is fed the PC's bytes one at a time and answers with the bytes
// the recorder sends, so any byte engine can carry it. The test sets its faults
// while the recorder's thread serves, so both sides go through its lock.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace velmora::sim {

// How the recorder cuts its memory into packets, described as the recorder
// stores it: bank 1 of bank1Bytes bytes (firstLen bytes in packet 1, then
// full packets), and every later bank of bankBytes bytes opening with a
// 255-byte packet.
struct SimPacketFormat {
  uint32_t firstLen = 256;
  uint8_t firstNumber = 0;  // number byte of packet 1 as sent
  int64_t bank1Bytes = 0;   // 0: no banks
  int64_t bankBytes = 0;
  uint8_t bankStartNumber = 0;  // number byte of a bank's first packet
  int64_t restartAt = 0;        // heart memories: packet numbered 0 again (0: none)
  int trailer = 2;              // 2: chain byte; 3: CRC-16
  bool rawDump = false;         // command 7 streams the memory without packets

  static SimPacketFormat Flat(int trailer);
  static SimPacketFormat Type12(int trailer);
  static SimPacketFormat Heart(int64_t restartAt, int trailer);
  static SimPacketFormat Banks(uint32_t firstLen, uint8_t firstNumber, int64_t bank1Bytes, int64_t bankBytes,
                               uint8_t bankStartNumber, int trailer);
  static SimPacketFormat Dump();
};

enum class SimFault { None, CorruptByte, ShortPacket, Empty, WrongNumber, Stall };

// Decides the fault of one answer: the packet number and how often it was
// asked for before (0 the first time).
using SimFaultPlan = std::function<SimFault(int64_t packet, int attempt)>;

class SimMemoryServer {
 public:
  SimMemoryServer(std::vector<uint8_t> memory, SimPacketFormat format);

  void SetFaults(SimFaultPlan plan);

  // True for the commands this server answers (7 and '1').
  static bool Handles(uint8_t command) { return command == 7 || command == '1'; }
  // Serves the memory also under a device's own buffer command, as command 7 does.
  void AlsoAnswer(uint8_t command);
  const SimPacketFormat& Format() const { return format_; }
  // True while a transfer runs: every byte from the PC belongs here.
  bool Busy() const;
  // The PC went away in mid-transfer: back to waiting for a command.
  void Abandon();
  // One byte from the PC; returns what the recorder sends back.
  std::vector<uint8_t> Receive(uint8_t byte);

  // The packet as sent without faults (data, number, check).
  std::vector<uint8_t> Packet(int64_t p) const;
  // Data bytes of packet p and where they begin in the memory.
  int64_t PacketOffset(int64_t p) const;
  uint32_t PacketDataLength(int64_t p) const;
  uint8_t PacketNumber(int64_t p) const;

  // What the PC did.
  int64_t packetsSent() const { return packetsSent_; }
  int64_t resendRequests() const { return resendRequests_; }
  int64_t lastRequestedPacket() const { return packet_; }
  bool endByteSeen() const { return endByteSeen_; }

 private:
  enum class State { Idle, AwaitAck, AwaitAddress, Streaming, Stalled };

  std::vector<uint8_t> Send(int64_t p);
  int64_t FirstBankPackets() const;

  const std::vector<uint8_t> memory_;
  const SimPacketFormat format_;
  mutable std::mutex mutex_;  // the fault plan and the transfer's state
  SimFaultPlan faults_;
  State state_ = State::Idle;
  uint8_t command_ = 0;
  int extraCommand_ = -1;
  std::vector<uint8_t> address_;
  std::atomic<int64_t> packet_ = 0;
  int attempt_ = 0;
  // Read by the test while the recorder's thread serves.
  std::atomic<int64_t> packetsSent_ = 0;
  std::atomic<int64_t> resendRequests_ = 0;
  std::atomic<bool> endByteSeen_ = false;
};

// Independent implementations of the two packet checks, as the firmware
// computes them.
uint8_t SimChainCheck(std::span<const uint8_t> data);
uint16_t SimCrc16(std::span<const uint8_t> data);

}  // namespace velmora::sim
