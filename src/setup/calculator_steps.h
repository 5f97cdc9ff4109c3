#pragma once
// What the two battery and memory calculators (the estimate of a running
// sequence and the simulation of a new one) share of a measurement step: the
// family of step rules each model follows and the costs both work out alike.
#include <cstdint>

#include "core/model_set.h"
#include "setup/calculator_tables.h"

namespace velmora {

struct TCalcRecorder;

// The step rules of the calculators; the models of one family store and pay alike.
enum class TStepFamily : uint8_t {
  TwoInterval,
  Ctd,
  Gps,
  Logic,
  TwoSensors,
  HeartRate,
  Rf,
  TarvikCtd,
  TarvikBurst,
  SatelliteTag,
  Transmitter,
  LoadCell,
  HeartActivity,
  Activity,
  TarvikTilt,
  ActivityBurst,
  HeartActivityBurst,
  TarvikCompass,
  TemperaturePressure,
};

// The models not listed follow the temperature and pressure rules.
inline constexpr PerModel<TStepFamily> kStepFamilyOfModel =
    ValuesFor<TStepFamily>(TStepFamily::TemperaturePressure, {
                                                                 {"0, 1, 26", TStepFamily::TwoInterval},
                                                                 {"5", TStepFamily::Ctd},
                                                                 {"6", TStepFamily::Gps},
                                                                 {"7, 8, 11", TStepFamily::Logic},
                                                                 {"9, 10, 14-17", TStepFamily::TwoSensors},
                                                                 {"19, 22, 25, 33, 44", TStepFamily::HeartRate},
                                                                 {"20, 23", TStepFamily::Rf},
                                                                 {"21", TStepFamily::TarvikCtd},
                                                                 {"27, 42", TStepFamily::TarvikBurst},
                                                                 {"28", TStepFamily::SatelliteTag},
                                                                 {"29", TStepFamily::Transmitter},
                                                                 {"31", TStepFamily::LoadCell},
                                                                 {"32", TStepFamily::HeartActivity},
                                                                 {"34", TStepFamily::Activity},
                                                                 {"35", TStepFamily::TarvikTilt},
                                                                 {"36, 40, 43", TStepFamily::ActivityBurst},
                                                                 {"38, 41", TStepFamily::HeartActivityBurst},
                                                                 {"39", TStepFamily::TarvikCompass},
                                                             });

constexpr TStepFamily StepFamilyOf(int type) {
  return IsLoggerTypeOrdinal(type) ? kStepFamilyOfModel[std::size_t(type)] : TStepFamily::TemperaturePressure;
}

// What one burst of a Tarvik recorder costs and where its values go.
struct TBurstCost {
  double energy = 0;
  double memory = 0;
  int32_t channel1 = 0, channel2 = 0, channel3 = 0;  // values stored per channel
};

// The energy of a burst of `n` on the Tarvik temperature-depth recorders.
double TarvikBurstCharge(int n, const TCalcCharges& c);
// A burst of `n` on the Tarvik tilt recorder; the new firmware stores its
// long bursts on channel 3.
TBurstCost TarvikTiltBurst(int n, const TCalcCharges& c, bool newFirmware);
// A burst of `n` on the Tarvik compass.
TBurstCost TarvikCompassBurst(int n, const TCalcCharges& c);

// The charge of one 256-byte page that an accelerometer recorder writes, for
// activity records of `samples` samples.
double AccelerometerPageCharge(const TCalcRecorder& recorder, const TCalcCharges& c, double samples);
// The whole pages written once more than one page waits; they leave `bytes`.
int32_t TakeFullPages(int32_t& bytes);
// The charge of the heart-rate record of the accelerometer heart-rate recorders.
double HeartRecordCharge(const TCalcCharges& c, bool bigBuffer);

// Continuous heart rate: the charge of each second of recording and of a
// record of `samples` samples.
inline constexpr double kContinuousHeartChargePerSecond = 0.377777777777778;
double ContinuousHeartRecordCharge(int32_t samples);

}  // namespace velmora
