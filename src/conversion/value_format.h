#pragma once
#include <cstdint>
#include <string>

#include "conversion/conversion_settings.h"

namespace velmora {

// Fixed-point text with exactly `decimals` decimals, right-aligned in at least `width`
// characters, no thousands separator; the decimal separator is "." for mode 1, "," otherwise.
// Written by the shared data-file number writer (halves away from zero), never by the locale.
std::string FixedText(int width, int decimals, uint8_t decimalMode, long double value);

// Values of a quantity as data lines write them (no unit conversion).
struct ValueFormats {
  const ConversionSettings& settings;
  uint8_t gDatDecimalPoint;  // 1 ".", otherwise ","

  std::string FormatTemperature(long double v) const;
  std::string FormatInnerTemperature(long double v) const;
  std::string FormatPressure(long double v) const;
  std::string FormatSalinity(long double v) const;
  std::string FormatConductivity(long double v) const;
  std::string FormatLight(long double v) const;
};

}  // namespace velmora
