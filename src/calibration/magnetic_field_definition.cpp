#include "calibration/magnetic_field_definition.h"

#include <cmath>

namespace velmora {

long double NormalGravity(long double latitudeDegrees) {
  const long double s = std::sin(latitudeDegrees * 3.14159265358979323846264338327950288L / 180.0L);
  const long double s2 = s * s;
  return 9.7803267714L * (1.0L + 0.00193185138639L * s2) / std::sqrt(1.0L - 0.00669437999013L * s2);
}

void ComputeMagneticFieldDrifts(MagneticFieldDefinition& d) {
  const long double gD = NormalGravity(d.gMagDeployLatitude), gR = NormalGravity(d.gMagRetrieveLatitude);
  const long double tD = static_cast<long double>(d.gMagDeployTime) * 86400.0L;
  const long double tR = static_cast<long double>(d.gMagRetrieveTime) * 86400.0L;
  const long double span = tR - tD;
  d.gMagFieldValue1 = gD;
  d.gMagFieldValue2 = span == 0 ? 0.0L : (gR - gD) / span;
  d.gMagFieldValue3 = tD;
  d.gMagFieldValue4 = d.gMagDeployField;
  d.gMagFieldValue5 = span == 0 ? 0.0L : (d.gMagRetrieveField - d.gMagDeployField) / span;
  d.gMagFieldValue6 = tD;
}

// Counted in whole seconds: a latitude entered as degrees, minutes and seconds is a binary
// fraction a hair off, and cut off it would come back a second short (and OK would keep that).
LatitudeDms LatitudeToDms(long double latitude) {
  const long long seconds = std::llround(latitude * 3600);
  LatitudeDms dms;
  dms.degrees = int(seconds / 3600);
  dms.minutes = int(seconds % 3600 / 60);
  dms.seconds = int(seconds % 60);
  return dms;
}

long double DmsToLatitude(const LatitudeDms& dms) { return dms.degrees + dms.minutes / 60.0L + dms.seconds / 3600.0L; }

}  // namespace velmora
