#pragma once
#include "core/logger_type.h"
#include "sim/sim_recorder.h"

#include <cstdint>

namespace velmora::sim {

// What a simulated recorder of one model is like beyond its model.
struct SimModelOptions {
  std::uint8_t firmware = 0;  // 0: the newest firmware known for the model
  std::uint16_t serial = 1234;
  std::uint8_t productionNumber = 1;
};

// A recorder of `type` as the model table describes it: the identity type code,
// firmware, baud rate, register and RAM sizes, the command that reads the version
// and the one that writes the settings header, and each command in the form
// (acknowledged or not, status or data) that the program uses for this model. It
// holds a register image whose settings checksum at CRCA is valid, a RAM image and
// a clock. The older firmware of models 1, 5, 16 and 19 keeps the shorter register image
// of its time, and its settings write takes that many registers. A model without a
// register image (24) throws std::invalid_argument.
SimModel SimModelFor(TLoggerType type, const SimModelOptions& options = {});

// The identity type code that the program maps back to `type`.
std::uint8_t SimTypeCode(TLoggerType type);

// Type 0 with a serial of 549 or lower speaks the old protocol: no acknowledge
// before answers, plain status replies, 2-byte echoes of the settings write.
bool SimOldProtocol(TLoggerType type, std::uint16_t serial);

}  // namespace velmora::sim
