/*
 * Serves a fixed set of pages to a reader that sends one byte at a time. Receive walks from the
 * echoed '*' through the accepted pages to the closing 0xCC, and page builds each answer, counts
 * it and spoils it if the test asked for that. The state, the counts and the planned bad sends
 * share one mutex.
 */
#include "sim/sim_mes_pages.h"

#include "core/checksum.h"

namespace velmora::sim {
namespace {

constexpr std::uint8_t kStart = '*';
constexpr std::uint8_t kAccept = 0x55;
constexpr std::uint8_t kAgain = 0x33;
constexpr std::uint8_t kEnd = 0xCC;
constexpr std::size_t kPageData = 256;

}  // namespace

namespace {

std::vector<std::uint8_t> Pages(std::vector<std::uint8_t> data, int pageCount) {
  // Short data is filled with zeros and long data cut, so page can slice any index below
  // pageCount.
  data.resize(std::size_t(pageCount) * kPageData, 0);
  return data;
}

}  // namespace

SimMesPages::SimMesPages(std::vector<std::uint8_t> data, int pageCount)
    : data_(Pages(std::move(data), pageCount)), pageCount_(pageCount) {}

void SimMesPages::SetBadSends(int page, int times) {
  std::lock_guard lock(mutex_);
  badSends_[page] = times;
}

bool SimMesPages::Busy() const {
  std::lock_guard lock(mutex_);
  return state_ != State::Idle;
}

std::map<int, int> SimMesPages::Sends() const {
  std::lock_guard lock(mutex_);
  return sends_;
}

bool SimMesPages::Ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

// Under the lock.
std::vector<std::uint8_t> SimMesPages::page(int index) {
  std::vector<std::uint8_t> bytes(data_.begin() + std::ptrdiff_t(index * kPageData),
                                  data_.begin() + std::ptrdiff_t((index + 1) * kPageData));
  // Page 0 carries number 171, and page 85 wraps to 0.
  bytes.push_back(static_cast<std::uint8_t>((index + 171) % 256));
  // The number byte is already appended, so the CRC is limited to the 256 data bytes.
  const std::uint16_t crc = Crc16Augmented(std::span(bytes).first(kPageData));
  bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
  bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  ++sends_[index];
  // Each spoiled sending uses up one count, so with times 1 the first '3' brings the page intact.
  if (auto bad = badSends_.find(index); bad != badSends_.end() && bad->second > 0) {
    --bad->second;
    bytes.back() ^= 0xFF;
  }
  return bytes;
}

std::vector<std::uint8_t> SimMesPages::Receive(std::uint8_t byte) {
  std::lock_guard lock(mutex_);
  switch (state_) {
    case State::Idle:
      if (byte != kStart) return {};
      ended_ = false;
      state_ = State::AwaitAccept;
      return {kStart};
    case State::AwaitAccept:
      if (byte != kAccept) {
        state_ = State::Idle;
        return {};
      }
      current_ = 0;
      // With no pages, the accept gets an empty answer and only the end byte is awaited.
      state_ = pageCount_ > 0 ? State::Paging : State::AwaitEnd;
      return pageCount_ > 0 ? page(0) : std::vector<std::uint8_t>{};
    case State::Paging:
      if (byte == kAgain) return page(current_);
      if (byte == kEnd) {
        ended_ = true;
        state_ = State::Idle;
        return {};
      }
      if (byte != kAccept) return {};
      if (++current_ < pageCount_) return page(current_);
      state_ = State::AwaitEnd;
      return {};
    case State::AwaitEnd:
      // Any byte closes the transfer here, but only 0xCC counts as a proper end.
      ended_ = byte == kEnd;
      state_ = State::Idle;
      return {};
  }
  return {};
}

}  // namespace velmora::sim
