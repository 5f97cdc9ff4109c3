/*
 * Picks the conversion engine's constant check that fits the current recorder and runs it on a
 * register image, either directly or as the callback LoadRidCalibration hands to the RID loader.
 * The families are tried in order and the first match wins, so at most one check runs.
 */
#include "shell/model_constants_check.h"

#include "conversion/calibration_check.h"
#include "core/conversion_model_rows.h"
#include "core/current_logger.h"
#include "core/recorder_families.h"
#include "link/rid_calibration_load.h"
#include "shell/main_form.h"

namespace velmora {

void CheckModelConstants(const RegisterImage& image, const std::string& fileWord, const RecorderSession& session) {
  const TCurrentLogger& logger = CurrentLogger(session);
  const int type = logger.TypeNr();
  const CheckModel model = CheckModelFor(type, logger.RecVersion(), logger.SerialNumber(),
                                         logger.SubTypeActive(session), session.gSensorMode, session.gOldFwType5);
  // The checks tell the user of faulty sets themselves; the sets they load belong to a
  // conversion, so they are read here into sets of their own.
  CalibrationSets sets;
  if (IsTiCompensated(type, logger.RecVersion())) {
    (void)CheckConstantsTiCorrected(sets, model, image.registers(), fileWord);
  } else if (IsLoadModel(type)) {
    (void)CheckConstantsLoadCell(sets, model, image.registers(), fileWord);
  } else if (IsSatelliteTagModel(type)) {
    SatelliteTagConstants objects;
    (void)CheckConstantsObjects(objects, sets, model, image.registers(), fileWord);
  }
}

void LoadRidCalibration(RecorderSession& session) {
  // The lambda holds `session` by reference, so the session must outlive each call of it.
  LoadCalibrationOfRid(session, [&session](const RegisterImage& image, const std::string& fileWord) {
    CheckModelConstants(image, fileWord, session);
  });
}

// Only these two flags change; the form's other conversion choices and settings stay as they are.
void ClearPressureCorrections(TMainForm& form) {
  form.gConversionChoices.gPressTcorOn = false;
  form.recorderIni.gTempCorPonly = false;
}

}  // namespace velmora
