#pragma once
// The values of a magnetic recorder's field definition, kept with the user's settings.
#include <cstdint>

#include "core/date_time.h"

namespace velmora {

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

}  // namespace velmora
