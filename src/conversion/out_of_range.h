#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "core/cache_line.h"

namespace velmora {

// Raw-value (digital value) state of one channel.
struct TTestOOR {
  uint16_t L = 0;    // last raw value that passed
  int Sum = 0;       // values found out of range
  int CorrSum = 0;   // values corrected
  uint16_t TC = 0;   // the value after the test
  std::string TcSt;  // TC as text when the value was corrected
};

// Engineering-value (unit value) state of one channel.
struct TTestOORE {
  long double L = 0.0L;  // last value that passed
  int Sum = 0;
  int CorrSum = 0;
  long double Ori = 0.0L;  // the value as tested
};

struct TOOR {
  TTestOOR DV;
  TTestOORE UV;
};

using TOORArray = std::array<TOOR, 3>;

// Result codes of every test.
constexpr uint8_t kOorInRange = 0;
constexpr uint8_t kOorBelow = 1;
constexpr uint8_t kOorAbove = 2;

// Raw limits: minima of limit sets 0..3, then maxima of limit sets 0..3.
using DvLimits = std::array<uint16_t, 8>;

struct UvLimits {
  int Min = 0;
  int Max = 0;
};

// Correction modes.
constexpr uint8_t kOorCountOnly = 0;
constexpr uint8_t kOorLastGood = 1;
constexpr uint8_t kOorViolatedLimit = 2;

// The limit tables, the limit set and the correction modes of a conversion. The dialogs
// change them between conversions; the conversion only reads them.
struct OorSettings {
  DvLimits gOorDvTemp{0, 50, 50, 0, 4095, 4050, 4050, 4095};
  DvLimits gOorDvPress{0, 50, 50, 0, 4095, 4050, 4050, 4095};
  DvLimits gOorDvTi{0, 50, 50, 0, 4095, 4050, 4050, 4095};
  DvLimits gOorDvCond{0, 50, 50, 0, 4090, 4050, 4050, 4090};
  DvLimits gOorDvLight{0, 50, 50, 0, 4095, 4050, 4050, 4095};
  std::array<DvLimits, 3> gOorDvAngle{DvLimits{1, 50, 50, 50, 4094, 4050, 4050, 4050},
                                      DvLimits{1, 50, 50, 50, 4094, 4050, 4050, 4050},
                                      DvLimits{1, 50, 50, 50, 4094, 4050, 4050, 4050}};
  UvLimits gOorUvTemp{-5, 55};
  UvLimits gOorUvPress{0, 900};  // metres
  UvLimits gOorUvTi{-5, 55};
  UvLimits gOorUvCond{0, 70};
  UvLimits gOorUvSal{0, 50};
  UvLimits gOorUvLight{0, 900};
  // Pitch and roll are signed and roll reaches ±180°, so the defaults span the whole circle.
  std::array<UvLimits, 3> gOorUvAngle{UvLimits{-180, 180}, UvLimits{-180, 180}, UvLimits{-180, 180}};
  uint8_t gOorDvMode = kOorCountOnly;
  uint8_t gOorUvMode = kOorCountOnly;
  uint8_t gOorLimitSet = 0;  // 0 full scale, 1 RBD, 2 RID, 3 user
};

// Raw-value tests (result: the code).
uint8_t TestOOR(uint16_t value, uint8_t limitSet, TTestOOR& oor, const DvLimits& limits, uint8_t mode);
uint8_t TestOORTemp(const OorSettings& s, uint16_t value, TTestOOR& oor);
uint8_t TestOORTi(const OorSettings& s, uint16_t value, TTestOOR& oor);
uint8_t TestOORPress(const OorSettings& s, uint16_t value, TTestOOR& oor);
uint8_t TestOORCond(const OorSettings& s, uint16_t value, TTestOOR& oor);
uint8_t TestOORLight(const OorSettings& s, uint16_t value, TTestOOR& oor);
uint8_t TestOORAngle(const OorSettings& s, uint16_t value, int axis, TTestOOR& oor);

// Engineering-value tests: the value may be replaced under the correction modes.
uint8_t TestOORELimits(long double& value, TTestOORE& oor, long double min, long double max, uint8_t mode);
uint8_t TestOORE(long double& value, TTestOORE& oor, const UvLimits& limits, uint8_t mode);
uint8_t TestOORETemp(const OorSettings& s, long double& value, TTestOORE& oor);
uint8_t TestOORETi(const OorSettings& s, long double& value, TTestOORE& oor);
uint8_t TestOOREPress(const OorSettings& s, long double& value, TTestOORE& oor);
uint8_t TestOOREPressDepth(const OorSettings& s, long double& value, TTestOORE& oor);
uint8_t TestOORECond(const OorSettings& s, long double& value, TTestOORE& oor);
uint8_t TestOORESal(const OorSettings& s, long double& value, TTestOORE& oor);
uint8_t TestOORELight(const OorSettings& s, long double& value, TTestOORE& oor);
uint8_t TestOOREAngle(const OorSettings& s, long double& value, int axis, TTestOORE& oor);

// Clears the four counters only.
void ClearOORCounters(TOOR& oor);

// The out-of-range records of one conversion. Every conversion starts from a fresh set, so
// neither counters nor last good values of an earlier conversion leak into the next.
struct alignas(kCacheLine) ConversionOor {
  TOOR OOR_Temp, OOR_Press, OOR_Ti, OOR_Cond, OOR_Light, OOR_Sal;
  TOORArray OOR_Angle;

  // Fresh records with the plausible first replacements for the last-good mode.
  void StartConversion();
  int TotalDv() const;
  int TotalUv() const;
};

}  // namespace velmora
