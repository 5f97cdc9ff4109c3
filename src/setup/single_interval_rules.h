#pragma once
// The rules of the single-interval dialog: which of its controls a recorder
// gets, the burst list's texts, the interval check with its corrections and
// what OK stores in each layer of the measurement definition.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/recorder_session.h"
#include "setup/setup_base_rules.h"

namespace velmora {

class TCurrentLogger;
struct RecorderSession;
struct TMeasurementDefinition;

// What the program knows of the recorder beyond its model and firmware.
struct RecorderState {
  bool connected = false;     // a recorder is on line
  bool rechargeable = false;  // the connected unit says it is rechargeable
  bool productionMode = false;
  bool type3Fw30Mode1 = false;
  bool type35NewFw = false;
  uint8_t sensorMode = 0;
};
// The state as `session` and the program's globals and `session` hold it.
RecorderState ProgramRecorderState(const RecorderSession& session);

// The burst options' texts for the recorder's burst list; the multiple-
// interval dialog writes the first type-35 text with two blanks.
std::vector<std::string> BurstItemTexts(const TCurrentLogger& logger, std::span<const uint8_t> list, bool type35NewFw,
                                        bool multipleDialog = false);

struct SingleIntervalLayout {
  bool burstVisible = false;
  std::string burstCaption = "Burst";
  bool saveActVisible = false;
  std::string saveActCaption = "Save buffer";
  bool secondsVisible = true;
  bool burstHint = false;
  std::vector<std::string> burstItems;
  bool blinkVisible = false;
  bool shiftVisible = false;
  bool orientationVisible = false;
  bool fullyChargedVisible = false;
  int formWidth = 0;  // 0: as laid out
  int otherGroupWidth = 0;
  int burstComboWidth = 0;
};
SingleIntervalLayout SingleIntervalLayoutFor(const TCurrentLogger& logger, const RecorderState& state,
                                             const RecorderSession& session);

// The interval the user typed; hidden spins count as 0.
struct SingleInterval {
  uint16_t h = 0, m = 0, s = 0;
  friend bool operator==(const SingleInterval&, const SingleInterval&) = default;
};

// The check before OK: the corrected interval and the message when the
// interval breaks a rule (seconds with hours or minutes, or all zero).
struct SingleIntervalCheck {
  SingleInterval corrected;
  std::optional<IntervalMessage> message;
};
SingleIntervalCheck CheckSingleInterval(SingleInterval typed, bool secondsVisible);

// Everything the single-interval dialog stores besides the base part.
struct SingleIntervalChoices {
  SingleInterval interval;
  int burstItem = 0;
  bool saveAct = false;
  bool blink = false;
  bool vertical = false;
  bool fullyCharged = false;
  uint8_t shift = 0;
};

// The burst warning of a type-36 recorder below firmware 8.
inline constexpr const char* kInvalidBurstCaption = "Invalid burst option";
// OK's part of the single-interval dialog after the base part; true when the
// burst option was changed (the warning is due).
bool StoreSingleIntervalSettings(TMeasurementDefinition& def, const TCurrentLogger& logger,
                                 const SingleIntervalLayout& layout, const SingleIntervalChoices& choices);

// The burst index a type-36 recorder below firmware 8 gets for `index`.
uint8_t CorrectedBurstIndex(const TCurrentLogger& logger, int index, bool& changed);

}  // namespace velmora
