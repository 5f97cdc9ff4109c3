/*
 * Turns option bits, modes and delays into padded text for the settings reports, and fills or
 * resets the small records behind them. The mode text is picked from the option bits and the model
 * type, with helpers choosing the words and the public function centring them. Start times are
 * split into separate parts, after a shift to local time when the current logger supports UTC.
 * That logger is read from shared state, so the same arguments can give different parts once
 * another logger is current.
 */
#include "core/settings_report_texts.h"

#include "core/conversion_model_rows.h"
#include "core/core_model_rows.h"
#include "core/current_logger.h"
#include "core/number_text.h"
#include "core/recorder_families.h"
#include "core/rounding.h"
#include "core/text_pad.h"
#include "core/utc.h"
#include "platform/text_codec.h"

namespace velmora {

// The first two columns are padded to 10 and 9 characters so that rows line up. Bit 0x80 counts
// only with 0x10 set, and 0x40 wins over 0x20: 0x98 gives On, Once, Continue as is.
std::string PrimarySecondaryOptionsText(uint8_t o) {
  std::string s = (o & 0x08) ? "On        " : "Off       ";
  s += !(o & 0x10) ? "No       " : (o & 0x80) ? "Once     " : "Yes      ";
  s += (o & 0x40) ? "Swap P & S     " : (o & 0x20) ? "Stop GPS meas. " : "Continue as is";
  return s;
}

namespace {

std::string normalModeText(uint8_t o, int t, bool fennick) {
  // The ECG bit is tested first because it overrides the model's own normal text.
  if (HasContinuousEcgMode(t) && (o & 0x04)) return "Continuous ECG";
  if (const std::string_view text = NormalModeText(t); !text.empty()) return std::string(text);
  return (HasPasteurisationVariant(t) && fennick) ? "Temp-pressure normal" : "TD normal";
}

std::string primaryChoiceText(uint8_t o, uint8_t x, int t) {
  if (IsFirstActivityHeartModel(t)) {
    // This family compares the whole byte, while the two below mask the low three bits, so there
    // 65 reads as 1 (T) and 20 as 4 (ACT).
    switch (x) {
      case 33: return "T as primary";
      case 37: return "T-ACT as primary";
      case 52: return "ACT as primary";
      default: return "Invalid";
    }
  }
  if (IsFirstActivityOnlyModel(t)) {
    switch (x & 7) {
      case 1: return "T as primary";
      case 4: return "ACT as primary";
      default: return "Invalid";
    }
  }
  if (IsMeasurementModeModel(t)) {
    switch (x & 7) {
      case 1: return "T-only";
      case 3: return "T + HR  ";
      case 5: return "T + ACT ";
      default: return "Invalid";
    }
  }
  if (IsAccelerometerOnlyModel(t)) return "T as primary";
  if (o & 0x10) {
    const std::string_view text = PrimaryMeasurementText(t);
    return text.empty() ? "P as primary" : std::string(text);
  }
  const bool temperatureFirst =
      IsQbxTemperatureDepthModel(t) || IsBirdModel(t) || IsHeartRateOnlyModel(t) || IsRadioModel(t);
  return temperatureFirst ? "T as primary" : "TD as primary";
}

}  // namespace

std::string PrimaryModeText(uint8_t options, uint8_t mode, int loggerType, bool fennick) {
  std::string s =
      (options & 0x08) ? primaryChoiceText(options, mode, loggerType) : normalModeText(options, loggerType, fennick);
  // Blanks go on the right first, so an odd one ends up there: the 9 characters of "TD normal" get
  // 7 on the right and 6 on the left. Text of 22 or more stays as it is.
  while (s.size() < 22) {
    s += ' ';
    if (s.size() < 22) s.insert(s.begin(), ' ');
  }
  return s;
}

void SetDefaultCurrents(long double& a, long double& b, long double& c, long double& d, long double& e) {
  a = 0.0193L;
  b = 1.68L;
  c = 0.0028L;
  d = 0.0028L;
  e = 0.0088L;
}

TDateTime StartTimePartsToDateTime(const TStartTimeParts& p) {
  return EncodeDate(p.Year + 2000, p.Month, p.Day) + EncodeTime(p.Hour, p.Minute, p.Second, 0);
}

std::string Chars2ToText(const TChars2& f) {
  return platform::Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(f.data()), 2));
}

