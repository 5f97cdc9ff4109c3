#pragma once
// Reads a recorder's measurement memory into the raw data file: packet by
// packet with checks and resend requests, or as the raw dump of the oldest
// recorders.
#include <cstdint>
#include <filesystem>

#include "link/data_status.h"
#include "link/packet_layout.h"

namespace velmora {

class LinkSession;

// The counters of the last transfer, read by the retrieval report.
struct TRetrievalStats {
  int64_t gBytesReceived = 0;
  int64_t gPacketCount = 0;
  int64_t gLastGoodPacket = 0;
  int64_t gResendTotal = 0;   // resend requests that preceded accepted packets
  int gPacketErrors = 0;      // short answers
  int gEmptyPackets = 0;      // answers of fewer than 2 bytes
  int gUncheckedPackets = 0;  // packets taken although their check failed
};

struct TRetrievalLimits {
  int gMaxEmptyPackets = 2;
  int gMaxPacketErrors = 20;
  int gMaxPacketResends = 30;
  int dumpChunk = 257;           // bytes per later read of the raw dump
  int dumpFirstThreshold = 257;  // a dump longer than this is read in chunks
};

inline constexpr uint8_t kCmdRetrieve = 7;
inline constexpr uint8_t kCmdRetrieveFrom = '1';

class TPacketRetrieval {
 public:
  TPacketRetrieval(LinkSession& link, const TLayoutRecorder& recorder) : link_(link), rec_(recorder) {}

  // Retrieves byteCount data bytes with `command` (7 from the beginning, '1'
  // from startPacket, or a device's own buffer command) into fileName,
  // appending when startPacket is not 1. Leaves the code in gComError.
  bool RetrievePacketsToFile(int64_t byteCount, const std::filesystem::path& fileName, IDataStatus& status,
                             uint8_t command, int64_t startPacket);
  // The raw dump: command 7, then the memory without packets.
  bool DumpMemoryToFile(int64_t byteCount, const std::filesystem::path& fileName, IDataStatus& status);

  TRetrievalStats stats;
  TRetrievalLimits limits;

 private:
  class TRun;
  LinkSession& link_;
  TLayoutRecorder rec_;
};

// "m:ss" of a duration in milliseconds.
std::string MinutesSeconds(int64_t ms);

}  // namespace velmora
