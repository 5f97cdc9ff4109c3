/*
 * Holds the one set of pressure settings the program shares, with the conversions and range checks
 * for values typed by the user. PressureDefinitionSettings hands out a reference, so a change by
 * one caller is seen by all. The other functions work only on what they are given.
 */
#include "calibration/pressure_definition.h"

#include <cmath>
#include <cstdlib>
#include <exception>

#include "calibration/text_input.h"

namespace velmora {

PressureSettings& PressureDefinitionSettings() {
  static PressureSettings settings;
  return settings;
}

void ResetPressureDrift(PressureSettings& s) {
  s.driftOn = false;
  s.driftAmount = 0;
  s.driftDays = 1;
  s.driftRate = 0;
}

void UseStandardGravity(PressureSettings& s) {
  s.userGravityOn = false;
  s.depthLatitudeOn = false;
  s.depthG = kStandardGravity;
  s.metersPerBar = gMetersPerBarDefault;
}

std::optional<long double> UserGravity(std::string text) {
  const auto comma = text.find(',');
  if (comma != std::string::npos) text[comma] = '.';
  double value = 0;
  try {
    value = double(ParseNumber(text));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!std::isfinite(value)) return std::nullopt;
  // Compared at the precision the value is kept in, so that 9.78 itself is accepted.
  const float g = float(value);
  if (g < float(9.78) || g > float(9.832)) return std::nullopt;
  return g;
}

// -33.5 gives degrees -33, minutes 30, seconds 0; -0.5 gives degrees 0, so only `south` carries
// the sign.
LatitudeParts LatitudeToParts(double latitude) {
  LatitudeParts p;
  p.degrees = int(std::trunc(latitude));
  const long s = std::lround((std::fabs(latitude) - std::trunc(std::fabs(latitude))) * 3600);
  p.minutes = int(s / 60);
  p.seconds = int(s % 60);
  p.south = latitude < 0;
  return p;
}

double LatitudeFromParts(const LatitudeParts& p) {
  const double value = std::abs(p.degrees) + p.minutes / 60.0 + p.seconds / 3600.0;
  return p.degrees < 0 || p.south ? -value : value;
}

bool ReferenceTemperatureInRange(double celsius) { return celsius >= -3 && celsius <= 40; }

// The long double factor comes first because an int product would overflow from 25 days on; 864
// mbar over one day give 0.00001 bar per second.
long double PressureDriftRate(int32_t amount, uint16_t days) {
  return amount / (static_cast<long double>(days) * 24 * 60 * 60 * 1000);
}

}  // namespace velmora
