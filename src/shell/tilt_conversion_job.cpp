/*
 * Fills the tilt and compass parts of a conversion job from the session's calibration, the
 * program-wide options and the recorder's own settings. ApplyTiltCompassSettings lays down the
 * base and must run first, because the adjustments may replace tilt spans it has written.
 * ApplyTiltCompassAdjustments then adds the user's offsets and ranges, and
 * ApplyTiltCompassAtRetrieve does the same with the choices kept for retrieval. Spans pass through
 * one clamp on the way, so a zero never reaches the job as a divisor.
 */
#include "shell/tilt_conversion_job.h"

#include <algorithm>

#include "core/global_variables.h"
#include "core/recorder_session.h"
#include "core/user_settings.h"
#include "link/recorder_identity.h"
#include "core/rid_calibration.h"
#include "shell/recorder_ini.h"

namespace velmora {
namespace {

// At least 1: a span divides.
uint16_t Span(int span) { return static_cast<uint16_t>(std::clamp(span, 1, 65535)); }

// A user range turns about a whole count, as the compass ranges do: half the sum, taken down.
int32_t WholeMidpoint(uint16_t min, uint16_t max) { return (int32_t(min) + int32_t(max)) / 2; }

}  // namespace

// Copies values and computes none beyond the span clamp, where a stored span of 0 becomes 1. The
// job's choices must be filled in beforehand, since the decimal point is taken from them.
void ApplyTiltCompassSettings(ConversionJob& job, const RecorderSession& session, const UserSettings& settings) {
  const SensorOptions& options = settings.sensorOptions;
  const TRidCalibration& c = session.gRidCalibration;
  TiltConversionSettings& t = job.tilt;
  t.gCalXMid = c.gCalXMid;
  t.gCalYMid = c.gCalYMid;
  t.gCalZMid = c.gCalZMid;
  // The spans the calibration step settled on.
  t.gTiltSpanX = Span(c.gTiltSpanX);
  t.gTiltSpanY = Span(c.gTiltSpanY);
  t.gTiltSpanZ = Span(c.gTiltSpanZ);
  t.gActivityWord = options.gActivityWord;
  t.gTiltOption1 = options.gTiltOption1;
  t.gTiltChb = options.gTiltChb;
  t.gTiltChk2 = options.gTiltChk2;
  const MagneticFieldDefinition& f = options.gMagneticField;
  t.gMagFieldDefOn = f.gMagFieldDefOn;
  t.gMagFieldValue1 = f.gMagFieldValue1;
  t.gMagFieldValue2 = f.gMagFieldValue2;
  t.gMagFieldValue3 = f.gMagFieldValue3;

  CompassConversionSettings& m = job.compass;
  m.gCalXMid = c.gCalXMid;
  m.gCalYMid = c.gCalYMid;
  m.gCalXSpan = Span(c.gCalXSpan);
  m.gCalYSpan = Span(c.gCalYSpan);
  // Indexes 0, 1 and 2 of the magnetic calibration are the U, V and W axes, here and in the report
  // ranges below.
  m.gCalUCenter = c.gCalMagnetic[0].Center;
  m.gCalVCenter = c.gCalMagnetic[1].Center;
  m.gCalWCenter = c.gCalMagnetic[2].Center;
  m.gCalUSpan = Span(c.gCalMagnetic[0].Span);
  m.gCalVSpan = Span(c.gCalMagnetic[1].Span);
  m.gCalWSpan = Span(c.gCalMagnetic[2].Span);
  m.gPitchRollCorrOn = options.gPitchRollCorrOn;
  m.gPitchCorr = options.gPitchCorr;
  m.gRollCorr = options.gRollCorr;
  m.gCompassCorrWord = options.gCompassCorrWord;
  m.gMagOption1 = options.gMagOption1;
  m.gMagOption2 = options.gMagOption2;
  m.gMagOption3 = options.gMagOption3;
  m.gMagCorrOn = f.gMagCorrOn;
  m.gMagneticNewLayout = session.gMagneticNewLayout;
  m.gMagFieldDefOn = f.gMagFieldDefOn;
  m.gMagFieldValue4 = f.gMagFieldValue4;
  m.gMagFieldValue5 = f.gMagFieldValue5;
  m.gMagFieldValue6 = f.gMagFieldValue6;
  m.gMagFieldUseUser = f.gMagFieldUseUser;
  m.gMagFieldUser = f.gMagFieldUser;
  m.gMagFieldCal = c.gMagFieldCal;
  m.gCalUtc = c.gCalUtc;
  m.gCalVtc = c.gCalVtc;
  m.gCalWtc = c.gCalWtc;
  m.gCalRefTemp1 = c.gCalRefTemp1;
  m.gCalRefTemp2 = c.gCalRefTemp2;
  m.gCalGeoMagU = c.gCalGeoMagU;
  m.gCalGeoMagV = c.gCalGeoMagV;
  m.gCalGeoMagW = c.gCalGeoMagW;
  m.points = settings.units.gUnitsPR.FType;
  m.gTiltOption1 = options.gTiltOption1;
  m.gDatDecimalPoint = job.choices.decimalPoint;
  job.gUnitsPR = settings.units.gUnitsPR;
  // The report gets the minimum and maximum of each axis as well as its centre, while the
  // conversion settings above carry centre and span.
  CompassReportRanges& r = job.compassRanges;
  r.calibrationXy = {CompassAxisRange{c.gCalXMin, c.gCalXMax, c.gCalXMid},
                     CompassAxisRange{c.gCalYMin, c.gCalYMax, c.gCalYMid}};
  for (std::size_t axis = 0; axis < 3; ++axis) {
    const auto& a = c.gCalMagnetic[axis];
    r.calibrationUvw[axis] = {a.Min, a.Max, a.Center};
  }
  job.gSwapXZ = options.gSwapXZ;
  job.gMagneticLayout2 = session.gMagneticLayout2;
}

void ApplyTiltCompassAdjustments(ConversionJob& job, const RecorderIniSettings& ini) {
  TiltConversionSettings& t = job.tilt;
  t.gTiltAdjust = ini.gTiltAdjust;
  t.g2DAdjust = ini.g2DAdjust;
  t.gXAdjust = ini.gXAdjust;
  t.gYAdjust = ini.gYAdjust;
  t.gZAdjust = ini.gZAdjust;
  t.gTiltNewOrigo = ini.gTiltNewOrigo;
  // Only a chosen new origin replaces the tilt spans; otherwise those from the calibration stand.
  // The new midpoints go into fields of their own and leave the calibrated ones untouched.
  if (ini.gTiltNewOrigo) {
    const auto& n = ini.gNLimits;  // X, Y, Z minimum and maximum
    // Limits 1000 and 3001 give midpoint 2000, the half dropped, and a span of 2001.
    t.gNXMid = WholeMidpoint(n[0], n[1]);
    t.gNYMid = WholeMidpoint(n[2], n[3]);
    t.gNZMid = WholeMidpoint(n[4], n[5]);
    // The absolute difference accepts limits stored in either order, and equal limits give a span
    // of 1.
    t.gTiltSpanX = Span(std::abs(int(n[1]) - int(n[0])));
    t.gTiltSpanY = Span(std::abs(int(n[3]) - int(n[2])));
    t.gTiltSpanZ = Span(std::abs(int(n[5]) - int(n[4])));
  }
  CompassConversionSettings& m = job.compass;
  m.gMagneticAdjust = ini.gMagneticAdjust;
  m.gMagneticAdjustValue = ini.gMagneticAdjustValue;
  // Unlike the tilt ranges, the compass midpoints and spans come ready from the settings and are
  // copied whether or not this is set.
  m.gMagneticNOrigo = ini.gMagneticNOrigo;
  m.gUMid = ini.gUMid;
  m.gVMid = ini.gVMid;
  m.gWMid = ini.gWMid;
  m.gUSpan = Span(ini.gUSpan);
  m.gVSpan = Span(ini.gVSpan);
  m.gWSpan = Span(ini.gWSpan);
  const auto& l = ini.gMagLimits;  // U, V, W minimum and maximum
  // The limits serve the report only; the centres are the same values the conversion received
  // above.
  job.compassRanges.user = {CompassAxisRange{l[0], l[1], ini.gUMid}, CompassAxisRange{l[2], l[3], ini.gVMid},
                            CompassAxisRange{l[4], l[5], ini.gWMid}};
}

void ApplyTiltCompassAtRetrieve(ConversionJob& job, const RecorderIniSettings& ini) {
  // Works on a copy, so the caller's settings keep their reconversion choices. Just five fields
  // are exchanged; offsets, limits, midpoints and spans are shared by both kinds of conversion.
  RecorderIniSettings atRetrieve = ini;
  atRetrieve.gTiltAdjust = ini.gTiltAdjusAtRetrieve;
  atRetrieve.gTiltNewOrigo = ini.gTiltNewOrigoRetrieve;
  atRetrieve.g2DAdjust = ini.g2DAdjusAtRetrieve;
  atRetrieve.gMagneticAdjust = ini.gMagneticAdjusAtRetrieve;
  atRetrieve.gMagneticNOrigo = ini.gMagneticNOrigoAtRetrieve;
  ApplyTiltCompassAdjustments(job, atRetrieve);
}

}  // namespace velmora
