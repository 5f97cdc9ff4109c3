#pragma once
// The GPS recorder's interval rules: what a GPS fix may be scheduled with,
// the special temperature-depth interval (STDI, "SI" in messages) and where
// it fits into an interval, for the single interval and for every interval
// type and step of a multiple-interval sequence.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/measurement_definition.h"
#include "core/shared_records.h"
#include "setup/setup_base_rules.h"

namespace velmora {

// When the STDI runs after a good GPS fix (item of the dialog's choice).
enum GpsStdiChoice : uint8_t { kStdiNever = 0, kStdiOnlyOnce = 1, kStdiAlways = 2 };

// The STDI spins: h:m:s, n measurements.
struct GpsStdi {
  uint16_t h = 0, m = 0, s = 0, n = 1;
  friend bool operator==(const GpsStdi&, const GpsStdi&) = default;
};

// One interval with its GPS choices as the dialog shows them (n is the
// number of measurements of a multiple-interval type).
struct GpsIntervalRow {
  uint16_t h = 0, m = 0, s = 0, n = 1, g = 0;
  bool primary = false;
  uint8_t stdi = kStdiNever;
  uint8_t afterGood = 0;  // what a good fix changes (multiple-interval rows)
  friend bool operator==(const GpsIntervalRow&, const GpsIntervalRow&) = default;
};

// The corrections the rules raise, in the order their boxes are shown.
enum class GpsFlag : uint8_t {
  kIntervalSetTo10,
  kIntervalCleared,
  kStdi,
  kSecondary,
  kPrimary,
  kTooBig,
  kMismatch,
  kNoGps,
  kHour,
};

// The STDI's length in whole minutes.
uint32_t StdiMinutes(const GpsStdi& stdi);

// The STDI spins after the single-interval rule (seconds only alone, 0:00:00
// becomes 10 s, seconds times count a whole number of minutes); true when corrected.
bool CorrectStdiSingle(GpsStdi& stdi);
// The multiple-interval rule: 0:00:00 becomes 10 s x 6, and the count is
// rounded only when the interval itself stood.
bool CorrectStdiMultiple(GpsStdi& stdi);

// The rules of one interval: `row` comes back corrected, `cor` with the
// STDI placement (hours and minutes), the flags in box order.
struct GpsIntervalCheck {
  GpsIntervalRow row;
  TGpsCor cor;
  std::vector<GpsFlag> flags;
  bool Has(GpsFlag f) const;
};
// `roundCount`: a multiple-interval type, whose seconds times count must be whole minutes.
GpsIntervalCheck CheckGpsInterval(const GpsIntervalRow& typed, uint32_t stdiMinutes, bool roundCount);

// The single-interval dialog's check: the STDI, then the interval.
struct GpsSingleCheck {
  GpsStdi stdi;
  GpsIntervalCheck interval;
  std::vector<GpsFlag> flags;  // box order, the STDI's included
};
GpsSingleCheck CheckGpsSingle(const GpsIntervalRow& typed, const GpsStdi& stdi);

// The box of a flag.
IntervalMessage GpsFlagMessage(GpsFlag flag, bool multipleDialog);

// The seven interval types of the multiple-interval dialog (type i at i - 1).
using GpsRows = std::array<GpsIntervalRow, 7>;

// The interval types checked in order up to the first that raises a flag:
// `rows` come back corrected, `NmsMeasITs` takes the types that passed (their
// options untouched) and `gMgpsCor` their STDI placement. The flags of the
// failing type; empty when all passed.
struct GpsTypesCheck {
  int failedType = 0;  // 1..7, 0 when none
  std::vector<GpsFlag> flags;
};
GpsTypesCheck ReadGpsIntervalTypes(TMeasurementDefinition& def, GpsRows& rows, uint32_t stdiMinutes);

// The steps of the sequence, each against the step before it (step 14 before
// step 1), up to the first step that raises a flag: `gMgpsCor` of each step's
// type takes the STDI placement. The step's texts; empty when all passed.
struct GpsSequenceMessage {
  std::string first, second;
};
std::vector<GpsSequenceMessage> ValidateGpsSequence(TMeasurementDefinition& def, const GpsRows& rows,
                                                    const TIntSeq& sequence, uint32_t stdiMinutes);
inline constexpr const char* kGpsSequenceCaption = "Time correction error due to Sequence def./ Interval def.";

// The multiple-interval GPS definition of a fresh program: types 1 to 6 one
// second with 600 x i measurements, type 7 one day with 700, the sequence all
// type 1, no GPS choices; options untouched.
void ResetMultiIntervalDefaults(TMeasurementDefinition& def);

// What OK stores for the GPS recorder besides the base part.
struct GpsSingleChoices {
  GpsIntervalRow interval;
  GpsStdi stdi;
  TGpsCor cor;
  uint16_t good = 0, afterGood = 0;
  TFPS position;
};
// `calc` takes the STDI's part of the calculator inputs.
void StoreGpsSingleSettings(TMeasurementDefinition& def, TCD_SET& calc, const GpsSingleChoices& c);

struct GpsMultipleChoices {
  GpsRows rows;
  GpsStdi stdi;
  uint16_t good = 0;
  TFPS position;
};
// The live interval types (NmsMeasITs) and sequence must hold the accepted values.
void StoreGpsMultipleSettings(TMeasurementDefinition& def, TCD_SET& calc, const GpsMultipleChoices& c);

// The rows of the live definition and of its template copy.
GpsRows GpsRowsOf(const TMeasurementDefinition& def);
GpsRows GpsTemplateRowsOf(const TMeasurementDefinition& def);

}  // namespace velmora
