/*
 * Reports and evaluates the out-of-range results that a conversion leaves in the session.
 * ShowOorWarning only reads the counters and shows one message box, while
 * EvaluateCalibrationRangeStatus picks the range records that matter for the current model and
 * stores two correction flags back in the session.
 */
#include "core/conversion_checks.h"

#include <string>
#include <vector>

#include "core/calibration_ranges.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/message_box.h"
#include "core/recorder_families.h"
#include "core/recorder_session.h"
#include "core/recorder_rules.h"

namespace velmora {

void ShowOorWarning(const RecorderSession& session) {
  const int32_t outsideCalibration = session.gOorCountDV, outsideUnitValues = session.gOorCountUV;
  // Without gOorShow nothing appears, whatever the counts are.
  if (!((outsideCalibration > 0 || outsideUnitValues > 0) && session.gOorShow)) return;
  std::string text;
  if (outsideCalibration > 0)
    text += "There are " + std::to_string(outsideCalibration) + " measurements outside calibration range\r";
  if (outsideUnitValues > 0)
    text += "There are " + std::to_string(outsideUnitValues) + " measurements outside Unit Value range\r";
  text += "For more information, please view the\rOOR- and the CIT- files";
  ShowMessageBox("", text, MB_SETFOREGROUND | MB_ICONINFORMATION, true);
}

bool EvaluateCalibrationRangeStatus(RecorderSession& session) {
  const TCurrentLogger& l = CurrentLogger(session);
  const TLoggerType t = l.TypeNr();
  std::vector<TRangeBins> records;
  if (IsConductivityModel(t)) {
    // Conductivity models are tested first because their active sub-type drops only the pressure;
    // for the models further down, an active sub-type leaves temperature alone.
    if (l.SubTypeActive(session))
      records = {session.gTempRangeBins, session.gCondRangeBins};
    else
      records = {session.gTempRangeBins, session.gPressRangeBins, session.gCondRangeBins};
  } else if (t == TarvikZellNr || gApplicationType == atQuorra || l.SubTypeActive(session)) {
    records = {session.gTempRangeBins};
  } else if (t == QbxBirdNr) {
    records = {session.gTempRangeBins, session.gLightRangeBins};
  } else if (t == PTHessalNr) {
    records = {session.gTempRangeBins, session.gPressRangeBins, session.gLightRangeBins};
  } else {
    records = {session.gTempRangeBins, session.gPressRangeBins};
  }
  // Both flags are worked out from the same records, and each call overwrites the earlier values.
  session.gOorCorrPrevious = AllRangeStatusEqual(2, records);
  session.gOorCorrClamp = AllRangeStatusEqual(1, records);
  return session.gOorCorrClamp;
}

}  // namespace velmora
