/*
 * Translates the user's measurement definition into the GPS conversion's plan: first the interval
 * types, then the order of steps.
 */
#include "shell/gps_reconversion_plan.h"

namespace velmora {

GpsPlanDefinition GpsPlanDefinitionOf(const TMeasurementDefinition& def) {
  GpsPlanDefinition d;
  for (size_t k = 0; k < d.types.size(); ++k) {
    const TMeasIT& it = def.NmsMeasITs[k];
    GpsIntervalType& t = d.types[k];
    t.seconds = it.H * 3600LL + it.M * 60LL + it.S;
    t.count = it.N;
    t.gpsEvery = it.G;
    t.primary = def.gMgpsPrim[k];
    // A value of 0 gives neither flag, 1 gives both, and any other value gives `special` alone.
    t.special = def.gMgpsSiDef[k] != 0;
    t.specialOnce = def.gMgpsSiDef[k] == 1;
    t.afterGood = def.gMgpsAG[k];
  }
  for (size_t step = 0; step < d.sequence.size(); ++step) d.sequence[step] = static_cast<uint8_t>(def.NmsIntSeq[step]);
  return d;
}

}  // namespace velmora
