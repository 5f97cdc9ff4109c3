/*
 * Turns measured values into fixed-point text: each quantity's formatter takes its decimals from
 * the unit settings and passes them, with the shared decimal point mode, through one helper to
 * FixedText.
 */
#include "conversion/value_format.h"

#include "core/float_text.h"

namespace velmora {

std::string FixedText(int width, int decimals, uint8_t decimalMode, long double value) {
  std::string text;
  AppendFixed(text, static_cast<double>(value), decimals, decimalMode == 1 ? '.' : ',');
  // Only shorter text is padded, so longer text is never cut and width 0 adds nothing; "12.50" at
  // width 8 gets three spaces in front.
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

namespace {
std::string Fixed(const ValueFormats& f, int decimals, long double v) {
  return FixedText(0, decimals, f.gDatDecimalPoint, v);
}
}  // namespace

std::string ValueFormats::FormatTemperature(long double v) const { return Fixed(*this, settings.gUnitsT.FDecimals, v); }
std::string ValueFormats::FormatInnerTemperature(long double v) const {
  return Fixed(*this, settings.gUnitsTi.FDecimals, v);
}
std::string ValueFormats::FormatPressure(long double v) const { return Fixed(*this, settings.gUnitsP.FDecimals, v); }
// Salinity and conductivity share one unit record but keep separate decimals in it.
std::string ValueFormats::FormatSalinity(long double v) const { return Fixed(*this, settings.gUnitsS.FSalDecimals, v); }
std::string ValueFormats::FormatConductivity(long double v) const {
  return Fixed(*this, settings.gUnitsS.FConDecimals, v);
}
std::string ValueFormats::FormatLight(long double v) const { return Fixed(*this, settings.gUnitsL.FDecimals, v); }

}  // namespace velmora
