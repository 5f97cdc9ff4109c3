#include "setup/battery_life.h"

#include <algorithm>

#include "core/number_text.h"
#include "core/rounding.h"

namespace velmora {

namespace {

uint8_t RegisterOf(const RegisterImage& rid, std::size_t reg) { return rid.contains(reg) ? rid[reg] : 0; }

// A share of a full battery; an unknown battery size counts as nothing used.
double ShareOf(double energy, double batteryLife) { return batteryLife > 0 ? energy / batteryLife : 0; }

}  // namespace

TDateTime ProductionDateOf(const RegisterImage& rid) {
  const int yy = RegisterOf(rid, 14);
  const int year = yy > 99 ? 2000 : 2000 + yy;
  int month = RegisterOf(rid, 13);
  if (month < 1 || month > 12) month = 1;
  int day = RegisterOf(rid, 12);
  if (day < 1 || day > 31) day = 1;
  day = std::min(day, DaysInMonth(year, month));  // 31 April is the last of April
  return EncodeDate(year, month, day);
}

uint16_t DirectBatteryValue(int percent) { return uint16_t(Round(std::clamp(percent, 0, 100) * 655.35)); }

TSleepFigures CalculateSleepTime(TDateTime production, TDateTime now, double standingCurrent, double batteryLife) {
  TSleepFigures s;
  s.sleepDays = production < now ? int32_t(Round(now - production)) : 0;
  s.sleepWeeks = s.sleepDays / 7.0;
  s.sleepEnergy = s.sleepDays * standingCurrent * 24;
  s.weeklySleepEnergy = standingCurrent * 168;
  s.batteryLife = batteryLife;
  s.sleepPercent = int32_t(Round(ShareOf(s.sleepEnergy, batteryLife) * 100));
  return s;
}

TNmsFigures CalculateFromNms(const TSleepFigures& sleep, int weeks, double usagePerWeek) {
  TNmsFigures f;
  f.weeklyFraction = ShareOf(usagePerWeek, sleep.batteryLife);
  const double total = weeks * f.weeklyFraction;
  int64_t used = 0;
  if (sleep.sleepWeeks >= weeks)  // the measuring weeks were part of the sleep time
    used = Round(total * 100 + sleep.sleepPercent - weeks * ShareOf(sleep.weeklySleepEnergy, sleep.batteryLife) * 100);
  else
    used = Round(total * 100);
  // Rounding can take the difference below zero; that is no use at all, not a full one.
  f.usedPercent = uint16_t(std::clamp<int64_t>(used, 0, 100));
  f.leftPercent = uint16_t(100 - f.usedPercent);
  f.batteryValue = uint16_t(Round(f.leftPercent * double(kBatteryFullScale) / 100));
  return f;
}

std::string WeeklyUsageText(const TNmsFigures& figures, int decimalMode) {
  return FloatToStrWidth(5, 2, decimalMode, figures.weeklyFraction * 100);
}

}  // namespace velmora
