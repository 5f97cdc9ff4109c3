/*
 * Checks measured values against limits, counts the violations per channel and, where the mode
 * asks for it, supplies a replacement. Raw values go through TestOOR and unit values through
 * TestOORELimits; the per-channel functions supply limits and mode from the settings. The raw test
 * puts its result in TC, while the unit test overwrites the value itself. Both keep the last value
 * that passed in L, so a channel's values must be tested in measuring order, after StartConversion
 * has seeded the records.
 */
#include "conversion/out_of_range.h"

#include <cmath>
#include <stdexcept>

#include "conversion/units.h"

namespace velmora {

uint8_t TestOOR(uint16_t value, uint8_t limitSet, TTestOOR& oor, const DvLimits& limits, uint8_t mode) {
  if (limitSet > 3) throw std::out_of_range("out-of-range limit set above 3");
  const uint16_t min = limits[limitSet];
  // Maxima lie four places after their minima: limit set 1 of the default temperature table reads
  // index 1 and index 5, so 50 and 4050 pass while 49 and 4051 do not.
  const uint16_t max = limits[4u + limitSet];
  oor.TC = value;
  oor.TcSt.clear();
  uint8_t code = kOorInRange;
  uint16_t limit = 0;
  if (value < min) {
    code = kOorBelow;
    limit = min;
  } else if (value > max) {
    code = kOorAbove;
    limit = max;
  } else {
    oor.L = value;
    return kOorInRange;
  }
  ++oor.Sum;
  // With limits 50 to 4050 and a last good value of 2000, a value of 4060 leaves TC at 4060 when
  // only counting, 2000 in the last-good mode and 4050 in the violated-limit mode.
  if (mode != kOorCountOnly) {
    if (mode == kOorLastGood) oor.TC = oor.L;
    if (mode == kOorViolatedLimit) oor.TC = limit;
    oor.TcSt = std::to_string(oor.TC);
    ++oor.CorrSum;
  }
  return code;
}

uint8_t TestOORTemp(const OorSettings& s, uint16_t v, TTestOOR& oor) {
  return TestOOR(v, s.gOorLimitSet, oor, s.gOorDvTemp, s.gOorDvMode);
}
uint8_t TestOORTi(const OorSettings& s, uint16_t v, TTestOOR& oor) {
  return TestOOR(v, s.gOorLimitSet, oor, s.gOorDvTi, s.gOorDvMode);
}
uint8_t TestOORPress(const OorSettings& s, uint16_t v, TTestOOR& oor) {
  return TestOOR(v, s.gOorLimitSet, oor, s.gOorDvPress, s.gOorDvMode);
}
uint8_t TestOORCond(const OorSettings& s, uint16_t v, TTestOOR& oor) {
  return TestOOR(v, s.gOorLimitSet, oor, s.gOorDvCond, s.gOorDvMode);
}
uint8_t TestOORLight(const OorSettings& s, uint16_t v, TTestOOR& oor) {
  return TestOOR(v, s.gOorLimitSet, oor, s.gOorDvLight, s.gOorDvMode);
}
uint8_t TestOORAngle(const OorSettings& s, uint16_t v, int axis, TTestOOR& oor) {
  if (axis < 1 || axis > 3) throw std::out_of_range("angle axis outside 1..3");
  return TestOOR(v, s.gOorLimitSet, oor, s.gOorDvAngle[static_cast<size_t>(axis - 1)], s.gOorDvMode);
}

uint8_t TestOORELimits(long double& value, TTestOORE& oor, long double min, long double max, uint8_t mode) {
  oor.Ori = value;
  uint8_t code = kOorInRange;
  long double limit = 0.0L;
  // NaN compares false with both limits, so without the explicit check it would pass as in range
  // and become the last good value.
  if (std::isnan(value) || value < min) {
    code = kOorBelow;
    limit = min;
  } else if (value > max) {
    code = kOorAbove;
    limit = max;
  } else {
    oor.L = value;
    return kOorInRange;
  }
  ++oor.Sum;
  if (mode != kOorCountOnly) {
    if (mode == kOorLastGood) value = oor.L;
    if (mode == kOorViolatedLimit) value = limit;
    ++oor.CorrSum;
  }
  return code;
}

uint8_t TestOORE(long double& value, TTestOORE& oor, const UvLimits& limits, uint8_t mode) {
  return TestOORELimits(value, oor, limits.Min, limits.Max, mode);
}

uint8_t TestOORETemp(const OorSettings& s, long double& v, TTestOORE& oor) {
  return TestOORE(v, oor, s.gOorUvTemp, s.gOorUvMode);
}
uint8_t TestOORETi(const OorSettings& s, long double& v, TTestOORE& oor) {
  return TestOORE(v, oor, s.gOorUvTi, s.gOorUvMode);
}
uint8_t TestOOREPress(const OorSettings& s, long double& v, TTestOORE& oor) {
  return TestOORE(v, oor, s.gOorUvPress, s.gOorUvMode);
}
uint8_t TestOOREPressDepth(const OorSettings& s, long double& v, TTestOORE& oor) {
  // The pressure limits are in metres; dividing them by the metres per bar lets a value in bar be
  // tested without converting it.
  return TestOORELimits(v, oor, s.gOorUvPress.Min / gMetersPerBarDefault, s.gOorUvPress.Max / gMetersPerBarDefault,
                        s.gOorUvMode);
}
uint8_t TestOORECond(const OorSettings& s, long double& v, TTestOORE& oor) {
  return TestOORE(v, oor, s.gOorUvCond, s.gOorUvMode);
}
uint8_t TestOORESal(const OorSettings& s, long double& v, TTestOORE& oor) {
  return TestOORE(v, oor, s.gOorUvSal, s.gOorUvMode);
}
uint8_t TestOORELight(const OorSettings& s, long double& v, TTestOORE& oor) {
  return TestOORE(v, oor, s.gOorUvLight, s.gOorUvMode);
}
uint8_t TestOOREAngle(const OorSettings& s, long double& v, int axis, TTestOORE& oor) {
  if (axis < 1 || axis > 3) throw std::out_of_range("angle axis outside 1..3");
  return TestOORE(v, oor, s.gOorUvAngle[static_cast<size_t>(axis - 1)], s.gOorUvMode);
}

void ClearOORCounters(TOOR& oor) {
  // L stays, so last-good replacement carries on across a counter reset.
  oor.DV.Sum = oor.DV.CorrSum = 0;
  oor.UV.Sum = oor.UV.CorrSum = 0;
}

void ConversionOor::StartConversion() {
  *this = ConversionOor{};
  // In the last-good mode a first value out of range has no predecessor, and without these seeds
  // it would be replaced by 0. The other channels do start from 0.
  OOR_Temp.DV.L = 1000;
  OOR_Temp.UV.L = 15.0L;
  OOR_Press.DV.L = 1000;
  OOR_Press.UV.L = 10.0L;
}

int ConversionOor::TotalDv() const {
  // Adds Sum, which grows in every mode, and not CorrSum, which stays at 0 while only counting.
  int sum = OOR_Temp.DV.Sum + OOR_Press.DV.Sum + OOR_Ti.DV.Sum + OOR_Cond.DV.Sum + OOR_Light.DV.Sum + OOR_Sal.DV.Sum;
  for (const TOOR& a : OOR_Angle) sum += a.DV.Sum;
  return sum;
}

int ConversionOor::TotalUv() const {
  int sum = OOR_Temp.UV.Sum + OOR_Press.UV.Sum + OOR_Ti.UV.Sum + OOR_Cond.UV.Sum + OOR_Light.UV.Sum + OOR_Sal.UV.Sum;
  for (const TOOR& a : OOR_Angle) sum += a.UV.Sum;
  return sum;
}

}  // namespace velmora
