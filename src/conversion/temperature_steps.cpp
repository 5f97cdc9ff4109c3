#include "conversion/temperature_steps.h"

namespace velmora {

bool TemperatureSteps::UseReference() const {
  return o_.reconversion && ctx_.recorder.HasPressureChannel && ctx_.settings.gPressTcorOn;
}

void TemperatureSteps::Take(TemperatureChannel& ch, const TTemperatureSample& s, bool& dvOor) {
  ch.sample = s;
  ch.raw = s.RawCount;
  ch.dvCode = s.DvCode;
  ch.uvCode = s.UvCode;
  dvOor = s.DvOutOfRange;
}

void TemperatureSteps::Convert(int measNr, TemperatureChannel& ch, bool& dvOor) {
  Take(ch,
       TemperatureFromCounts(ctx_, o_.firstPass, o_.diveShift, measNr, ch.raw, UseReference(), oor_.OOR_Temp,
                             o_.offsetAdjustTemp, o_.linearCorrectionT),
       dvOor);
}

void TemperatureSteps::ConvertTemperaturePressureStep(int measNr) {
  const TTemperaturePressureSample s = ConvertTemperaturePressure(
      ctx_, t1.raw, p1.raw, UseReference(), o_.firstPass, o_.diveShift, measNr, oor_.OOR_Temp, oor_.OOR_Press,
      o_.offsetAdjustTemp, o_.offsetAdjustPress, o_.linearCorrectionT, o_.reconversion);
  Take(t1, s.Temperature, gTempDvOor1);
  p1.value = s.Pressure;
}

}  // namespace velmora
