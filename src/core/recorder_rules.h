#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/calibration_ranges.h"
#include "core/measurement_definition.h"
#include "core/recorder_corrections.h"
#include "core/recorder_session.h"
#include "core/register_image.h"

namespace velmora {

// Calculator header per model (ordinal 0..44).
extern const std::array<const char* const, 45> gCalcHeaderTexts;

// The nearest count, upward first (up to gDefaultN), whose measurements end on a whole minute.
int RoundCountToWholeMinute(uint16_t intervalSeconds, int count);

// Memory use of heart-rate data relative to 800 Hz.
long double HrFrequencyFactor(uint16_t frequency);

// Deletes the first occurrence of ".", ":", "/", "_" and "-", twice each, in that order.
void StripSeparators(std::string& s);

bool AllRangeStatusEqual(uint8_t status, std::span<const TRangeBins> records);

// Clamping of temperatures to the calibration range during a conversion.
struct TemperatureClamp {
  bool gTocrClamp = false;
  std::array<int64_t, 2> gTempRange{};  // lower and upper limit
  long double gTocrLastValue = 0;
  int gTocrClampCount = 0;

  // True when `value` was replaced by a limit (kept in gTocrLastValue); a limit itself counts.
  bool ClampToLimits(long double value);
};

// Measurements and bytes the current recorder's memory holds, by model, firmware and the
// memory variant found at identification.
void GetRecorderCapacity(int32_t& maxMeasurements, int32_t& maxDataBytes,
                         const RecorderSession& session = ProgramSession());
// The memory size used by the calculator and the reports (its rules differ from the capacity's).
int32_t GetMaxDataBytes(const RecorderSession& session = ProgramSession());
// True when gLastUplNrByte fits the capacity (10 bytes of slack); otherwise optionally corrects
// it and tells the user.
bool CheckMeasBytesUsed(bool correct, bool show, bool isRid, RecorderSession& session = ProgramSession());

// 3 connected, 2 sequence selected, 1 recorder selected, 0 nothing.
uint8_t GetRecorderState(const RecorderSession& session = ProgramSession());

// Actual ECG sampling frequency of a heart-rate setting 1..12 for the current recorder.
uint16_t HrSamplingFrequency(uint8_t setting);

// Report lines of the measurement definition, each ended by a carriage return.
std::string FormatAlternatingIntervalLine(uint8_t index);
std::string FormatIntervalTypeLine(uint8_t type);
// The same line of `definition` for a recorder of `model` (the GPS recorder adds its GPS count).
std::string FormatIntervalTypeLine(const TMeasurementDefinition& definition, int model, uint8_t type);
std::string SequenceText();

// The conversion clock of recorders without decoded sequence timing: the two alternating
// intervals and their counts of `definition`, into `session`.
void SetupAlternatingIntervals(const TMeasurementDefinition& definition, RecorderSession& session);

// Interval type of step 1..14 of the sequence stored in a register image.
uint8_t GetSequenceStep(const RegisterImage& image, int step);

// Corrections that apply to one connected recorder (the session's time correction and
// durations), reset when a recorder connects. The pressure and conductivity drifts live with
// their definitions (PressureSettings, ConductivityDrift), which the connection and a type
// change reset.
void ResetTimeCorrection(RecorderSession& session);
void SetDurationsToOneDay(RecorderSession& session);
void ClearDurations(RecorderSession& session);

// The GPS defaults, the session's code formats included; always false.
bool ResetGpsSettings(RecorderSession& session);

// The conversion clock's start in `session` from the reconversion's start date and time, without delay.
void InitStartDateTimeParts(TDateTime reconStartDate, TDateTime reconStartTime, RecorderSession& session);

}  // namespace velmora
