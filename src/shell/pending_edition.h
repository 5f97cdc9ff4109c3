#pragma once
// Stand-in for the edition enumeration until the core's own definition is merged.
#include <cstdint>

namespace velmora {

enum TApplicationType : uint8_t {
  atInvalid = 0,
  atVelmora = 1,
  atFennick = 2,
  atQuorra = 3,
  atDulse = 4,
  atTessaro = 5,
  atHarrowin = 6,
  atKrestel = 7,
  atSolvane = 8,
  atVelmoraCP = 9,
  atPellam = 10,
};

}  // namespace velmora
