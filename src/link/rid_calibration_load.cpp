/*
 * Chooses the calibration path by model and firmware: the general loader, or the model's own check
 * followed by the loader that keeps its sets for the reports.
 */
#include "link/rid_calibration_load.h"

#include "core/conversion_model_rows.h"
#include "core/current_logger.h"
#include "core/recorder_families.h"
#include "link/rid_calibration.h"

namespace velmora {

void LoadCalibrationOfRid(RecorderSession& session, const ModelConstantsCheck& modelChecks) {
  const TCurrentLogger& logger = CurrentLogger(session);
  const int t = logger.TypeNr();
  // A null pointer tells the loaders there is no backup image to fall back on.
  const RegisterImage* rbd = session.gUseRbd ? &session.gRbdImage : nullptr;
  if (!HasOwnRangeChecks(t, logger.RecVersion())) {
    CheckCalibrationConstants(session.gRidImage, rbd, session);
    return;
  }
  // An empty `modelChecks` is skipped, and the sets are still loaded.
  if (modelChecks) modelChecks(session.gRidImage, "RID");
  // The calibration reports print these sets and ranges.
  if (IsSatelliteTagModel(t))
    LoadSatelliteTagCalibration(session.gRidImage, rbd, session);
  else if (IsLoadModel(t))
    LoadLoadCellCalibration(session.gRidImage, session);
  else
    LoadTiCorrectedCalibration(session.gRidImage, rbd, session);
}

}  // namespace velmora
