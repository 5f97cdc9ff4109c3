#pragma once
// The telemetry units on the simulated link: the transmitter's test modes,
// configuration, packet transmission and measurement poll; the receiver's
// configuration and stream start. Packets the receiver passes on are sent by
// the test with SimRecorder::Stream, in the order and with the faults it chooses.
#include <array>
#include <cstdint>
#include <vector>

#include "sim/sim_recorder.h"

namespace velmora::sim {

// Commands 2, 3 (the pulse train) and 31-38 answer 'U' once acknowledged; 20 takes five
// bytes, 41 two; 40 answers ten bytes.
void AddTransmitterCommands(SimModel& model);
// Commands 1 and 2 answer 'U' once acknowledged; 20 takes seven bytes.
void AddReceiverCommands(SimModel& model);
// The 'U' that the mode and stream commands answer once acknowledged.
void AnswerModeCommands(SimRecorder& unit, bool transmitter);

// The answer of poll command 40: temperature and pressure counts (LSB first) and the packet.
std::vector<std::uint8_t> PollAnswer(std::uint16_t temp, std::uint16_t press, const std::array<std::uint8_t, 6>& mes);

}  // namespace velmora::sim
