#pragma once
// The satellite tag's boot loader on the simulated recorder. Two requests for boot mode (139)
// restart the tag into its boot loader, which listens at 38400 Bd; leaving boot mode (205)
// brings the tag back at its own rate. In between it opens the boot connection (200), erases
// its program flash on the 85-byte key (206), takes firmware records and answers each with 'U'
// or a resend request (203), and sends the programmed records back, resending a record the PC
// asks for again (202). Outside boot mode it answers only the boot request; in boot mode only
// its own commands.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace velmora::sim {

class SimBootLoader {
 public:
  using Next = std::function<int(int timeoutMs)>;
  using Send = std::function<void(std::vector<std::uint8_t>)>;
  using SetRate = std::function<void(std::uint32_t baud)>;

  static constexpr std::uint32_t kBootBaud = 38400;

  SimBootLoader(std::uint32_t ownBaud, SetRate setRate);

  static bool Handles(std::uint8_t command);
  bool InBootMode() const;
  // Serves one command from its code byte on.
  void Serve(std::uint8_t command, const Next& next, const Send& send);

  // Scripted under lock(): replies to the next firmware records, one a record sent, in place of
  // the loader's own judgement ('3' asks for a resend, kNoReply answers nothing).
  static constexpr int kNoReply = -1;
  std::deque<int> recordReplies;
  // Read-back record (0-based) -> how many times it is sent with a wrong checksum.
  std::map<int, int> corruptReadBack;
  bool refuseBootConnection = false;
  // Read-back record (0-based) whose flash holds a data byte other than the one sent; it is
  // read back intact, with the checksum of what the flash holds. -1: none.
  int misprogrammedRecord = -1;
  std::mutex& lock() { return mutex_; }

  // What the program did.
  std::vector<std::vector<std::uint8_t>> Programmed() const;
  bool Erased() const;
  int RecordSends() const;                   // firmware records received, resends counted again
  std::vector<std::uint8_t> Served() const;  // the commands served, in order

 private:
  void takeRecords(const Next& next, const Send& send);
  void sendRecords(const Next& next, const Send& send);

  std::uint32_t ownBaud_;
  SetRate setRate_;
  mutable std::mutex mutex_;
  int bootRequests_ = 0;
  bool bootMode_ = false;
  bool erased_ = false;
  int recordSends_ = 0;
  std::vector<std::vector<std::uint8_t>> programmed_;
  std::vector<std::uint8_t> served_;
};

}  // namespace velmora::sim
