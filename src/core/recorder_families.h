#pragma once
// The recorder families: each row names its models and the traits the
// program asks about. Every family or trait question goes through the named
// queries below, so a new family is one row here.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "core/logger_type.h"
#include "core/model_set.h"

namespace velmora {

enum class TRecorderTrait : uint8_t {
  UsbLine,              // connects by USB as well as by cable
  LaterGeneration,      // the later command set (block erase 18, extended indicators)
  Conductivity,         // a conductivity channel (salinity)
  HeartRate,            // a heart-rate channel
  Activity,             // an activity channel
  AccelerometerBursts,  // accelerometer bursts per interval
  Gps,                  // GPS receiver
  Logic,                // logic start and stop
  TwoAxis,              // older two-axis attitude (pitch and roll or compass X, Y)
  PitchRoll,            // pitch and roll channels
  QbxTilt,              // three-axis tilt of the QBX line
  TarvikTilt,           // three-axis tilt of the Tarvik line
  Compass,              // a compass heading
  MagneticField,        // a magnetic field definition
  Magnetometer,         // magnetometer channels
  Bird,                 // the bird recorder
  Light,                // a light channel
  SatelliteTag,         // the satellite tag
  Radio,                // a radio (RF) recorder started in groups
  Telemetry,            // the telemetry transmitter and receiver
  Load,                 // load cell
  InnerTemperature,     // an inner temperature channel beside the outer one
  Rechargeable,         // a rechargeable battery
  TemperatureDepth,     // the plain QBX temperature-depth line
  Count,
};

using TTraitMask = uint32_t;
static_assert(std::size_t(TRecorderTrait::Count) <= 32, "trait mask too small");

consteval TTraitMask Traits(std::initializer_list<TRecorderTrait> traits) {
  TTraitMask mask = 0;
  for (TRecorderTrait t : traits) mask |= TTraitMask(1) << unsigned(t);
  return mask;
}

struct TRecorderFamily {
  std::string_view Name;
  std::string_view Models;  // model ordinals, e.g. "27, 42"
  TTraitMask TraitMask;
};

// Every model belongs to exactly one family (checked when the program builds).
inline constexpr std::array kRecorderFamilies = {
    TRecorderFamily{"Tarvik Zell", "0", Traits({})},
    TRecorderFamily{"Tarvik GT", "1, 26", Traits({TRecorderTrait::InnerTemperature})},
    TRecorderFamily{"QBX temperature-depth", "2-4, 12, 13, 37", Traits({TRecorderTrait::TemperatureDepth})},
    TRecorderFamily{"QBX CTD", "5", Traits({TRecorderTrait::Conductivity})},
    TRecorderFamily{"QBX GPS", "6", Traits({TRecorderTrait::Gps})},
    TRecorderFamily{"QBX Logic", "7", Traits({TRecorderTrait::Logic})},
    TRecorderFamily{"QBX Logic CTD", "8", Traits({TRecorderTrait::Logic, TRecorderTrait::Conductivity})},
    TRecorderFamily{"QBX pitch and roll", "9", Traits({TRecorderTrait::TwoAxis, TRecorderTrait::PitchRoll})},
    TRecorderFamily{"QBX compass", "10", Traits({TRecorderTrait::TwoAxis, TRecorderTrait::Compass})},
    TRecorderFamily{"QBX Logic pitch and roll", "11",
                    Traits({TRecorderTrait::Logic, TRecorderTrait::TwoAxis, TRecorderTrait::PitchRoll})},
    TRecorderFamily{"QBX tilt", "14", Traits({TRecorderTrait::QbxTilt})},
    TRecorderFamily{"QBX compass tilt", "15",
                    Traits({TRecorderTrait::QbxTilt, TRecorderTrait::Compass, TRecorderTrait::MagneticField})},
    TRecorderFamily{"QBX magnetic", "16, 17",
                    Traits({TRecorderTrait::QbxTilt, TRecorderTrait::Compass, TRecorderTrait::MagneticField,
                            TRecorderTrait::Magnetometer})},
    TRecorderFamily{"QBX bird", "18", Traits({TRecorderTrait::Bird, TRecorderTrait::Light})},
    TRecorderFamily{"QBX heart rate", "19, 25, 33, 44", Traits({TRecorderTrait::HeartRate})},
    TRecorderFamily{"QBX radio", "20, 23", Traits({TRecorderTrait::Radio})},
    TRecorderFamily{"QBX heart rate radio", "22", Traits({TRecorderTrait::HeartRate, TRecorderTrait::Radio})},
    TRecorderFamily{"Tarvik CTD", "21",
                    Traits({TRecorderTrait::UsbLine, TRecorderTrait::LaterGeneration, TRecorderTrait::Conductivity})},
    TRecorderFamily{"Rimel", "24", Traits({})},
    TRecorderFamily{"Tarvik temperature-depth", "27, 42",
                    Traits({TRecorderTrait::UsbLine, TRecorderTrait::LaterGeneration, TRecorderTrait::Rechargeable})},
    TRecorderFamily{"PT Hessal", "28",
                    Traits({TRecorderTrait::LaterGeneration, TRecorderTrait::SatelliteTag, TRecorderTrait::Light})},
    TRecorderFamily{"Krest telemetry", "29, 30", Traits({TRecorderTrait::Telemetry})},
    TRecorderFamily{"Tarvik load", "31", Traits({TRecorderTrait::Load})},
    TRecorderFamily{"QBX activity heart rate", "32", Traits({TRecorderTrait::HeartRate, TRecorderTrait::Activity})},
    TRecorderFamily{"QBX activity", "34", Traits({TRecorderTrait::Activity})},
    TRecorderFamily{"QBX accelerometer", "36, 40, 43",
                    Traits({TRecorderTrait::Activity, TRecorderTrait::AccelerometerBursts})},
    TRecorderFamily{"QBX accelerometer heart rate", "38, 41",
                    Traits({TRecorderTrait::Activity, TRecorderTrait::AccelerometerBursts, TRecorderTrait::HeartRate})},
    TRecorderFamily{"Tarvik tilt", "35",
                    Traits({TRecorderTrait::UsbLine, TRecorderTrait::LaterGeneration, TRecorderTrait::TarvikTilt,
                            TRecorderTrait::Rechargeable})},
    TRecorderFamily{"Tarvik compass", "39",
                    Traits({TRecorderTrait::UsbLine, TRecorderTrait::LaterGeneration, TRecorderTrait::TarvikTilt,
                            TRecorderTrait::Compass, TRecorderTrait::Rechargeable})},
};

namespace family_detail {

consteval PerModel<uint8_t> BuildFamilyOfModel() {
  PerModel<uint8_t> family{};
  PerModel<bool> given{};
  for (std::size_t f = 0; f < kRecorderFamilies.size(); ++f) {
    model_set_detail::ForEachModel(kRecorderFamilies[f].Models, [&](int m) {
      if (given[m]) throw "recorder families: a model is in two families";
      given[m] = true;
      family[m] = uint8_t(f);
    });
  }
  for (bool g : given)
    if (!g) throw "recorder families: a model has no family";
  return family;
}

inline constexpr PerModel<uint8_t> kFamilyOfModel = BuildFamilyOfModel();

}  // namespace family_detail

// The family row of a model; `type` must be a model ordinal.
constexpr const TRecorderFamily& FamilyOf(TLoggerType type) {
  return kRecorderFamilies[family_detail::kFamilyOfModel[std::size_t(type)]];
}

// True when `type` is a model whose family has `trait`; false for any value
// that is not a model ordinal.
constexpr bool HasTrait(int type, TRecorderTrait trait) {
  if (!IsLoggerTypeOrdinal(type)) return false;
  return (FamilyOf(TLoggerType(type)).TraitMask >> unsigned(trait)) & 1u;
}

// ---- the named queries -----------------------------------------------------

constexpr bool IsUsbLineModel(int type) { return HasTrait(type, TRecorderTrait::UsbLine); }
constexpr bool IsLaterGenerationModel(int type) { return HasTrait(type, TRecorderTrait::LaterGeneration); }
constexpr bool IsConductivityModel(int type) { return HasTrait(type, TRecorderTrait::Conductivity); }
constexpr bool IsHeartRateModel(int type) { return HasTrait(type, TRecorderTrait::HeartRate); }
constexpr bool IsActivityModel(int type) { return HasTrait(type, TRecorderTrait::Activity); }
constexpr bool IsAccelerometerBurstModel(int type) { return HasTrait(type, TRecorderTrait::AccelerometerBursts); }
constexpr bool IsGpsModel(int type) { return HasTrait(type, TRecorderTrait::Gps); }
constexpr bool IsLogicModel(int type) { return HasTrait(type, TRecorderTrait::Logic); }
constexpr bool IsTwoAxisModel(int type) { return HasTrait(type, TRecorderTrait::TwoAxis); }
constexpr bool IsPitchRollModel(int type) { return HasTrait(type, TRecorderTrait::PitchRoll); }
constexpr bool IsQbxTiltModel(int type) { return HasTrait(type, TRecorderTrait::QbxTilt); }
constexpr bool IsTarvikTiltModel(int type) { return HasTrait(type, TRecorderTrait::TarvikTilt); }
constexpr bool IsCompassModel(int type) { return HasTrait(type, TRecorderTrait::Compass); }
constexpr bool IsMagneticFieldModel(int type) { return HasTrait(type, TRecorderTrait::MagneticField); }
constexpr bool IsMagnetometerModel(int type) { return HasTrait(type, TRecorderTrait::Magnetometer); }
constexpr bool IsBirdModel(int type) { return HasTrait(type, TRecorderTrait::Bird); }
constexpr bool IsLightModel(int type) { return HasTrait(type, TRecorderTrait::Light); }
constexpr bool IsSatelliteTagModel(int type) { return HasTrait(type, TRecorderTrait::SatelliteTag); }
constexpr bool IsRadioModel(int type) { return HasTrait(type, TRecorderTrait::Radio); }
constexpr bool IsTelemetryModel(int type) { return HasTrait(type, TRecorderTrait::Telemetry); }
constexpr bool IsLoadModel(int type) { return HasTrait(type, TRecorderTrait::Load); }
constexpr bool IsInnerTemperatureModel(int type) { return HasTrait(type, TRecorderTrait::InnerTemperature); }
constexpr bool IsRechargeableModel(int type) { return HasTrait(type, TRecorderTrait::Rechargeable); }
constexpr bool IsQbxTemperatureDepthModel(int type) { return HasTrait(type, TRecorderTrait::TemperatureDepth); }

// Questions that combine traits.
// The QBX conductivity recorders (not the Tarvik CTD).
constexpr bool IsQbxConductivityModel(int type) { return IsConductivityModel(type) && !IsUsbLineModel(type); }
// The conductivity recorders with a CT sub-type (no logic start).
constexpr bool IsCtSubTypeModel(int type) { return IsConductivityModel(type) && !IsLogicModel(type); }
// Heart-rate recorders without an activity channel.
constexpr bool IsHeartRateOnlyModel(int type) { return IsHeartRateModel(type) && !IsActivityModel(type); }
// Activity recorders without a heart-rate channel.
constexpr bool IsActivityOnlyModel(int type) { return IsActivityModel(type) && !IsHeartRateModel(type); }
// Accelerometer recorders without a heart-rate channel.
constexpr bool IsAccelerometerOnlyModel(int type) { return IsAccelerometerBurstModel(type) && !IsHeartRateModel(type); }
// Activity recorders of the first generation (no accelerometer bursts).
constexpr bool IsFirstActivityModel(int type) { return IsActivityModel(type) && !IsAccelerometerBurstModel(type); }
// Accelerometer recorders with the three measurement modes (temperature, heart rate, activity).
constexpr bool IsMeasurementModeModel(int type) { return IsAccelerometerBurstModel(type) && IsHeartRateModel(type); }
// Radio recorders without a heart-rate channel (the RF tags).
constexpr bool IsRadioTagModel(int type) { return IsRadioModel(type) && !IsHeartRateModel(type); }
// Heart-rate or activity recorders (the animal-borne line).
constexpr bool IsHeartOrActivityModel(int type) { return IsHeartRateModel(type) || IsActivityModel(type); }
// The QBX compass and tilt recorders, which keep a compass reference.
constexpr bool IsQbxAttitudeModel(int type) {
  return IsQbxTiltModel(type) || (IsTwoAxisModel(type) && IsCompassModel(type));
}
// The GPS and logic recorders, whose calculator asks a usage figure.
constexpr bool IsUsageFigureModel(int type) { return IsGpsModel(type) || IsLogicModel(type); }
// Any three-axis tilt recorder, QBX or Tarvik.
constexpr bool IsThreeAxisTiltModel(int type) { return IsQbxTiltModel(type) || IsTarvikTiltModel(type); }

// ---- per-model facts that cut across the families ----------------------------
// One row each, asked through the query beside it.

// The calibration count range is stored high word first.
inline constexpr PerModel<bool> kSwappedRangeWordModels = ModelsIn("3, 14-17, 21, 27, 28, 32, 34-36, 38-43");
constexpr bool HasSwappedRangeWords(int type) { return IsLoggerTypeOrdinal(type) && kSwappedRangeWordModels[type]; }

// The heart-rate filter sits at register 140 (the others keep it after the temperature, at 200).
inline constexpr PerModel<bool> kHeartFilterAt140Models = ModelsIn("32, 38, 41, 44");
constexpr bool HasHeartFilterAt140(int type) { return IsLoggerTypeOrdinal(type) && kHeartFilterAt140Models[type]; }
constexpr bool HasHeartFilterAt200(int type) { return IsHeartRateModel(type) && !HasHeartFilterAt140(type); }

// The burst setting applies to the normal measurement only (no primary or secondary choice).
inline constexpr PerModel<bool> kNormalOnlyBurstModels = ModelsIn("4, 12");
constexpr bool HasNormalOnlyBurst(int type) { return IsLoggerTypeOrdinal(type) && kNormalOnlyBurstModels[type]; }

// The accelerometer of the Tarvik tilt recorder counts Y the other way round; that of the
// Tarvik compass counts Z the other way round.
constexpr bool InvertsTiltYCount(int type) { return IsTarvikTiltModel(type) && !IsCompassModel(type); }
constexpr bool InvertsTiltZCount(int type) { return IsTarvikTiltModel(type) && IsCompassModel(type); }
// The X tilt angle is mirrored: in the online tilt window for these models, in the conversion
// for the first activity recorders only.
inline constexpr PerModel<bool> kMirroredOnlineTiltXModels = ModelsIn("32, 34, 38, 40, 41");
constexpr bool MirrorsOnlineTiltX(int type) { return IsLoggerTypeOrdinal(type) && kMirroredOnlineTiltXModels[type]; }
constexpr bool MirrorsConvertedTiltX(int type) { return IsFirstActivityModel(type); }
// The geomagnetic recorder: calibrated field polynomials and signed 12-bit magnetometer counts.
inline constexpr PerModel<bool> kGeomagneticModels = ModelsIn("17");
constexpr bool IsGeomagneticModel(int type) { return IsLoggerTypeOrdinal(type) && kGeomagneticModels[type]; }

// The recorder has no temperature sensor.
inline constexpr PerModel<bool> kNoTemperatureSensorModels = ModelsIn("31");
constexpr bool LacksTemperatureSensor(int type) {
  return IsLoggerTypeOrdinal(type) && kNoTemperatureSensorModels[type];
}

// The telemetry receiver (the other telemetry unit is the transmitter).
inline constexpr PerModel<bool> kTelemetryReceiverModels = ModelsIn("30");
constexpr bool IsTelemetryReceiverModel(int type) {
  return IsTelemetryModel(type) && IsLoggerTypeOrdinal(type) && kTelemetryReceiverModels[type];
}

// The models a query holds for, as a per-model table (for tables of rows).
consteval PerModel<bool> ModelsWhere(bool (*query)(int)) {
  PerModel<bool> result{};
  for (std::size_t m = 0; m < kLoggerTypeCount; ++m) result[m] = query(int(m));
  return result;
}

}  // namespace velmora
