#pragma once
// Running statistics of the telemetry packets a receiver passes on: each packet
// is compared with the pattern the transmitter sends in the chosen test mode,
// with the expected sequence of measurement IDs and with the expected time
// between packets.
#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "core/date_time.h"

namespace velmora {

// One check method: the expected bytes and the bits that count.
struct TMesPattern {
  std::string_view name;  // the "Type" choice
  std::array<uint8_t, 6> expected;
  std::array<uint8_t, 6> mask;
};

inline constexpr int kMethodMat = 3;  // measure and transmit: marker bits, recorder ID and sequence
inline constexpr std::array<TMesPattern, 5> kMesPatterns{{
    {"St MES", {0xFA, 0xE3, 0xE9, 0xDD, 0xB8, 0x37}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"01 MES", {0x80, 0x80, 0x80, 0x80, 0x80, 0x20}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"85 MES", {0x55, 0x55, 0x55, 0x55, 0x55, 0x35}, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"MAT", {0x80, 0x80, 0x80, 0x80, 0x80, 0x20}, {0x8F, 0x80, 0x80, 0x80, 0x80, 0xE0}},
    {"Single byte", {0xE2, 0x01, 0x00, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},
}};

// The largest measurement ID a packet carries (14 bits); after it the counter wraps.
inline constexpr uint32_t kLastMeasurementId = 16383;

// A consistent copy of the counters.
struct TStatisticsCounters {
  std::array<uint32_t, 6> FError{};
  uint32_t FErrors = 0;
  uint32_t FOK = 0;
  uint32_t FPackLostError = 0;
  uint32_t FPackLostCountError = 0;
  uint32_t FLastCount = 0;
  uint32_t FLastID = 0;
  uint32_t FLastTemp = 0;
  uint32_t FLastPress = 0;
};

// Shared by the receiving worker and the window: every member takes the lock,
// so no increment is lost and every text shows one moment of the counters.
class TStatistics {
 public:
  TStatistics() { ResetAndSetMethod(0); }

  // Chooses the check method (0..4) and clears the counters; the recorder ID,
  // the expected interval and the previous packet's values stay.
  void ResetAndSetMethod(int method);
  // Checks one packet that arrived at `timeStamp`.
  void CheckMES4Error(std::span<const uint8_t, 6> packet, TDateTime timeStamp);

  void SetRecID(int id);
  // The expected time between packets in days; 0 leaves the lost-window check out.
  void SetMeasurementInterval(double days);
  double MeasurementInterval() const;
  int Method() const;

  // Packets that should have arrived: received ones and lost ones.
  uint32_t Total() const;
  TStatisticsCounters Counters() const;
  // The statistics text, one CR LF ended line per counter.
  std::string ToString() const;

 private:
  void CountLostWindows(TDateTime timeStamp);

  mutable std::mutex FCritical;
  TStatisticsCounters c_;
  int FID = 0;
  bool FFirst = true;
  bool FLastPackageOK = false;
  TDateTime FLastMeasurement = 0;
  int FRecID = 0;
  double FMeasurementInterval = 0;
};

}  // namespace velmora