void TextToChars2(TChars2& f, std::string_view text) {
  const std::string ansi = platform::Utf8ToCp1252(text);
  // The length is checked after conversion, since one ANSI character may take several UTF-8 bytes.
  // Shorter text leaves the field unchanged.
  if (ansi.size() < 2) return;
  f[0] = static_cast<uint8_t>(ansi[0]);
  f[1] = static_cast<uint8_t>(ansi[1]);
}

std::string FormatStartDelayText(TDateTime a, TDateTime b) {
  const double d = b >= a ? 0.0 : a - b;
  // Rounded to the millisecond, as a decoded date-time is.
  const int64_t ms = Round(d * kMsPerDay);
  const int64_t days = ms / 86400000;
  // Drops the milliseconds left over: 1.5 days is 129600000 ms, so days is 1, rest is 43200 and
  // the text ends in 12:00:00.
  const int64_t rest = (ms % 86400000) / 1000;
  std::string s = days > 0 ? IntToStrWidth(3, days) + ":" : std::string(4, ' ');
  s += PadLeftZeros(2, std::to_string(rest / 3600)) + ":" + PadLeftZeros(2, std::to_string(rest / 60 % 60)) + ":" +
       PadLeftZeros(2, std::to_string(rest % 60));
  return s;
}

namespace {
uint16_t storedYear(int year) { return static_cast<uint16_t>(year > 2000 ? year - 2000 : year); }
bool keepsUtc() { return TUtc::Supported(CurrentLogger().TypeNr()); }
}  // namespace

// Second, minute and hour come before the day, unlike the order in the record. All share one type,
// so the compiler won't catch swapped arguments.
void SetStartPartsFromParts(TStartTimeParts& p, uint16_t year, uint16_t month, uint16_t second, uint16_t minute,
                            uint16_t hour, uint16_t day) {
  if (keepsUtc()) {
    // The shift needs a full date-time because it can carry into another day, month or year.
    const TDateTime local =
        TUtc::UtcTimeToLocalTime(EncodeDate(year, month, day) + EncodeTime(hour, minute, second, 0));
    DateParts d;
    TimeParts t;
    DecodeDateTime(local, d, t);
    p = {storedYear(d.year),
         static_cast<uint16_t>(d.month),
         static_cast<uint16_t>(d.day),
         static_cast<uint16_t>(t.hour),
         static_cast<uint16_t>(t.minute),
         static_cast<uint16_t>(t.second)};
    return;
  }
  p = {storedYear(year), month, day, hour, minute, second};
}

void SetStartPartsFromDateTime(TStartTimeParts& p, TDateTime date, TDateTime time) {
  TDateTime moment = date + time;
  if (keepsUtc()) moment = TUtc::UtcTimeToLocalTime(moment);
  DateParts d;
  TimeParts t;
  DecodeDateTime(moment, d, t);
  // Seconds are set to zero here, whereas SetStartPartsFromParts keeps them: 10:15:42 is stored as
  // 10:15:00.
  p = {storedYear(d.year),
       static_cast<uint16_t>(d.month),
       static_cast<uint16_t>(d.day),
       static_cast<uint16_t>(t.hour),
       static_cast<uint16_t>(t.minute),
       0};
}

void ClearPrimarySecondaryRecord(TIntervalSlot& slot) {
  // Saved first, because the reset below wipes the whole slot.
  const uint8_t value = slot.Value;
  slot = {};
  slot.Value = value;
}

void SetPrimaryFlag(TIntervalSlot& slot, uint8_t value) { slot.Primary = value != 0; }

uint8_t SetRunMode(TSatTagRegisterSettings& settings, uint8_t mode) {
  settings.RunMode = mode;
  return mode;
}

}  // namespace velmora
