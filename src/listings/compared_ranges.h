#pragma once
// The registers the .MED/.MDD comparison looks at: the identity, a few
// settings, the interval registers and the model's calibration constants.
#include <cstddef>
#include <vector>

#include "listings/register_names.h"

namespace velmora {

struct ComparedRange {
  std::size_t first, last;
};

// The ranges in listing order; they may overlap.
// Models 5 and 16 with old firmware keep fewer registers (c.registers), which
// ends their calibration range early.
std::vector<ComparedRange> ComparedRanges(const NameContext& c);

// The registers of the ranges in listing order, each once (a register in two
// ranges is compared, counted and listed at its first place only).
std::vector<std::size_t> ComparedRegisters(const NameContext& c);

}  // namespace velmora
