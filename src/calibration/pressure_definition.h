#pragma once
// The pressure and depth settings of the pressure reconversion definition that live for the
// program run (those with a recorder INI key are kept there by the main window), and the
// rules that check what the user typed.
#include <cstdint>
#include <optional>
#include <string>

#include "conversion/units.h"

namespace velmora {

inline constexpr long double kStandardGravity = 9.80665L;

struct PressureSettings {
  long double depthG = kStandardGravity;
  long double metersPerBar = gMetersPerBarDefault;
  bool userGravityOn = false;
  bool depthLatitudeOn = false;
  double latitude = 0;  // degrees, negative south
  bool pressTcorOn = false;
  long double pressTcorRef = 20;  // °C
  bool withPress = true, withPress2 = false;
  bool driftOn = false;
  int32_t driftAmount = 0;  // mbar over the time span; negative for "Negative slope correction"
  uint16_t driftDays = 1;
  long double driftRate = 0;  // bar per second
  bool ocrLinCalc = false;
};

PressureSettings& PressureDefinitionSettings();

// A connection to a recorder with settings of its own: the drift chosen for earlier data ends.
void ResetPressureDrift(PressureSettings& s);

// A recorder without settings of its own: depth from the standard gravity again.
void UseStandardGravity(PressureSettings& s);

// The user's gravity: the first "," read as ".", kept at single precision; none when it is no
// number or lies outside 9.78 .. 9.832 (both bounds taken as typed).
std::optional<long double> UserGravity(std::string text);

// A latitude as the dialog shows it; `south` keeps the sign of latitudes above -1°.
struct LatitudeParts {
  int degrees = 0, minutes = 0, seconds = 0;
  bool south = false;
};
LatitudeParts LatitudeToParts(double latitude);
double LatitudeFromParts(const LatitudeParts& p);

// The fixed reference temperature of the pressure correction: -3 .. 40 °C.
bool ReferenceTemperatureInRange(double celsius);

// mbar over `days` as bar per second.
long double PressureDriftRate(int32_t amount, uint16_t days);

}  // namespace velmora
