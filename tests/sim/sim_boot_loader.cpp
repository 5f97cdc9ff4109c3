/*
 * Answers the boot loader's commands on the recorder's side of the line. Serve drops a command
 * that doesn't fit the current mode, echoes it, waits for the PC's acknowledge and then branches
 * to the command's own exchange. Records stored by a write are what a later read sends back, until
 * an erase with the right key clears them. The mutex guards state shared with the test, which
 * scripts faults and reads results while an exchange runs.
 */
#include "sim/sim_boot_loader.h"

#include <numeric>

namespace velmora::sim {

namespace {

constexpr std::uint8_t kAck = 0x55;
constexpr std::uint8_t kResend = '3';
constexpr std::uint8_t kRequestBoot = 139, kConnection = 200, kRead = 202, kWrite = 203, kLeave = 205, kErase = 206;
constexpr int kEraseKeyLength = 85;
constexpr int kByteWaitMs = 5000;
constexpr std::uint8_t kEndOfFile = 1;

// The checksum byte makes the sum of the whole record a multiple of 256: 0, 0, 0, 1, 255 adds up
// to 256 and passes.
bool Intact(const std::vector<std::uint8_t>& record) {
  return std::accumulate(record.begin(), record.end(), 0u) % 256 == 0;
}

// The command's echo and the PC's acknowledge.
bool Handshake(std::uint8_t command, const SimBootLoader::Next& next, const SimBootLoader::Send& send) {
  send({command});
  return next(kByteWaitMs) == kAck;
}

}  // namespace

SimBootLoader::SimBootLoader(std::uint32_t ownBaud, SetRate setRate)
    : ownBaud_(ownBaud), setRate_(std::move(setRate)) {}

bool SimBootLoader::Handles(std::uint8_t command) {
  return command == kRequestBoot || command == kConnection || command == kRead || command == kWrite ||
         command == kLeave || command == kErase;
}

bool SimBootLoader::InBootMode() const {
  std::lock_guard lock(mutex_);
  return bootMode_;
}

void SimBootLoader::Serve(std::uint8_t command, const Next& next, const Send& send) {
  {
    std::lock_guard lock(mutex_);
    // Outside boot mode only 139 gets past this, in boot mode everything but 139. A dropped
    // command gets no echo.
    if (bootMode_ == (command == kRequestBoot)) return;  // not a command of this mode
    // Noted before the handshake, so a command the PC never acknowledged is listed too.
    served_.push_back(command);
  }
  if (!Handshake(command, next, send)) return;
  switch (command) {
    case kRequestBoot: {
      send({kAck});
      std::lock_guard lock(mutex_);
      // The first request is only acknowledged; the count lasts until boot mode is left. setRate_
      // runs with the mutex held, so it must not call back into methods that lock it.
      if (++bootRequests_ == 2) {
        bootMode_ = true;
        setRate_(kBootBaud);
      }
      return;
    }
    case kConnection: {
      std::lock_guard lock(mutex_);
      send({refuseBootConnection ? kResend : kAck});
      return;
    }
    case kErase: {
      bool key = true;
      for (int i = 0; i < kEraseKeyLength; ++i) {
        const int b = next(kByteWaitMs);
        if (b < 0) return;
        // The key is the bytes 0 to 84 in order. A wrong byte is still echoed and the rest still
        // read; the erase just doesn't happen.
        key = key && b == i;
        send({std::uint8_t(b)});
      }
      std::lock_guard lock(mutex_);
      if (key) {
        erased_ = true;
        programmed_.clear();
      }
      return;
    }
    case kWrite: takeRecords(next, send); return;
    case kRead: sendRecords(next, send); return;
    case kLeave: {
      std::lock_guard lock(mutex_);
      bootMode_ = false;
      bootRequests_ = 0;
      setRate_(ownBaud_);
      return;
    }
    default: return;
  }
}

void SimBootLoader::takeRecords(const Next& next, const Send& send) {
  for (;;) {
    const int count = next(kByteWaitMs);
    if (count < 0) return;
    std::vector<std::uint8_t> record{std::uint8_t(count)};
    // After the count come that many data bytes and four others: a count of 16 makes a record of
    // 21 bytes.
    for (int i = 0; i < count + 4; ++i) {
      const int b = next(kByteWaitMs);
      if (b < 0) return;
      record.push_back(std::uint8_t(b));
    }
    std::unique_lock lock(mutex_);
    ++recordSends_;
    int reply = Intact(record) ? kAck : kResend;
    // A scripted reply replaces the checksum's verdict, so a scripted acknowledge stores even a
    // damaged record.
    if (!recordReplies.empty()) {
      reply = recordReplies.front();
      recordReplies.pop_front();
    }
    // Silence ends the whole write; the record was counted but isn't stored.
    if (reply == kNoReply) return;
    if (reply != kAck) {
      lock.unlock();
      send({std::uint8_t(reply)});
      continue;
    }
    programmed_.push_back(record);
    lock.unlock();
    send({kAck});
    // The end record, type 1 in the fourth byte, is stored and acknowledged like the others before
    // the loop ends.
    if (record[3] == kEndOfFile) return;
  }
}

void SimBootLoader::sendRecords(const Next& next, const Send& send) {
  std::vector<std::vector<std::uint8_t>> records;
  {
    // Works on a copy, so the mutex is free while waiting for the PC.
    std::lock_guard lock(mutex_);
    records = programmed_;
  }
  for (std::size_t i = 0; i < records.size();) {
    std::vector<std::uint8_t> record = records[i];
    {
      std::lock_guard lock(mutex_);
      // Over five bytes means there is a data byte at index 4. Raising it by one and lowering the
      // checksum by one keeps the sum intact, so only a comparison of the data finds the
      // difference.
      if (int(i) == misprogrammedRecord && record.size() > 5) {
        ++record[4];
        --record.back();
      }
      if (auto bad = corruptReadBack.find(int(i)); bad != corruptReadBack.end() && bad->second > 0) {
        // Used up per send, so a count of 2 spoils two sends and the third is good.
        --bad->second;
        record.back() ^= 0x01;
      }
    }
    send(record);
    const int reply = next(kByteWaitMs);
    // A resend request keeps i and sends the same record again; a timeout or another byte ends the
    // read.
    if (reply == kAck)
      ++i;
    else if (reply != kResend)
      return;
  }
}

std::vector<std::vector<std::uint8_t>> SimBootLoader::Programmed() const {
  std::lock_guard lock(mutex_);
  return programmed_;
}

bool SimBootLoader::Erased() const {
  std::lock_guard lock(mutex_);
  return erased_;
}

int SimBootLoader::RecordSends() const {
  std::lock_guard lock(mutex_);
  return recordSends_;
}

std::vector<std::uint8_t> SimBootLoader::Served() const {
  std::lock_guard lock(mutex_);
  return served_;
}

}  // namespace velmora::sim
