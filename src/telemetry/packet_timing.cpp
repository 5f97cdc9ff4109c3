/*
 * Turns the pulse settings into the duration of a packet and builds the poll wait and the expected
 * packet interval on that.
 */
#include "telemetry/packet_timing.h"
#include "core/date_time.h"

#include "core/rounding.h"

namespace velmora {

namespace {

constexpr double kPulsesPerPacket = 46;
constexpr double kPacketOverheadMs = 0.7;

}  // namespace

double PacketTimeExactMs(int pulse, int pulseInterval) {
  // 710 and 1700 give 2.41 * 46 + 0.7 = 111.56 ms, which PacketTimeMs rounds to 112.
  return double(pulse + pulseInterval) / 1000.0 * kPulsesPerPacket + kPacketOverheadMs;
}

int64_t PacketTimeMs(int pulse, int pulseInterval) { return Round(PacketTimeExactMs(pulse, pulseInterval)); }

int64_t PollWaitMs(int pulse, int pulseInterval, int delayMs, double elapsedMs) {
  return PacketTimeMs(pulse, pulseInterval) + delayMs - Round(elapsedMs);
}

double ExpectedPacketIntervalDays(int intervalMs, int pulse, int pulseInterval) {
  return (intervalMs + PacketTimeExactMs(pulse, pulseInterval)) / kMsPerDay;
}

}  // namespace velmora
