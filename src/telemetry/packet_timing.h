#pragma once
// How long the telemetry transmitter takes to send one packet, and the timing
// that follows from it: the poll period of "Measure and Transmit" and the
// interval the receiver expects between packets.
#include <cstdint>

namespace velmora {

// One packet is 46 pulse periods plus a fixed 0.7 ms; pulse and pulse interval in µs.
double PacketTimeExactMs(int pulse, int pulseInterval);
// The same rounded to whole milliseconds, halves to even.
int64_t PacketTimeMs(int pulse, int pulseInterval);
// The wait after a poll that began `elapsedMs` ago; 0 or less means poll again at once.
int64_t PollWaitMs(int pulse, int pulseInterval, int delayMs, double elapsedMs);
// The expected time between received packets in days: the "Interval" (ms) plus the packet time.
double ExpectedPacketIntervalDays(int intervalMs, int pulse, int pulseInterval);

}  // namespace velmora
