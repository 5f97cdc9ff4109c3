#pragma once
// The rules of the multiple-interval dialog: seven interval types, each with
// its interval, count and options, and the 14-step sequence that uses them.
// The check stores every interval type the sequence uses, corrected, also
// when it refuses OK; the dialog keeps copies to undo that on Cancel.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/measurement_interval.h"
#include "setup/single_interval_rules.h"

namespace velmora {

class TCurrentLogger;
struct TMeasurementDefinition;

struct MultipleIntervalLayout {
  bool burstVisible = false;
  std::string burstCaption = "Burst";
  std::vector<std::string> burstItems;
  bool burstHint = false;
  bool blinkVisible = false;
  bool blinkShowsBigHrBuffer = false;  // the boxes show the long heart-rate buffer option
  bool saveAccVisible = false;
  bool secondsVisible = true;
  uint8_t sequenceMinimum = 1;  // of steps 2..14: 0 with null-interval support
  bool orientationVisible = false;
  bool fullyChargedVisible = false;
};
MultipleIntervalLayout MultipleIntervalLayoutFor(const TCurrentLogger& logger, const RecorderState& state,
                                                 const RecorderSession& session);

// The sequence the dialog opens with: steps that hold 0 become 1 for a
// recorder without null-interval support.
TIntSeq SequenceToShow(const TIntSeq& stored, const TCurrentLogger& logger);

// One interval type's row as the user left it.
struct IntervalTypeRow {
  uint16_t h = 0, m = 0, s = 0, n = 60;
  int burst = 0;
  bool blink = false;
  bool saveAcc = false;
};
using IntervalTypeRows = std::array<IntervalTypeRow, 7>;

// The rows the dialog shows for the stored interval types.
IntervalTypeRows RowsOf(const TMeasITs& its, const MultipleIntervalLayout& layout);

// Whether the even-count rule of temperature-only recorders applies.
bool TemperatureOnlyCountRule(const TCurrentLogger& logger, const RecorderState& state);

// The check before OK: every type the sequence uses (in step order) is
// corrected and stored into def.NmsMeasITs (H, M, S, N only); the message
// when any correction was made.
struct MultipleIntervalCheck {
  std::set<int> usedTypes;  // the types checked
  std::optional<IntervalMessage> message;
};
MultipleIntervalCheck CheckIntervalTypes(TMeasurementDefinition& def, const TIntSeq& sequence,
                                         const IntervalTypeRows& rows, bool secondsVisible, bool evenCountRule);

// OK's part after the base part and the check; true when a burst option was
// changed (the warning is due once).
bool StoreMultipleIntervalSettings(TMeasurementDefinition& def, const TCurrentLogger& logger,
                                   const MultipleIntervalLayout& layout, const IntervalTypeRows& rows,
                                   const TIntSeq& sequence);

// The template's definition shown in the rows (and the sequence).
IntervalTypeRows RowsOfTemplate(const TMeasurementDefinition& def, const MultipleIntervalLayout& layout);

}  // namespace velmora
