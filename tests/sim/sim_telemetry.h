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
// bytes, 41 two; 40 answers ten bytes (given by the test); the sample command 1 answers eight
// bytes: temperature 0x0123 in bytes 1-2 and pressure 0x0456 in bytes 5-6.
void AddTransmitterCommands(SimModel& model);
// Commands 1 and 2 answer 'U' once acknowledged and start the stream the test sends; 20 takes
// seven bytes; 40 answers the last packet picked up (kReceiverLastPacket until the test gives
// another).
void AddReceiverCommands(SimModel& model);
// Recorder 5, measurement 300, temperature count 0x0246, pressure count 0x0ACE, markers clear.
inline constexpr std::array<std::uint8_t, 6> kReceiverLastPacket{0x45, 0x25, 0x30, 0x24, 0x4E, 0x15};
// The 'U' that the mode and stream commands answer once acknowledged.
void AnswerModeCommands(SimRecorder& unit, bool transmitter);

// The answer of poll command 40: temperature and pressure counts (LSB first) and the packet.
std::vector<std::uint8_t> PollAnswer(std::uint16_t temp, std::uint16_t press, const std::array<std::uint8_t, 6>& mes);

}  // namespace velmora::sim
