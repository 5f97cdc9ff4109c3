#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/measurement_clock.h"
#include "conversion/units.h"
#include "core/date_time.h"

namespace velmora {

// Whether a measurement lies in the user's convert range; decoders write rows only then.
struct ConvertRange {
  bool isReconversion = false;
  bool gReconAllMeas = true;
  int gConvertFromNr = 1, gConvertToNr = 0;
  bool gReconvertFlag = false;
  TDateTime clockRecordDateTime = 0;  // third field of the clock record; 0 when none
};
bool InUserConvertRange(const ConvertRange& range, int measNr, TDateTime measDateTime);

// The pasteurisation variant's running values of a pass.
struct PasteurisationState {
  bool applies = false;  // type 2 in the pasteurisation edition
  bool subTypeActive = false;
  long double gPuLimit = 60;  // °C
  int decimalsPu = 2, decimalsCo2 = 2;
  uint8_t decimalPoint = 1;
  char fieldSeparator = '\t';
  bool monthFirst = false;
  std::string gNullText = "____";
  long double puTotal = 0;
  int secondsAbove = 0;
  double startTime = 0, endTime = 0;
  long double gMaxCo2 = 0;
  std::string gPuTotalText, gMaxCo2Text;
  // The last measurement's CO2, for the data set's row; none when it had no CO2 value.
  bool hasCo2 = false;
  long double co2 = 0;
};

// Adds one measurement's pasteurisation units and CO2; returns the text appended to its line.
std::string PasteurisationAndCo2(PasteurisationState& state, std::string_view dateText, std::string_view timeText,
                                 bool noCo2, int intervalSeconds, long double pressureBar, long double celsius);

// Primary/secondary settings of an interval slot: byte 0 on, byte 2 a secondary measurement
// carries the first channel only, byte 3 the second channel only, byte 4 the cycle length.
struct TPrimSecSettings {
  bool On = false;
  bool SecondaryFirstChannel = false;
  bool SecondarySecondChannel = false;
  uint8_t N = 0;
};
TPrimSecSettings PrimSecFromSlot(const TIntervalSlotSettings& slot);

struct ChannelOnlyFlags {
  bool firstChannelOnly = false;
  bool secondChannelOnly = false;
};
struct BirdChannelFlags {
  bool firstChannelOnly = false, secondChannelOnly = false;
  bool firstChannelMarker = false, secondChannelMarker = false;
};

// Basic, pitch/roll and tilt/compass families share one rule, each on its own flags.
void SelectPrimarySecondaryBasic(const TPrimSecSettings& s, uint16_t& counter, ChannelOnlyFlags& f);
void SelectPrimarySecondaryBird(const TPrimSecSettings& s, int measNr, uint16_t& counter, BirdChannelFlags& f);
void SelectPrimarySecondaryHeart(const TPrimSecSettings& s, int measNr, uint16_t& counter, bool& primary);
void SelectPrimarySecondaryActivity(const TPrimSecSettings& s, int measNr, uint16_t& counter, bool& primary);

}  // namespace velmora
