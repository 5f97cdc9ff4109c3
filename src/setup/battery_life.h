#pragma once
// "Set Battery Life": the value of a recorder's battery registers 16..17 (65535 = 100 %),
// typed in as a percentage or computed from the weekly use of the last battery and memory
// report, the weeks the recorder has measured and the time it has slept since production.
#include <cstdint>
#include <string>

#include "core/date_time.h"
#include "core/register_image.h"

namespace velmora {

// Full scale of the battery registers.
inline constexpr uint16_t kBatteryFullScale = 65535;

// The production date in registers 12 (day), 13 (month) and 14 (year - 2000) of a RID
// image: a year above 2099 counts as 2000, a month or day out of range as 1, and a day
// beyond the month's end as its last day.
TDateTime ProductionDateOf(const RegisterImage& rid);

// The battery value of a percentage typed in (0..100).
uint16_t DirectBatteryValue(int percent);

// What the time asleep since production has used.
struct TSleepFigures {
  int32_t sleepDays = 0;  // whole days since production, 0 for a date not in the past
  double sleepWeeks = 0;
  double sleepEnergy = 0;        // µAh
  double weeklySleepEnergy = 0;  // µAh
  double batteryLife = 0;        // µAh of a full battery
  int32_t sleepPercent = 0;
};
// `standingCurrent` is the model's ADecay + ASleep in µA.
TSleepFigures CalculateSleepTime(TDateTime production, TDateTime now, double standingCurrent, double batteryLife);

// What the measuring weeks and the sleep have used.
struct TNmsFigures {
  double weeklyFraction = 0;  // of a full battery per week of measuring
  uint16_t usedPercent = 0;   // 0..100
  uint16_t leftPercent = 100;
  uint16_t batteryValue = kBatteryFullScale;
};
// `usagePerWeek`: the report's measuring energy per week in µAh.
TNmsFigures CalculateFromNms(const TSleepFigures& sleep, int weeks, double usagePerWeek);

// The weekly use as the dialog shows it: percent with two decimals in a width of 5.
std::string WeeklyUsageText(const TNmsFigures& figures, int decimalMode);

}  // namespace velmora
