#pragma once
// The flash memory of the simulated recorder as the block probe sees it: 64 KiB
// blocks that are used or blank, the probe answer (the first 256 bytes of a
// block as a packet with number 0 and a CRC-16), block erases and whole-chip
// erases. It is fed the PC's bytes of a probe one at a time.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace velmora::sim {

struct SimFlashFaults {
  std::atomic<int> badNumberAnswers{0};       // the next answers carry packet number 1
  std::atomic<int> shortAnswers{0};           // the next answers stop after 100 bytes
  std::atomic<bool> eraseKeepsBlock0{false};  // block 0 stays used through every erase
  std::atomic<bool> earlyEraseAck{false};     // a total erase sends 'U' before its first unit
};

class SimFlash {
 public:
  explicit SimFlash(int blocks);

  void SetUsed(int first, int last);
  bool Used(int block) const;
  void EraseBlock(int block);
  void EraseAll();

  // What the PC did, in order.
  std::vector<int> Probed() const;
  std::vector<int> ErasedBlocks() const;
  int TotalErases() const;
  int ResendRequests() const;

  SimFlashFaults faults;

  // The older probe of model 28 (command 138): the first 16 bytes of a block.
  std::vector<std::uint8_t> OldProbe(int block);

  // True when `command` starts a probe.
  static bool Handles(std::uint8_t command) { return command == '1'; }
  bool Busy() const { return state_ != State::Idle; }
  // An answer was sent; the program ends the probe or asks for a resend.
  bool Answered() const { return state_ == State::Answered; }
  void Abandon() { state_ = State::Idle; }
  std::vector<std::uint8_t> Receive(std::uint8_t byte);

 private:
  enum class State { Idle, AwaitAck, AwaitAddress, Answered };
  std::vector<std::uint8_t> Answer();

  mutable std::mutex mutex_;
  std::vector<bool> used_;
  std::vector<int> probed_;
  std::vector<int> erased_;
  int totalErases_ = 0;
  int resends_ = 0;
  State state_ = State::Idle;
  std::vector<std::uint8_t> address_;
  int block_ = 0;
};

}  // namespace velmora::sim
