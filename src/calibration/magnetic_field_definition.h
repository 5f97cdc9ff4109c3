#pragma once
// Where and when a magnetic recorder was deployed and retrieved, and the gravity and field
// drifts the conversion takes from them.
#include <cstdint>

#include "core/date_time.h"

namespace velmora {

// WGS-84 normal gravity in m/s² at a latitude in degrees.
long double NormalGravity(long double latitudeDegrees);

struct MagneticFieldDefinition {
  long double gMagDeployLatitude = 64.13L, gMagRetrieveLatitude = 64.13L;
  TDateTime gMagDeployTime = 39500.0, gMagRetrieveTime = 39500.0;
  long double gMagDeployField = 52379, gMagRetrieveField = 52379;
  bool gMagFieldDefOn = false;
  long double gMagFieldValue1 = 9.80665L;  // normal gravity at deployment
  long double gMagFieldValue2 = 1.0L;      // gravity change per second of deployment
  long double gMagFieldValue3 = 1.0L;      // deployment time in seconds
  long double gMagFieldValue4 = 52379;     // field at deployment
  long double gMagFieldValue5 = 1.0L;      // field change per second (nT/s)
  long double gMagFieldValue6 = 1.0L;      // deployment time in seconds
  bool gMagCorrOn = true;
  uint16_t gMagFieldUser = 52379;
  bool gMagFieldUseUser = false;
};

// The program-wide definition the conversion reads.
extern MagneticFieldDefinition gMagneticField;

// Recomputes values 1 to 6 from the positions, times and fields; a zero time span gives no drift.
void ComputeMagneticFieldDrifts(MagneticFieldDefinition& d);

// A latitude as the dialog shows it: whole degrees, minutes and seconds.
struct LatitudeDms {
  int degrees = 0, minutes = 0, seconds = 0;
};
LatitudeDms LatitudeToDms(long double latitude);
long double DmsToLatitude(const LatitudeDms& dms);

}  // namespace velmora
