/*
 * Decides for a single measurement whether it is converted, what it adds to the pasteurisation
 * totals and which channels it carries. The functions keep no state of their own: totals, times
 * and cycle counters live in objects the caller passes in. Results therefore depend on
 * measurements arriving in order, with the same state object or counter each time.
 */
#include "conversion/value_pipeline.h"

#include <cmath>

#include "conversion/value_format.h"

namespace velmora {

bool InUserConvertRange(const ConvertRange& r, int measNr, TDateTime measDateTime) {
  const bool inRange = !r.isReconversion || r.gReconAllMeas || (measNr >= r.gConvertFromNr && measNr <= r.gConvertToNr);
  // The clock record can only narrow the number range, and only when the flag is set and a record
  // time exists.
  if (!inRange || !r.gReconvertFlag || r.clockRecordDateTime == 0) return inRange;
  // A clock record time that is not a number counts as later.
  return std::isnan(r.clockRecordDateTime) || r.clockRecordDateTime > measDateTime;
}

std::string PasteurisationAndCo2(PasteurisationState& s, std::string_view dateText, std::string_view timeText,
                                 bool noCo2, int intervalSeconds, long double pressureBar, long double celsius) {
  if (!s.applies) return {};
  // NaN counts as above the limit and makes the total NaN from then on, while the start and end
  // tests below are false for it.
  const bool above = std::isnan(celsius) || celsius >= s.gPuLimit;
  if (above) {
    // At 60 °C the factor is 1, so 60 seconds add one unit; 30 seconds at 61 °C add 1.393 / 2,
    // about 0.70.
    s.puTotal += std::pow(1.393L, celsius - 60.0L) * intervalSeconds / 60.0L;
    s.secondsAbove += intervalSeconds;
  }
  s.gPuTotalText = FixedText(0, s.decimalsPu, s.decimalPoint, s.puTotal);
  std::string text(1, s.fieldSeparator);
  text += s.gPuTotalText;

  // Zero means not yet recorded. The first value at the limit sets the start and the first later
  // one below it sets the end; reheating afterwards changes neither.
  if (s.startTime == 0 && celsius >= s.gPuLimit) {
    s.startTime = DateTimeFromTexts(dateText, timeText, s.monthFirst);
  } else if (s.startTime != 0 && s.endTime == 0 && celsius < s.gPuLimit) {
    s.endTime = DateTimeFromTexts(dateText, timeText, s.monthFirst);
  }

  // With the sub-type active the line gets no CO2 field, and hasCo2 and co2 keep their earlier
  // values.
  if (!s.subTypeActive) {
    std::string co2Text;
    s.hasCo2 = !noCo2;
    if (noCo2) {
      co2Text = s.gNullText;
    } else {
      const long double co2 = std::exp(2617.25L / (celsius + 273.15L) - 10.73797L) * (pressureBar + 1.013L) * 10.0L;
      s.co2 = co2;
      co2Text = FixedText(0, s.decimalsCo2, s.decimalPoint, co2);
      if (co2 > s.gMaxCo2) {
        s.gMaxCo2 = co2;
        s.gMaxCo2Text = co2Text;
      }
    }
    text += s.fieldSeparator;
    text += co2Text;
  }
  return text;
}

TPrimSecSettings PrimSecFromSlot(const TIntervalSlotSettings& slot) {
  return {slot[0] != 0, slot[2] != 0, slot[3] != 0, slot[4]};
}

void SelectPrimarySecondaryBasic(const TPrimSecSettings& s, uint16_t& c, ChannelOnlyFlags& f) {
  if (!s.On) {
    f = {};
    c = 0;
    return;
  }
  // The counter is only read here, so the caller has to advance it. With N = 4, counts 0 to 2 are
  // secondary and 3 is primary; N = 0 makes every measurement secondary.
  const bool secondary = s.N == 0 || c + 1 < s.N;
  if (s.SecondaryFirstChannel) {
    f.secondChannelOnly = false;
    f.firstChannelOnly = secondary;
  } else {
    f.firstChannelOnly = false;
    f.secondChannelOnly = secondary;
  }
}

void SelectPrimarySecondaryBird(const TPrimSecSettings& s, int measNr, uint16_t& c, BirdChannelFlags& f) {
  if (!s.On || measNr == 0) {
    f = {};
    c = 0;
    return;
  }
  // Primary starts three counts before N: with N = 8, counts 0 to 4 are secondary and 5 is
  // primary, which sets the marker instead of the only flag.
  const bool secondary = s.N == 0 || c + 3 < s.N;
  if (s.SecondaryFirstChannel) {
    f.secondChannelOnly = f.secondChannelMarker = false;
    f.firstChannelOnly = secondary;
    f.firstChannelMarker = !secondary;
  } else {
    f.firstChannelOnly = f.firstChannelMarker = false;
    f.secondChannelOnly = secondary;
    f.secondChannelMarker = !secondary;
  }
}

namespace {
// Unlike the selections above, this one advances and restarts the counter itself, so it must run
// once per measurement. With N = 4, ahead 1 makes every third counted measurement primary and
// ahead 0 every fourth.
void SelectPrimary(const TPrimSecSettings& s, int measNr, uint16_t& c, bool& primary, int ahead) {
  if (!s.On || measNr == 0) {
    primary = false;
    c = 0;
    return;
  }
  ++c;
  if (s.N == 0 || c + ahead < s.N) {
    primary = false;
  } else {
    primary = true;
    c = 0;
  }
}
}  // namespace

void SelectPrimarySecondaryHeart(const TPrimSecSettings& s, int measNr, uint16_t& c, bool& primary) {
  SelectPrimary(s, measNr, c, primary, 1);
}

void SelectPrimarySecondaryActivity(const TPrimSecSettings& s, int measNr, uint16_t& c, bool& primary) {
  SelectPrimary(s, measNr, c, primary, 0);
}

}  // namespace velmora
