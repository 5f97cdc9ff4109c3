/*
 * Builds the context that live readings are converted with: the recorder's identity and the user's
 * settings go in first, then one of three loaders fills the calibration from the register image.
 * The context refers to the recorder's images, so a caller keeps the recorder in place while it
 * uses the result.
 */
#include "devices/online_conversion.h"

#include "conversion/calibration_check.h"
#include "conversion/conversion_pass.h"
#include "core/conversion_model_rows.h"
#include "core/logger_type.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"

namespace velmora {

FormulaContext OnlineFormulaContext(const OnlineRecorder& r, const ConversionSettings& settings) {
  FormulaContext ctx;
  const auto type = static_cast<std::size_t>(r.type);
  // A model without a sub type ignores the recorder's flag, and the same result feeds both the
  // context and the choice of check model.
  const bool subTypeActive = gHasSubType[type] && r.subTypeActive;
  ctx.recorder.TypeNr = r.type;
  ctx.recorder.RecVersion = r.recVersion;
  ctx.recorder.SerialNumber = r.serial;
  ctx.recorder.SubTypeActive = subTypeActive;
  ctx.recorder.HasPressureChannel = gPressureTypes[type];
  ctx.recorder.TypeCalLevel = gTypeCalLevel[type];
  ctx.recorder.PasteurisationEdition = r.pasteurisationEdition;
  ctx.settings = settings;
  // The live values skip the range tests, as every online window does.
  ctx.gDataNullFlag = true;
  const CheckModel model = CheckModelFor(r.type, r.recVersion, r.serial, subTypeActive, r.sensorMode, r.oldFwType5);
  const std::span<const uint8_t> rid(r.rid);
  CalibrationSource source{{}, rid, {}, 1};
  ctx.cal.gRidImage = rid;
  ctx.cal.gRbdImage = std::span<const uint8_t>(r.rbd);
  ctx.cal.gUseRbd = r.useRbd;
  if (IsTiCompensated(r.type, r.recVersion))
    (void)CheckConstantsTiCorrected(ctx.cal, model, rid, source.Name());
  else if (IsLoadModel(r.type))
    (void)CheckConstantsLoadCell(ctx.cal, model, rid, source.Name());
  else
    (void)CheckConstantsGeneral(ctx.cal, model, source, CountRangesOf(rid, r.type));
  // Set after the loader has run on the calibration, so the recorder's sensor level is the value
  // that stands.
  ctx.cal.gCalMinVersion = r.sensorLevel;
  return ctx;
}

}  // namespace velmora
