#pragma once
// The page memory of a telemetry transmitter on the simulated link: '*' answered with
// '*', then after 'U' one 259-byte page after another (256 data bytes, the page-number
// byte and the CRC-16 high byte first), the same page again on '3', the transfer ended
// by 0xCC. Fed the PC's bytes one at a time, like the measurement memory. The test
// sets its faults and reads its sends while the recorder's thread serves, under its lock.
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace velmora::sim {

class SimMesPages {
 public:
  // `data`: the memory's data bytes, 256 a page; `pageCount` pages go out.
  SimMesPages(std::vector<std::uint8_t> data, int pageCount);

  static bool Handles(std::uint8_t command) { return command == '*'; }
  // Page `page` goes out with a wrong CRC its first `times` sends.
  void SetBadSends(int page, int times);

  std::vector<std::uint8_t> Receive(std::uint8_t byte);
  bool Busy() const;
  // Sends of each page so far, resends included.
  std::map<int, int> Sends() const;
  bool Ended() const;

 private:
  enum class State { Idle, AwaitAccept, Paging, AwaitEnd };
  std::vector<std::uint8_t> page(int index);

  const std::vector<std::uint8_t> data_;
  const int pageCount_;
  mutable std::mutex mutex_;
  int current_ = 0;
  State state_ = State::Idle;
  bool ended_ = false;
  std::map<int, int> badSends_;
  std::map<int, int> sends_;
};

}  // namespace velmora::sim
