#include "conversion/decoders/conductivity_step.h"

#include <cmath>
#include <string>

#include "core/recorder_families.h"

namespace velmora {

int ConductivityPolynomialDegree(const ConversionRecorder& r) {
  if (IsLogicModel(r.typeNr) || IsUsbLineModel(r.typeNr)) return 11;
  return r.recVersion > 8 && !r.oldFwType5 ? 11 : 5;
}

TTemperatureCorrectConductivity ConductivityStep(PassIo& io, const ConductivityInputs& in) {
  FormulaContext& ctx = io.ctx;
  const ConversionSettings& s = ctx.settings;
  const bool noCorrection = s.gSalNoTempCorr || (in.temperatureDvOor && s.gTocrOption2);
  return TemperatureCorrectConductivity(ctx, ctx.cal.gCondRefTemp, in.count, in.celsiusA, in.celsiusB,
                                        io.job.recorder.oldFwType5, ctx.cal.gLowOhmBinHigh, ctx.cal.gHighOhmBinLow,
                                        noCorrection, ctx.oor.gOorLimitSet,
                                        static_cast<uint8_t>(ConductivityPolynomialDegree(io.job.recorder)), in.measNr,
                                        in.pressureDbar, io.job.offsetAdjustCond, io.oor.OOR_Cond, io.oor.OOR_Sal);
}

// A DV line names the count its limits were tested against, as the pressure's names the
// temperature-corrected count: a raw count inside the limits next to "DV-min" would puzzle.
void WriteConductivityOorLines(PassIo& io, const TTemperatureCorrectConductivity& c) {
  const OorLineStamp stamp = io.Stamp();
  io.oorLog.WriteOorCondLines(stamp, c.COOR_DV, c.COOR_UV, io.oor.OOR_Cond.DV.TcSt, io.oor.OOR_Cond.UV.Ori,
                              c.DvCount, c.CoE);
  io.oorLog.WriteOorSalLine(stamp, c.SOOR_UV, io.oor.OOR_Sal.UV.Ori, c.SE);
}

void ApplyQbxZeroRules(const PassIo& io, TTemperatureCorrectConductivity& c) {
  const ConversionSettings& s = io.ctx.settings;
  // Limit set 2 (the recorder's own ranges): its maximum is the third of the maxima.
  const uint16_t condMax = io.ctx.oor.gOorDvCond[4 + 2];
  if (s.gZeroOorSal && c.BinTempCorrected >= condMax) c.CoE = c.SE = 0;
  if (s.gZeroNegativeConductivity && !(c.CoE >= 0)) c.CoE = c.SE = 0;
}

void WriteBcdLine(PassIo& io, const TTemperatureCorrectConductivity& c) {
  if (io.bcdText == nullptr) return;
  std::string& b = io.bcdText->buffer();
  b += std::to_string(io.gMeasNr);
  b += io.fieldSep;
  b += io.clock.gDateTimeText;
  b += io.fieldSep;
  b += std::to_string(c.BinTempCorrected);
  b += io.fieldSep;
  b += std::to_string(c.BinTempCorrectedDiff);
  b += "\r\n";
  io.bcdText->FlushWhenFull();
}

}  // namespace velmora
