// The main window's two-axis definition item: the pitch-and-roll dialog for types 9 and 11,
// the compass dialog for the others. Both leave their settings in the recorder INI.
#include <algorithm>
#include <cstdlib>

#include "calibration/single_spike_correction.h"
#include "calibration/ui/compass_form.h"
#include "calibration/ui/pitch_roll_form.h"
#include "core/current_logger.h"
#include "core/recorder_families.h"
#include "link/rid_calibration.h"
#include "shell/ui/main_window.h"

namespace velmora {

namespace {

// The dialog edits the copy s, and rec is written only after it is confirmed, so a cancel leaves
// the recorder's settings as they were.
bool ExecutePitchRoll(QWidget* parent, RecorderIniSettings& rec, const TRidCalibration& cal) {
  PitchRollSettings s;
  s.adjust = rec.g2DAdjust;
  s.adjustAtRetrieve = rec.g2DAdjusAtRetrieve;
  s.offsets = {rec.gXAdjust, rec.gYAdjust};
  s.newRange = rec.gTiltNewOrigo;
  s.newRangeAtRetrieve = rec.gTiltNewOrigoRetrieve;
  // Only the first four limits pass through the dialog, here and on the way back; any further
  // entries of gNLimits stay untouched.
  std::copy_n(rec.gNLimits.begin(), 4, s.range.begin());
  PitchRollRangeSources sources;
  std::copy_n(rec.gStat.begin(), 4, sources.statistics.begin());
  sources.calibration = {cal.gCalXMin, cal.gCalXMax, cal.gCalYMin, cal.gCalYMax};
  TD2DRForm dialog(parent);
  if (!dialog.Execute(s, sources)) return false;
  rec.g2DAdjust = s.adjust;
  rec.g2DAdjusAtRetrieve = s.adjustAtRetrieve;
  rec.gXAdjust = s.offsets[0];
  rec.gYAdjust = s.offsets[1];
  rec.gTiltNewOrigo = s.newRange;
  rec.gTiltNewOrigoRetrieve = s.newRangeAtRetrieve;
  std::copy_n(s.range.begin(), 4, rec.gNLimits.begin());
  return true;
}

// Keeps the middle and span of each axis in step with its limits, which lie in pairs for U, V and
// W. Limits 1000 and 3001 give middle 2000, as the integer division drops the half, and span 2001.
// A reversed pair gives the same two figures.
void StoreMagneticRanges(RecorderIniSettings& rec, const std::array<uint16_t, 6>& range) {
  rec.gMagLimits = range;
  // Two 16-bit limits can add up to more than 16 bits hold: 60000 and 50000 make 110000, so the
  // sum is formed in 32 bits before it is halved to 55000.
  const auto mid = [](uint16_t a, uint16_t b) { return (int32_t(a) + int32_t(b)) / 2; };
  const auto span = [](uint16_t a, uint16_t b) { return std::abs(int32_t(b) - int32_t(a)); };
  rec.gUMid = mid(range[0], range[1]);
  rec.gUSpan = span(range[0], range[1]);
  rec.gVMid = mid(range[2], range[3]);
  rec.gVSpan = span(range[2], range[3]);
  rec.gWMid = mid(range[4], range[5]);
  rec.gWSpan = span(range[4], range[5]);
}

// The dialog's values come from two places, the recorder's own rec and the shared sensor options
// in settings. A new field has to be copied in before Execute and back after it, to the same
// place.
bool ExecuteCompassReconvert(QWidget* parent, RecorderIniSettings& rec, const TRidCalibration& cal,
                             SensorOptions& settings, bool newRangesOffered) {
  const TCurrentLogger& logger = CurrentLogger();
  CompassSettings s;
  s.adjust = rec.gMagneticAdjust;
  s.adjustAtRetrieve = rec.gMagneticAdjusAtRetrieve;
  s.offset = rec.gMagneticAdjustValue;
  s.newRange = rec.gMagneticNOrigo;
  s.newRangeAtRetrieve = rec.gMagneticNOrigoAtRetrieve;
  s.range = rec.gMagLimits;
  s.boundary = settings.gCompassCorrWord;
  s.tiltCorrection = settings.gMagOption1;
  s.lastOnBigTilt = settings.gMagOption2;
  s.lastOnBigAcceleration = settings.gMagOption3;
  s.pitchRollOn = settings.gPitchRollCorrOn;
  s.pitch = settings.gPitchCorr;
  s.roll = settings.gRollCorr;
  CompassContext c;
  c.type = int(logger.TypeNr());
  c.firmware = logger.RecVersion();
  // The compass statistics are entries 6 to 11 of gStat; the pitch-and-roll dialog takes entries 0
  // to 3.
  std::copy_n(rec.gStat.begin() + 6, 6, c.statistics.begin());
  c.calibrationXY = {cal.gCalXMin, cal.gCalXMax, cal.gCalYMin, cal.gCalYMax};
  // Flattens the three axes into minimum and maximum pairs: axis 1 fills slots 2 and 3.
  for (size_t axis = 0; axis < 3; ++axis) {
    c.calibrationUVW[2 * axis] = cal.gCalMagnetic[axis].Min;
    c.calibrationUVW[2 * axis + 1] = cal.gCalMagnetic[axis].Max;
  }
  TDCompassForm dialog(parent);
  dialog.OfferNewRanges(newRangesOffered);
  if (!dialog.Execute(s, c, SingleSpikeSettings().GetRecord("Comp.Head"))) return false;
  settings.gCompassCorrWord = s.boundary;
  rec.gMagneticAdjust = s.adjust;
  rec.gMagneticAdjusAtRetrieve = s.adjustAtRetrieve;
  rec.gMagneticAdjustValue = s.offset;
  rec.gMagneticNOrigo = s.newRange;
  rec.gMagneticNOrigoAtRetrieve = s.newRangeAtRetrieve;
  // The limits go back only with the new range switched on. Otherwise gMagLimits and the middles
  // and spans derived from it keep their earlier values, whatever range the dialog returned.
  if (s.newRange) StoreMagneticRanges(rec, s.range);
  settings.gMagOption1 = s.tiltCorrection;
  settings.gMagOption2 = s.lastOnBigTilt;
  settings.gMagOption3 = s.lastOnBigAcceleration;
  settings.gPitchRollCorrOn = s.pitchRollOn;
  settings.gPitchCorr = s.pitch;
  settings.gRollCorr = s.roll;
  return true;
}

}  // namespace

// Returns true only after a confirmed dialog; a missing form and a cancel both give false, and
// nothing is written to the INI.
bool MainWindow::ExecuteTwoAxisDefinition() {
  if (!form_) return false;
  const int type = int(CurrentLogger().TypeNr());
  // A reference, not a copy: the helpers change the form's own settings, so the INI write has to
  // come after them.
  RecorderIniSettings& rec = form_->recorderIni;
  const bool confirmed = IsPitchRollModel(type)
                             ? ExecutePitchRoll(this, rec, session_.gRidCalibration)
                             : ExecuteCompassReconvert(this, rec, session_.gRidCalibration, settings_.sensorOptions,
                                                       NewAxisRangesOffered());
  if (!confirmed) return false;
  form_->WriteSelectedRecorderIni();
  return true;
}

}  // namespace velmora
