#pragma once
// Where and when a magnetic recorder was deployed and retrieved, and the gravity and field
// drifts the conversion takes from them.
#include "core/magnetic_field_values.h"

namespace velmora {

// WGS-84 normal gravity in m/s² at a latitude in degrees.
long double NormalGravity(long double latitudeDegrees);

// Recomputes values 1 to 6 from the positions, times and fields; a zero time span gives no drift.
void ComputeMagneticFieldDrifts(MagneticFieldDefinition& d);

// A latitude as the dialog shows it: whole degrees, minutes and seconds.
struct LatitudeDms {
  int degrees = 0, minutes = 0, seconds = 0;
};
LatitudeDms LatitudeToDms(long double latitude);
long double DmsToLatitude(const LatitudeDms& dms);

}  // namespace velmora
