// The calibration ranges of a pass and the linear-estimation lines fitted through them.
#include <algorithm>
#include "core/conversion_model_rows.h"

#include "conversion/calibration_ranges.h"
#include "conversion/conversion_pass.h"
#include "conversion/decoders/conductivity_step.h"
#include "core/calibration_constants.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "core/register_image.h"

namespace velmora {
namespace {

FitPoint Point(uint16_t bin, long double value) { return {static_cast<long double>(bin), value}; }

}  // namespace

DecodeCountRangesFn CountRangesOf(std::span<const uint8_t> image, int type) {
  return [image, type](uint8_t selector, CountRanges& ranges) -> uint8_t {
    RegisterImage copy(image.size());
    std::copy(image.begin(), image.end(), copy.registers().begin());
    BinRanges bins;
    const uint8_t from = DecodeCalibrationCountRanges(copy, type, selector, bins);
    ranges = {bins.gBinRange1Max, bins.gBinRange1Min, bins.gBinRange2Max, bins.gBinRange2Min};
    return from;
  };
}

// The conductivity cell's range bounds the conductivity counts: the QBX CTDs keep it packed, the
// Tarvik CTD in words.
uint8_t ConversionPass::LoadConductivityRange(const RangeImages& images) {
  const int type = job_.recorder.typeNr;
  if (!IsConductivityModel(type)) return 0;
  const RangeCurve curve{&ctx_.cal.gCalCond, ConductivityPolynomialDegree(job_.recorder), {}};
  const ChannelRange range = IsUsbLineModel(type) ? LoadCondRangeEx(images, curve, ctx_.oor.gOorDvCond)
                                                  : LoadCondRange(images, curve, ctx_.oor.gOorDvCond);
  return range.Status;
}

// The ranges come from the register image (or the backup image), as the connect worker loads
// them; they fill the register and backup limit sets and bound the linear estimation.
void ConversionPass::LoadCalibrationRanges() {
  const ConversionRecorder& rec = job_.recorder;
  const int type = rec.typeNr;
  CalibrationSets& cal = ctx_.cal;
  const RangeImages images{rec.rid, rec.rbd, job_.gUseRbd, type, rec.recVersion};
  const bool subTypeActive = ctx_.recorder.SubTypeActive;

  // The models with checks of their own (inner-temperature compensated, load cell, satellite
  // tag) load only the inner-temperature range; the others what the register check loads.
  const bool ownChecks = HasOwnRangeChecks(type, rec.recVersion);
  const bool freeze = ctx_.recorder.IsTarvikZellFreeze;
  const bool edition3 = job_.applicationType == 3;
  const RangeCurve temperature{&cal.gCalTemp, 5, {}}, pressure{&cal.gCalPres, 5, {}};
  if (!ownChecks && !freeze) {
    const bool wideTemperature =
        (HasWideTemperatureFirmware(type) && rec.type0Fw22) || IsUsbLineModel(type) || rec.type3Fw30Mode1;
    cal.gTempRange = wideTemperature ? LoadTemperatureRangeEx(images, temperature, ctx_.oor.gOorDvTemp, false, edition3)
                                     : LoadTemperatureRange(images, temperature, ctx_.oor.gOorDvTemp, false, edition3);
    cal.gTempRangeMin = cal.gTempRange.Low;
    cal.gTempRangeMax = cal.gTempRange.High;
    if (ctx_.recorder.HasPressureChannel && !subTypeActive) {
      const bool widePressure = HasTemperatureLoadCorrection(type);
      cal.gPressRange = widePressure ? LoadPressureRangeEx(images, pressure, ctx_.oor.gOorDvPress)
                                     : LoadPressureRange(images, pressure, ctx_.oor.gOorDvPress);
    }
    result_.ranges.conductivity = LoadConductivityRange(images);
  }
  if (HasTiRange(type)) cal.gTiRange = LoadTiRange(images, {&cal.gCalTi, 5, {}}, ctx_.oor.gOorDvTi);

  const ConversionSettings& s = ctx_.settings;
  LinearEstimation& line = ctx_.linEst;
  if (ctx_.recorder.HasPressureChannel && s.gOcrLinCalc &&
      (!subTypeActive || rec.sensorMode == 0 || rec.sensorMode == 2)) {
    const ChannelRange& p = cal.gPressRange;
    const LineFit f = LinearEstimationLine(cal.gCalPres, Point(p.Bin1, p.Low), Point(p.Bin2, p.High), p.Bin1, p.Bin2);
    line.gLinEstPSlope = f.gFitSlope;
    line.gLinEstPOffset = f.gFitOffset;
  }
  if (job_.linearCorrectionT && (!subTypeActive || rec.sensorMode != 2)) {
    const ChannelRange& t = cal.gTempRange;
    const LineFit f = LinearEstimationLine(cal.gCalTemp, Point(t.Bin2, t.Low), Point(t.Bin1, t.High), t.Bin1, t.Bin2);
    line.gLinEstTSlope = f.gFitSlope;
    line.gLinEstTOffset = f.gFitOffset;
  }
  if (job_.linearCorrectionT && HasTiSensorModel(type)) {
    const ChannelRange& t = cal.gTiRange;
    const LineFit f = LinearEstimationLine(cal.gCalTi, Point(t.Bin2, t.Low), Point(t.Bin1, t.High), t.Bin1, t.Bin2);
    line.gLinEstTiSlope = f.gFitSlope;
    line.gLinEstTiOffset = f.gFitOffset;
  }
  // The bird recorder's light range; its line joins the two ends of the range on the light curve.
  if (IsBirdModel(type)) {
    const ChannelRange l = LoadLightRange(images, {&cal.gConvLightSet, 5, {}}, ctx_.oor.gOorDvLight);
    if (job_.light.gLightOcrLinCalc) {
      const LineFit f =
          LinearEstimationLine(cal.gConvLightSet, Point(l.Bin1, l.Low), Point(l.Bin2, l.High), l.Bin1, l.Bin2);
      line.gLinEstLSlope = f.gFitSlope;
      line.gLinEstLOffset = f.gFitOffset;
    }
  }
  result_.ranges.temperature = cal.gTempRange.Status;
  result_.ranges.pressure = cal.gPressRange.Status;
  result_.ranges.innerTemperature = cal.gTiRange.Status;
}

}  // namespace velmora
