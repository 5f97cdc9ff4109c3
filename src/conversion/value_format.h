#pragma once
#include <cstdint>
#include <string>

#include "conversion/conversion_settings.h"

namespace velmora {

// Fixed-point text with exactly `decimals` decimals, right-aligned in at least `width`
// characters, no thousands separator. The decimal separator is "." for mode 1, "," otherwise.
// Written by hand from 18 significant digits, halves rounded away from zero, so the text never
// depends on the C locale.
// Extended values keep their precision up to the text.
std::string ExtendedToStrWidth(int width, int decimals, uint8_t decimalMode, long double value);
void AppendFloatFixed(std::string& out, int decimals, char separator, long double value);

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
