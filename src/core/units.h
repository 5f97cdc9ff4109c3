/*
 * Defines the unit choices and, for each kind of value, a small struct with the number of decimals
 * and, where there is a choice, the unit. The defaults are the first unit of each list and no
 * decimals.
 */
#pragma once
#include <cstdint>

namespace velmora {

// Units of measure chosen by the user (stored as their ordinals).
enum TTemperature : uint8_t { eCelsius, eFahrenheit };
// Add new units at the end: inserting or reordering changes what an already stored ordinal means.
enum TPressure : uint8_t { eBar, eMeter, eFthm, ePSI };
enum TLight : uint8_t { eLux, eFootCandle };
enum TLoadCell : uint8_t { eKilogram, ePound };
enum TCompassPoints : uint8_t { e4Points, e8Points, e16Points };

struct TUnitsT {
  TTemperature FType = eCelsius;
  int32_t FDecimals = 0;
};
using TUnitsTi = TUnitsT;  // inner temperature
struct TUnitsP {
  TPressure FType = eBar;
  int32_t FDecimals = 0;
};
struct TUnitsS {
  int32_t FSalDecimals = 0;
  int32_t FConDecimals = 0;
};
struct TUnitsV {  // sound velocity
  int32_t FDecimals = 0;
};
struct TUnitsL {
  TLight FType = eLux;
  int32_t FDecimals = 0;
};
struct TUnitsLC {
  TLoadCell FType = eKilogram;
  int32_t FDecimals = 0;
};
struct TUnitsPu {
  int32_t FDecimalsPu = 0;
  int32_t FDecimalsCo2 = 0;
};
struct TUnitsPR {
  TCompassPoints FType = e4Points;
  int32_t FDecimals = 0;
};

}  // namespace velmora
