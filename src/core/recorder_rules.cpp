#include "core/recorder_rules.h"

#include <cmath>

namespace velmora {

const std::array<const char*, 45> gCalcHeaderTexts = {
    "   Temp   ",     "Temp &  Press",  " Temp   Depth",  " Temp   Depth",  " Temp   Depth",
    "    CTD   ",     "  TD    GPS-A",  "    TD    ",     "    CTD   ",     "  TD      P&R",
    "  TD   Compas",  "    TD-P&R   ",  " Temp   Depth",  " Temp   Depth",  "  TD     Tilt",
    "TD  Comp&Tilt",  "TD   Mag&Tilt",  "TD   GeoTilt ",  " Temp   Light",  " Temp   Heart",
    "   Temp   ",     "    CTD   ",     " Temp   Heart",  "   Temp   ",     "",
    " Temp   Heart",  "Temp &  Press",  "Temp &  Press",  "    TPL      ",  "Temp &  Press",
    "Temp &  Press",  "Load & Tension", " HRT      ACT",  " Temp   Heart",  " Temp     ACT",
    "  TD     Tilt",  " Temp     ACT",  "Temp &  Press",  "T    HRT   ACT", " TD Tilt Comp",
    " Temp     ACT",  "T    HRT   ACT", "   Temp   ",     " Temp     ACT",  " Temp   Heart",
};

int RoundCountToWholeMinute(uint16_t s, int c) {
  auto whole = [s](int64_t n) { return (n * s) % 60 == 0; };
  if (whole(c)) return c;
  for (int n = c + 1; n <= gDefaultN; ++n)
    if (whole(n)) return n;
  int n = c - 1;
  while (n > 0 && !whole(n)) --n;
  return n < 0 ? 0 : n;
}

long double HrFrequencyFactor(uint16_t f) { return f == 0 ? 800.0L : 800.0L / f; }

void StripSeparators(std::string& s) {
  for (const char sep : {'.', ':', '/', '_', '-'})
    for (int i = 0; i < 2; ++i) {
      const auto p = s.find(sep);
      if (p != std::string::npos) s.erase(p, 1);
    }
}

bool AllRangeStatusEqual(uint8_t status, std::span<const TRangeBins> records) {
  for (const auto& r : records)
    if (r.Status != status) return false;
  return true;
}

bool TemperatureClamp::ClampToLimits(long double x) {
  gTocrLastValue = x;
  if (!gTocrClamp) return false;
  const auto lo = static_cast<long double>(gTempRange[0]);
  const auto hi = static_cast<long double>(gTempRange[1]);
  if (lo < x && x < hi) return false;
  gTocrLastValue = (std::isnan(x) || x >= hi) ? hi : lo;
  ++gTocrClampCount;
  return true;
}

}  // namespace velmora
