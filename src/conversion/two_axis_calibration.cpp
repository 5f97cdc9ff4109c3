#include "conversion/two_axis_calibration.h"

#include <cstdlib>

#include "conversion/compass_heading.h"
#include "conversion/tilt_from_accelerometer.h"

namespace velmora {

namespace {

long double Mid(uint16_t min, uint16_t max) { return min + std::abs(int(max) - int(min)) / 2; }
uint16_t Span(uint16_t min, uint16_t max) { return uint16_t(std::abs(int(max) - int(min))); }
uint16_t AtLeastOne(uint16_t span) { return span == 0 ? 1 : span; }

}  // namespace

long double TwoAxisCalibration::XMid() const { return Mid(xMin, xMax); }
long double TwoAxisCalibration::YMid() const { return Mid(yMin, yMax); }
uint16_t TwoAxisCalibration::XSpan() const { return Span(xMin, xMax); }
uint16_t TwoAxisCalibration::YSpan() const { return Span(yMin, yMax); }

TwoAxisCalibration LoadTwoAxisCalibration(const RangeImages& images, OorSettings& oor) {
  TwoAxisCalibration cal;
  cal.range1 = LoadAngleRange(images, 1, oor.gOorDvAngle[0]);
  cal.range2 = LoadAngleRange(images, 2, oor.gOorDvAngle[1]);
  if (cal.range1.Bin1 < cal.range1.Bin2) {
    cal.xMin = cal.range1.Bin1;
    cal.xMax = cal.range1.Bin2;
  }
  if (cal.range2.Bin1 < cal.range2.Bin2) {
    cal.yMin = cal.range2.Bin1;
    cal.yMax = cal.range2.Bin2;
  }
  return cal;
}

void ApplyTwoAxisCalibration(const TwoAxisCalibration& cal, TiltConversionSettings& tilt,
                             CompassConversionSettings& compass) {
  tilt.gCalXMid = compass.gCalXMid = cal.XMid();
  tilt.gCalYMid = compass.gCalYMid = cal.YMid();
  compass.gCalXSpan = cal.XSpan();
  compass.gCalYSpan = cal.YSpan();
  if (!tilt.gTiltNewOrigo) {
    tilt.gTiltSpanX = cal.XSpan();
    tilt.gTiltSpanY = cal.YSpan();
  }
  tilt.gTiltSpanX = AtLeastOne(tilt.gTiltSpanX);
  tilt.gTiltSpanY = AtLeastOne(tilt.gTiltSpanY);
}

}  // namespace velmora
