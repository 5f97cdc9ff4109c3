#pragma once
// The measurement definition of a new sequence as the type INI keeps it. The
// measurement setup takes these values over when it is built.
#include <array>
#include <cstdint>
#include <string>

#include "core/measurement_interval.h"

namespace velmora {

struct TAltInterval {
  uint16_t h = 0, m = 2, s = 0, n = 60;
};

struct TGpsInterval {
  uint16_t h = 0, m = 0, s = 1, n = 60;
};

struct TGpsCorrection {
  uint16_t h = 0, m = 0, n0 = 0, n1 = 0;
};

inline constexpr uint16_t kDefaultN = 65520;  // gDefaultN
inline constexpr int kIntervalTypes = 7;
inline constexpr int kIntervalSequenceSteps = 14;

struct MeasurementDefinition {
  // Single interval
  uint16_t NmsSiH = 0, NmsSiM = 2, NmsSiS = 0, NmsSiG = 0, NmsSiPrimary = 0, NmsSiN = kDefaultN;
  // The two alternating intervals of the alternative encoder
  std::array<TAltInterval, 2> NmsMi{};
  std::string gIntervalText = "00:02:00";
  uint16_t NmsGpsInterval = 0;
  TGpsInterval gGpsSi{};
  TMeasITs NmsMeasITs{};
  std::array<uint16_t, kIntervalTypes> NmsMeasPrim{};  // primary-channel choice per interval type
  TIntSeq NmsIntSeq{};
  uint16_t NmsMiSetting10 = 10;
  std::array<TGpsCorrection, kIntervalTypes> gMgpsCor{};
  TGpsCorrection gGpsCor{};
  bool gContinuousSingle = false;
  bool gLongEcg = false;
  uint16_t gContinuousPeriod = 1;

  MeasurementDefinition() {
    for (TMeasIT& it : NmsMeasITs) it = TMeasIT{.H = 0, .M = 2, .S = 0, .N = 60, .G = 0, .Settings = {}};
    NmsIntSeq.steps.fill(1);
  }
};

// Puts every value of the definition back to its default.
void ResetMeasurementDefinition(MeasurementDefinition& definition);

}  // namespace velmora
