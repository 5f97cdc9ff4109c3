/*
 * Carries two interval rows between the definition and the dialog, and checks them before they are
 * stored. The live fields and the template copy are read by separate functions into the same pair,
 * while storing starts from the live fields and derives the rest.
 */
#include "setup/two_interval_rules.h"

#include "setup/measurement_definition.h"

namespace velmora {

TwoIntervals TwoIntervalsOf(const TMeasurementDefinition& d) {
  return {{d.NmsMiH1, d.NmsMiM1, d.NmsMiS1, d.NmsMiN1}, {d.NmsMiH2, d.NmsMiM2, d.NmsMiS2, d.NmsMiN2}};
}

TwoIntervals TwoIntervalsOfTemplate(const TMeasurementDefinition& d) {
  return {{d.NmsI1H, d.NmsI1M, d.NmsI1S, d.NmsI1N}, {d.NmsI2H, d.NmsI2M, d.NmsI2S, d.NmsI2N}};
}

bool IntervalRowBreaksRules(const IntervalTypeRow& r) {
  if (r.s > 0 && (r.h > 0 || r.m > 0)) return true;
  if (r.h == 0 && r.m == 0 && r.s == 0) return true;
  // 20 s times 3 is 60 and passes; 20 s times 4 is 80 and breaks the rule. The cast makes the
  // product 32 bits wide.
  return r.s > 0 && (uint32_t(r.n) * r.s) % 60 != 0;
}

std::optional<IntervalMessage> CheckTwoIntervals(const TwoIntervals& rows) {
  if (!IntervalRowBreaksRules(rows.first) && !IntervalRowBreaksRules(rows.second)) return std::nullopt;
  return IntervalMessage{"Interval correction", "Only the combinations hour, min, sec or hour-min is allowed",
                         "Sec times number must be multiples of 60"};
}

void StoreTwoIntervalSettings(TMeasurementDefinition& d, const TwoIntervals& rows) {
  const IntervalTypeRow& a = rows.first;
  const IntervalTypeRow& b = rows.second;
  d.NmsMiH1 = a.h, d.NmsMiM1 = a.m, d.NmsMiS1 = a.s, d.NmsMiN1 = a.n;
  d.NmsMiH2 = b.h, d.NmsMiM2 = b.m, d.NmsMiS2 = b.s, d.NmsMiN2 = b.n;
  // This call gets only the definition, so both rows must already be stored in it.
  StoreTwoIntervalLayers(d);
  // The first row also serves as the single interval.
  d.NmsIntervalH = a.h, d.NmsIntervalM = a.m, d.NmsIntervalS = a.s;
  d.NmsIntervalPrimary = 0;
  d.NmsIntervalSecondary = 0;
  d.NmsIntervalPrim = {};
  d.NmsDefaultStartDate = d.NmsStartDate;
  d.NmsDefaultStartTime = d.NmsStartTime;
}

}  // namespace velmora
