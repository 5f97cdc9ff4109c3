#pragma once
#include <cstdint>

#include "conversion/out_of_range.h"
#include "conversion/temperature_pressure.h"
#include "core/cache_line.h"

namespace velmora {

struct TemperatureChannel {
  uint16_t raw = 0;  // after the dive shift
  TTemperatureSample sample;
  uint8_t dvCode = 0, uvCode = 0;
};

struct PressureChannel {
  uint16_t raw = 0;
  TTemperatureCorrectPressure value;
};

// The temperature and pressure steps of one pass: they convert a record's counts into the
// channels the decoders write. Both temperature channels share the temperature's record.
class alignas(kCacheLine) TemperatureSteps {
 public:
  struct Options {
    bool firstPass = true;
    DiveShiftList* diveShift = nullptr;
    bool reconversion = false;
    bool offsetAdjustTemp = false, offsetAdjustPress = false, linearCorrectionT = false;
  };

  TemperatureSteps(FormulaContext& ctx, ConversionOor& oor, const Options& options)
      : ctx_(ctx), oor_(oor), o_(options) {}

  const Options& Settings() const { return o_; }

  void ConvertTemperature1(int measNr) { Convert(measNr, t1, gTempDvOor1); }
  void ConvertTemperature2(int measNr) { Convert(measNr, t2, gTempDvOor2); }
  // Temperature and pressure of channel 1 together.
  void ConvertTemperaturePressureStep(int measNr);

  TemperatureChannel t1, t2;
  PressureChannel p1;
  // The temperature count of channel 1 or 2 was out of its raw limits in this record.
  bool gTempDvOor1 = false, gTempDvOor2 = false;

 private:
  bool UseReference() const;
  void Take(TemperatureChannel& ch, const TTemperatureSample& s, bool& dvOor);
  void Convert(int measNr, TemperatureChannel& ch, bool& dvOor);

  FormulaContext& ctx_;
  ConversionOor& oor_;
  Options o_;
};

}  // namespace velmora
