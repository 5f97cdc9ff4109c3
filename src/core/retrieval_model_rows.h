#pragma once
// Per-model facts of the connection and the retrieval: older firmware that the
// program treats apart and the pauses and pulses some models want. One row
// each, asked through the query beside it.
#include <cstdint>

#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"

namespace velmora {

// The older recorders of this model, known by their serial number, speak without packet
// statistics and are reconnected after the retrieval.
inline constexpr PerModel<bool> kOldSerialFirmwareModels = ModelsIn("0");
constexpr bool HasOldSerialFirmware(int type) { return InModels(kOldSerialFirmwareModels, type); }

// The older recorders of this model, known by their serial number, answer IND -> RAM
// with a plain status.
inline constexpr PerModel<bool> kOldSerialStatusModels = ModelsIn("2");
constexpr bool HasOldSerialStatusFirmware(int type) { return InModels(kOldSerialStatusModels, type); }

// The first firmware that keeps the link through the conversion; earlier firmware has the
// port closed for it and is reconnected afterwards (0: every firmware keeps it).
inline constexpr PerModel<uint8_t> kKeepsLinkForConversionFromVersion = ValuesFor<uint8_t>(0, {{"0", 11}});
constexpr bool DropsLinkForConversion(int type, int version) {
  return IsLoggerTypeOrdinal(type) && version < kKeepsLinkForConversionFromVersion[std::size_t(type)];
}

// A pause before the identity command when the sleep sequence waits first.
inline constexpr PerModel<bool> kIdentityWaitModels = ModelsIn("13");
constexpr bool WaitsBeforeIdentity(int type) { return InModels(kIdentityWaitModels, type); }

// The cable recorders of this model want the reset pulse when the port scan tests them.
inline constexpr PerModel<bool> kCableResetPulseModels = ModelsIn("5");
constexpr bool WantsCableResetPulse(int type) { return InModels(kCableResetPulseModels, type); }

// The feature-block probe of models outside the probe rows: from this firmware on.
inline constexpr PerModel<uint8_t> kFeatureBlocksFromVersion =
    ValuesFor<uint8_t>(255, {{"25", 7}, {"27", 9}, {"34", 5}});
constexpr bool UsesFeatureBlocksFrom(int type, int version) {
  return FromModelVersion(kFeatureBlocksFromVersion, type, version);
}

// The radio tag sends packet 128 with a check that cannot be trusted.
inline constexpr PerModel<bool> kUncheckedPacket128Models = ModelsIn("23");
constexpr bool SendsUncheckedPacket128(int type) { return InModels(kUncheckedPacket128Models, type); }

// The pressure ranges a model's report lists for its sensor.
enum class SensorPressureSet : uint8_t { Other, Gt, Vessa, Wisk, Ctd, Tisk, Tarvik };
inline constexpr PerModel<SensorPressureSet> kSensorPressureSets =
    ValuesFor<SensorPressureSet>(SensorPressureSet::Other, {{"1", SensorPressureSet::Gt},
                                                            {"2, 12", SensorPressureSet::Vessa},
                                                            {"3", SensorPressureSet::Wisk},
                                                            {"5, 8", SensorPressureSet::Ctd},
                                                            {"13", SensorPressureSet::Tisk},
                                                            {"21, 27, 35, 39", SensorPressureSet::Tarvik}});
constexpr SensorPressureSet SensorPressureSetOf(int type) {
  return IsLoggerTypeOrdinal(type) ? kSensorPressureSets[std::size_t(type)] : SensorPressureSet::Other;
}

// The first firmware that notes in its memory pointers where the recorder lost power (255:
// none): the models whose memory address is a bank and a 16-bit address and whose whole memory
// lies within the pointers' 16 banks; the Vessa from firmware 11.
inline constexpr PerModel<uint8_t> kPowerDownPointersFromVersion =
    ValuesFor<uint8_t>(255, {{"0, 1, 3-11, 13-18, 20, 23", 0}, {"2", 11}});
constexpr bool KeepsPowerDownPointers(int type, int version) {
  return FromModelVersion(kPowerDownPointersFromVersion, type, version);
}

}  // namespace velmora
