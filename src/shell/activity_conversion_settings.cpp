/*
 * Copies the activity levels, correction flag, tilt calibration and acceleration limit into a
 * conversion job, so the job carries its own values.
 */
#include "shell/activity_conversion_settings.h"

#include "calibration/activity_category.h"
#include "conversion/conversion_job.h"
#include "core/recorder_session.h"
#include "core/rid_calibration.h"

namespace velmora {

void ApplyActivitySettings(ConversionJob& job, const std::vector<double>& activityLevels,
                           const RecorderSession& session) {
  // An empty list keeps the levels already in the job.
  if (!activityLevels.empty()) job.activityLevels = activityLevels;
  job.gActivityFlag = gActivityFlag;
  const TRidCalibration& c = session.gRidCalibration;
  TiltConversionSettings& t = job.tilt;
  t.gCalXMid = c.gCalXMid;
  t.gCalYMid = c.gCalYMid;
  t.gCalZMid = c.gCalZMid;
  // The spans the calibration step settled on (the user's range when chosen), never below 1.
  t.gTiltNewOrigo = false;
  // Each axis is handled on its own: a span of 0 or less becomes 1, while 250 stays 250.
  t.gTiltSpanX = c.gTiltSpanX > 0 ? c.gTiltSpanX : 1;
  t.gTiltSpanY = c.gTiltSpanY > 0 ? c.gTiltSpanY : 1;
  t.gTiltSpanZ = c.gTiltSpanZ > 0 ? c.gTiltSpanZ : 1;
  t.gActivityWord = gActivityWord;
}

}  // namespace velmora
