/*
 * Collects small rules used around a recorder's measurement: rounding counts, clamping
 * temperatures, writing the report lines of a definition, and putting session values back to their
 * defaults. The report functions read either the program's measurement definition or one passed
 * in, and return text without changing it. The setup and reset functions write only to the session
 * they are given, so their results last there until something else overwrites them.
 * TemperatureClamp keeps its own state, namely the last value and a running count of replacements.
 */
#include "core/recorder_rules.h"

#include <cmath>
#include <stdexcept>

#include "core/current_logger.h"
#include "core/heart_filters.h"
#include "core/measurement_definition.h"
#include "core/per_model_tables.h"
#include "core/recorder_session.h"
#include "core/register_operations.h"
#include "core/sequence_timing.h"
#include "core/settings_report_texts.h"
#include "core/text_pad.h"

namespace velmora {

// The position is the model ordinal, so the order must follow the model numbering. Model 24 has an
// empty header.
const std::array<const char* const, 45> gCalcHeaderTexts = {
    "   Temp   ",    "Temp &  Press",  " Temp   Depth", " Temp   Depth",  " Temp   Depth",
    "    CTD   ",    "  TD    GPS-A",  "    TD    ",    "    CTD   ",     "  TD      P&R",
    "  TD   Compas", "    TD-P&R   ",  " Temp   Depth", " Temp   Depth",  "  TD     Tilt",
    "TD  Comp&Tilt", "TD   Mag&Tilt",  "TD   GeoTilt ", " Temp   Light",  " Temp   Heart",
    "   Temp   ",    "    CTD   ",     " Temp   Heart", "   Temp   ",     "",
    " Temp   Heart", "Temp &  Press",  "Temp &  Press", "    TPL      ",  "Temp &  Press",
    "Temp &  Press", "Load & Tension", " HRT      ACT", " Temp   Heart",  " Temp     ACT",
    "  TD     Tilt", " Temp     ACT",  "Temp &  Press", "T    HRT   ACT", " TD Tilt Comp",
    " Temp     ACT", "T    HRT   ACT", "   Temp   ",    " Temp     ACT",  " Temp   Heart",
};

int RoundCountToWholeMinute(uint16_t s, int c) {
  // The product is formed in 64 bits so that a large count cannot overflow. For 25 seconds and a
  // count of 10, 250 s is not a whole minute; the search goes up to 12, which gives 300 s,
  // provided gDefaultN allows it. An interval of 0 accepts the count unchanged.
  auto whole = [s](int64_t n) { return (n * s) % 60 == 0; };
  if (whole(c)) return c;
  for (int n = c + 1; n <= gDefaultN; ++n)
    if (whole(n)) return n;
  // Reached only when no larger count up to gDefaultN fits. The downward search can end at 0,
  // meaning that no positive count fits.
  int n = c - 1;
  while (n > 0 && !whole(n)) --n;
  return n < 0 ? 0 : n;
}

// A frequency of 200 gives 4. Zero is caught before the division and gives the same factor as 1
// Hz.
long double HrFrequencyFactor(uint16_t f) { return f == 0 ? 800.0L : 800.0L / f; }

void StripSeparators(std::string& s) {
  for (const char sep : {'.', ':', '/', '_', '-'})
    for (int i = 0; i < 2; ++i) {
      const auto p = s.find(sep);
      if (p != std::string::npos) s.erase(p, 1);
    }
}

bool AllRangeStatusEqual(uint8_t status, std::span<const TRangeBins> records) {
  // An empty span counts as all equal.
  for (const auto& r : records)
    if (r.Status != status) return false;
  return true;
}

bool TemperatureClamp::ClampToLimits(long double x) {
  // Stored before the switch is tested, so gTocrLastValue holds the latest input even when
  // clamping is off.
  gTocrLastValue = x;
  if (!gTocrClamp) return false;
  const auto lo = static_cast<long double>(gTempRange[0]);
  const auto hi = static_cast<long double>(gTempRange[1]);
  if (lo < x && x < hi) return false;
  // NaN fails both comparisons above and arrives here, where it is replaced by the upper limit.
  // With limits 0 and 30, an input of exactly 30 keeps its value but still raises the count.
  gTocrLastValue = (std::isnan(x) || x >= hi) ? hi : lo;
  ++gTocrClampCount;
  return true;
}

namespace {

constexpr char gCR = '\r';

std::string two(unsigned v) { return PadLeftZeros(2, std::to_string(v)); }

std::string intervalText(unsigned h, unsigned m, unsigned s) { return two(h) + ":" + two(m) + ":" + two(s); }

}  // namespace

uint16_t HrSamplingFrequency(uint8_t setting) {
  // Rejects a bad setting before it is used for the lookup in the current recorder's filter block.
  if (setting < 1 || setting > 12) throw std::out_of_range("Heart-rate setting out of range");
  return HrRecordFrequency(HrFilterBlockOf(CurrentLogger()), setting);
}

std::string FormatAlternatingIntervalLine(uint8_t n) {
  const TMeasurementDefinition& def = gMeasurementDefinition;
  std::string s = std::to_string(n) + ". Measurement interval : ";
  auto interval = [](unsigned h, unsigned m, unsigned sec, unsigned count) {
    return intervalText(h, m, sec) + "      " + PadLeftZeros(5, std::to_string(count));
  };
  // An index other than 1 or 2 yields the label without an interval.
  if (n == 1)
    s += interval(def.NmsMiH1, def.NmsMiM1, def.NmsMiS1, def.NmsMiN1);
  else if (n == 2)
    s += interval(def.NmsMiH2, def.NmsMiM2, def.NmsMiS2, def.NmsMiN2);
  return s + gCR;
}

std::string FormatIntervalTypeLine(uint8_t n) {
  return FormatIntervalTypeLine(gMeasurementDefinition, int(CurrentLogger().TypeNr()), n);
}

std::string FormatIntervalTypeLine(const TMeasurementDefinition& def, int model, uint8_t n) {
  // Keeps the index n - 1 used below within types 1 to 7.
  if (n < 1 || n > 7) return {};
  bool used = false;
  // A type that no step of the sequence uses gets an empty string, without even a carriage return,
  // so it adds no line to a report.
  for (uint8_t step : def.NmsIntSeq.steps) used = used || step == n;
  if (!used) return {};
  const TMeasIT& it = def.NmsMeasITs[n - 1];
  std::string s = std::to_string(n) + ". Measurement interval : " + intervalText(it.H, it.M, it.S) + "      " +
                  PadLeftZeros(5, std::to_string(it.N));
  if (model == QBXGPSNr) s += "     " + PadLeftZeros(3, std::to_string(it.G));
  return s + gCR;
}

std::string SequenceText() {
  const TMeasurementDefinition& def = gMeasurementDefinition;
  std::string s;
  // Joins every step with hyphens, as in "1-2-1", including steps that are 0.
  for (size_t i = 0; i < def.NmsIntSeq.steps.size(); ++i) s += (i ? "-" : "") + std::to_string(def.NmsIntSeq.steps[i]);
  return s;
}

void SetupAlternatingIntervals(const TMeasurementDefinition& def, RecorderSession& session) {
  // Folds hours, minutes and seconds into seconds: 1:30:15 becomes 5415.
  auto seconds = [](uint16_t h, uint16_t m, uint16_t s) { return h * 3600.0L + m * 60.0L + s; };
  if (def.NmsMultiInterval) {
    session.gAltInterval1 = seconds(def.NmsMiH1, def.NmsMiM1, def.NmsMiS1);
    session.gAltInterval2 = seconds(def.NmsMiH2, def.NmsMiM2, def.NmsMiS2);
    session.gAltInterval1Count = def.NmsMiN1;
    session.gAltInterval2Count = def.NmsMiN2;
  } else {
    // A single interval fills both slots with equal values, so alternating between them changes
    // nothing.
    session.gAltInterval1 = session.gAltInterval2 = seconds(def.NmsSiH, def.NmsSiM, def.NmsSiS);
    session.gAltInterval1Count = session.gAltInterval2Count = 25700;
  }
}

// Steps count from 1, so step 1 is read at index 115 and step 14 at 128.
uint8_t GetSequenceStep(const RegisterImage& image, int step) { return image.at(static_cast<size_t>(114 + step)); }

void ResetTimeCorrection(RecorderSession& session) {
  session.gTimeLinearOn = false;
  session.gTimeLinearMinutes = 1;
  session.gTimeLinearDays = 1;
  session.gTimeLinearStep = 0;
}

void SetDurationsToOneDay(RecorderSession& session) {
  // Each field holds the whole day in its own unit, 24 hours or 1440 minutes or 86400 seconds;
  // they are not parts to be added up.
  session.gMeasDuration1 = session.gMeasDuration2 = {1, 24, 1440, 86400};
}
void ClearDurations(RecorderSession& session) { session.gMeasDuration1 = session.gMeasDuration2 = {}; }

bool ResetGpsSettings(RecorderSession& session) {
  // These are the same values, in the same order, as the defaults of TGpsCodeFormats, so a change
  // to one set needs the other changed too.
  session.gGpsSettings = {1, 0, 60, 20, 0};
  session.gGpsCodeFormats = TGpsCodeFormats{};
  session.gGpsUseCodeFormats = false;
  return false;
}

void InitStartDateTimeParts(TDateTime reconStartDate, TDateTime reconStartTime, RecorderSession& session) {
  SetStartPartsFromDateTime(session.gStartDateTimeParts, reconStartDate, reconStartTime);
  session.gStartDelay = 0;
}

}  // namespace velmora
