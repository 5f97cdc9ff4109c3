#pragma once
// Per-model facts the conversion asks about: how a model's records are read
// and echoed. One row each, asked through the query beside it; a model whose
// behaviour depends on its firmware keeps the first recorder version that
// has it (255: never).
#include <cstdint>

#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"

namespace velmora {

// The decoder reads its own records (the pass reads none for it).
inline constexpr PerModel<uint8_t> kOwnRecordsFromVersion =
    ValuesFor<uint8_t>(255, {{"19, 21, 22, 25-28, 32-36, 38-44", 0}, {"1", 2}});
constexpr bool ReadsOwnRecords(int type, int recVersion) {
  return FromModelVersion(kOwnRecordsFromVersion, type, recVersion);
}

// The decoder assembles its counts itself (no word assembly in the reader).
inline constexpr PerModel<bool> kSelfAssembledModels = ModelsIn("19, 21, 22, 25, 27, 32-36, 38-44");
constexpr bool AssemblesOwnCounts(int type) { return InModels(kSelfAssembledModels, type); }

// The pass computes no temperature for the record (the decoder does).
inline constexpr PerModel<uint8_t> kNoTemperatureStepFromVersion =
    ValuesFor<uint8_t>(255, {{"18, 19, 21, 22, 25-27, 31-36, 38-44", 0}, {"1", 2}});
constexpr bool SkipsTemperatureStep(int type, int recVersion) {
  return FromModelVersion(kNoTemperatureStepFromVersion, type, recVersion);
}

// An inner temperature sensor (Ti) beside the outer one.
inline constexpr PerModel<bool> kTiSensorModels = ModelsIn("1, 21, 26, 28");
constexpr bool HasTiSensorModel(int type) { return InModels(kTiSensorModels, type); }

// The conductivity reference temperature comes from the inner temperature (Ti) calibration.
inline constexpr PerModel<bool> kTiReferenceModels = ModelsIn("1, 21, 26, 27");
constexpr bool ReferencesTiCalibration(int type) { return InModels(kTiReferenceModels, type); }

// The models with range checks of their own (inner-temperature compensated, load cell,
// satellite tag), from this recorder version on.
inline constexpr PerModel<uint8_t> kOwnRangeChecksFromVersion = ValuesFor<uint8_t>(255, {{"26, 28, 31", 0}, {"1", 2}});
constexpr bool HasOwnRangeChecks(int type, int recVersion) {
  return FromModelVersion(kOwnRangeChecksFromVersion, type, recVersion);
}

// The inner-temperature compensated recorders (their .BTD file and Ti calibration report),
// from this recorder version on.
inline constexpr PerModel<uint8_t> kTiCompensatedFromVersion = ValuesFor<uint8_t>(255, {{"26", 0}, {"1", 2}});
constexpr bool IsTiCompensated(int type, int recVersion) {
  return FromModelVersion(kTiCompensatedFromVersion, type, recVersion);
}

// The inner-temperature compensated pressure takes the converted temperature into its
// transducer polynomial (the others take the Ti reference).
inline constexpr PerModel<bool> kPressureAtConvertedTemperatureModels = ModelsIn("26");
constexpr bool CompensatesPressureAtConvertedTemperature(int type) {
  return InModels(kPressureAtConvertedTemperatureModels, type);
}

// The inner temperature (Ti) has a count range of its own.
inline constexpr PerModel<bool> kTiRangeModels = ModelsIn("1, 21, 26");
constexpr bool HasTiRange(int type) { return InModels(kTiRangeModels, type); }

// Records of 16-bit temperature and pressure words.
inline constexpr PerModel<bool> kWordRecordModels = ModelsIn("29, 37");
constexpr bool HasWordRecords(int type) { return InModels(kWordRecordModels, type); }

// The temperature load correction (TLC) of the pressure sensor; its pressure range is the wide one.
inline constexpr PerModel<bool> kTlcModels = ModelsIn("21, 27, 35, 39");
constexpr bool HasTemperatureLoadCorrection(int type) { return InModels(kTlcModels, type); }

// Records of two temperature counts, converted by the basic decoder.
inline constexpr PerModel<bool> kTwoTemperatureRecordModels = ModelsIn("0, 20, 23");
constexpr bool HasTwoTemperatureRecords(int type) { return InModels(kTwoTemperatureRecordModels, type); }

// The second-generation activity records (bursts without heart rate or modes).
inline constexpr PerModel<bool> kActivityG2Models = ModelsIn("36, 43");
constexpr bool HasActivityG2Records(int type) { return InModels(kActivityG2Models, type); }

// A closing pressure row from the extra pressure reading of the temperature-depth recorders.
inline constexpr PerModel<bool> kClosingPressureModels = ModelsIn("2-4, 12, 13");
constexpr bool HasClosingPressureRow(int type) { return InModels(kClosingPressureModels, type); }

// The sensor mode of the conductivity-temperature sub-type (0: the model has none).
inline constexpr PerModel<uint8_t> kCtSensorModes = ValuesFor<uint8_t>(0, {{"5", 3}, {"21", 4}});
constexpr uint8_t CtSensorMode(int type) { return IsLoggerTypeOrdinal(type) ? kCtSensorModes[std::size_t(type)] : 0; }

// Data-file headers of three base columns.
inline constexpr PerModel<bool> kThreeBaseColumnModels = ModelsIn("0, 31");
constexpr bool HasThreeBaseColumns(int type) { return InModels(kThreeBaseColumnModels, type); }

// ---- the raw echo file (.DAC) ------------------------------------------------

// No block end in the echo.
inline constexpr PerModel<bool> kDacNoBlockEndModels = ModelsIn("12, 19, 21, 22, 25, 27, 28, 32-36, 38-44");
constexpr bool HasNoDacBlockEnd(int type) { return InModels(kDacNoBlockEndModels, type); }
// The first block ends with two trailers (64K: the first two blocks).
inline constexpr PerModel<bool> kDacFirstTwoBlockModels = ModelsIn("2, 4");
constexpr bool HasDacFirstTwoBlocks(int type) { return InModels(kDacFirstTwoBlockModels, type); }
// The first block ends with one trailer (64K: the first block).
inline constexpr PerModel<bool> kDacFirstOneBlockModels = ModelsIn("0, 5, 9, 10");
constexpr bool HasDacFirstOneBlock(int type) { return InModels(kDacFirstOneBlockModels, type); }
// Every measurement after the first gets its own prefix.
inline constexpr PerModel<bool> kDacPrefixEachModels = ModelsIn("1, 21, 26, 27, 28, 35, 39");
constexpr bool HasDacPrefixEach(int type) { return InModels(kDacPrefixEachModels, type); }
// One echo line per measurement.
inline constexpr PerModel<bool> kDacLinePerMeasurementModels = ModelsIn("1, 21, 26-28, 34-36, 38-41, 43");
constexpr bool HasDacLinePerMeasurement(int type) { return InModels(kDacLinePerMeasurementModels, type); }
// The first block ends at the model table's end address.
inline constexpr PerModel<bool> kDacTableEndModels = ModelsIn("0, 1, 26, 31");
constexpr bool HasDacTableEnd(int type) { return InModels(kDacTableEndModels, type); }
// The first block ends without trailers.
inline constexpr PerModel<bool> kDacNoTrailerModels = ModelsIn("1, 26, 31");
constexpr bool HasNoDacTrailers(int type) { return InModels(kDacNoTrailerModels, type); }
// The first block ends with the S1 trailer.
inline constexpr PerModel<bool> kDacS1TrailerModels = ModelsIn("9, 10");
constexpr bool HasDacS1Trailer(int type) { return InModels(kDacS1TrailerModels, type); }

// ---- record layouts and calibration sets of their own ---------------------------

// The connection's firmware flag of 16-bit temperature counts (from firmware 22) holds for
// these models; for any other model the flag says nothing.
inline constexpr PerModel<bool> kWideTemperatureFlagModels = ModelsIn("0");
constexpr bool HasWideTemperatureFirmware(int type) { return InModels(kWideTemperatureFlagModels, type); }

// The connection's flag of the 16-bit mode (firmware 30, sensor mode 1) holds for these models.
inline constexpr PerModel<bool> kSixteenBitModeFlagModels = ModelsIn("3");
constexpr bool HasSixteenBitModeFirmware(int type) { return InModels(kSixteenBitModeFlagModels, type); }
// The connection's flag of the second heart-rate generation (firmware 30, "G2") holds for these.
inline constexpr PerModel<bool> kG2FlagModels = ModelsIn("19");
constexpr bool HasG2Firmware(int type) { return InModels(kG2FlagModels, type); }
// The connection's flag of the Dremo firmware (37) holds for these models.
inline constexpr PerModel<bool> kDremoFlagModels = ModelsIn("41");
constexpr bool HasDremoFirmware(int type) { return InModels(kDremoFlagModels, type); }

// The sub-type in sensor mode 1 records temperature and depth words as the temperature-depth
// recorders do.
inline constexpr PerModel<bool> kTdWordSubTypeModels = ModelsIn("37");
constexpr bool HasTdWordSubType(int type) { return InModels(kTdWordSubTypeModels, type); }

// Temperature words read as the temperature-depth recorders' records: the 16-bit firmware of a
// model that has one, or a sub-type of temperature and depth words in sensor mode 1.
constexpr bool RecordsTdEquivalent(int type, bool wideTemperatureFlag, bool subTypeActive, int sensorMode) {
  return (HasWideTemperatureFirmware(type) && wideTemperatureFlag) ||
         (HasTdWordSubType(type) && subTypeActive && sensorMode == 1);
}

// The first firmware (version 1) of these models records two temperatures, the inner one beside
// the outer.
inline constexpr PerModel<bool> kFirstFirmwareTiRecordModels = ModelsIn("1");
constexpr bool HasFirstFirmwareTiRecords(int type, int recVersion) {
  return InModels(kFirstFirmwareTiRecordModels, type) && recVersion == 1;
}

// The heart-rate records of the older layout, below this recorder version (0: never).
inline constexpr PerModel<uint8_t> kOldHeartRecordsBelowVersion = ValuesFor<uint8_t>(0, {{"19", 5}});
constexpr bool HasOldHeartRecords(int type, int recVersion) {
  return IsLoggerTypeOrdinal(type) && recVersion < kOldHeartRecordsBelowVersion[std::size_t(type)];
}

// Records of the Tarvik temperature-depth recorder: temperature and pressure words with the
// binary zero correction.
inline constexpr PerModel<bool> kTarvikTdRecordModels = ModelsIn("27");
constexpr bool HasTarvikTdRecords(int type) { return InModels(kTarvikTdRecordModels, type); }

// The Zell's records read through the USB line.
inline constexpr PerModel<bool> kZellUsbRecordModels = ModelsIn("42");
constexpr bool HasZellUsbRecords(int type) { return InModels(kZellUsbRecordModels, type); }

// The first Tarvik GT layout: the inner temperature set at register 270 (with the inner
// temperature correction, the Ttic, Ptic and Ti sets at 90, 140 and 190) and the pressure
// referenced to the inner temperature.
inline constexpr PerModel<bool> kFirstGtLayoutModels = ModelsIn("1");
constexpr bool HasFirstGtCalibrationLayout(int type) { return InModels(kFirstGtLayoutModels, type); }

// The pasteurisation edition's variant of the model: pasteurisation units and, from this
// firmware on, the temperature load correction the recorder's image holds.
inline constexpr PerModel<uint8_t> kPasteurisationTlcFromVersion = ValuesFor<uint8_t>(255, {{"2", 21}});
constexpr bool HasPasteurisationVariant(int type) {
  return IsLoggerTypeOrdinal(type) && kPasteurisationTlcFromVersion[std::size_t(type)] != 255;
}
constexpr bool HasPasteurisationTlc(int type, int recVersion) {
  return FromModelVersion(kPasteurisationTlcFromVersion, type, recVersion);
}

// Up to this firmware the secondary-measurement count runs on across a change of interval type
// (0: it starts afresh with every interval type).
inline constexpr PerModel<uint8_t> kPrimSecCountKeptUpToVersion = ValuesFor<uint8_t>(0, {{"4", 7}});
constexpr bool KeepsPrimSecCountAcrossIntervals(int type, int recVersion) {
  return IsLoggerTypeOrdinal(type) && recVersion <= kPrimSecCountKeptUpToVersion[std::size_t(type)];
}

// Below this firmware the activity samples store Y before X (0: never).
inline constexpr PerModel<uint8_t> kYFirstSamplesBelowVersion = ValuesFor<uint8_t>(0, {{"40", 4}});
constexpr bool StoresYBeforeX(int type, int recVersion) {
  return IsLoggerTypeOrdinal(type) && recVersion < kYFirstSamplesBelowVersion[std::size_t(type)];
}

// A pressure correction set (Pcor, register 455) on serials 4 and from 6 on.
inline constexpr PerModel<bool> kPcorBySerialModels = ModelsIn("26");
constexpr bool HasPcorSetBySerial(int type, int serialNumber) {
  return InModels(kPcorBySerialModels, type) && (serialNumber == 4 || serialNumber >= 6);
}

// ---- per-model values of the echo and the data-file header ----------------------

// Measurements on one line of the raw echo (.DAC).
inline constexpr PerModel<uint8_t> kDacMeasurementsPerLine =
    ValuesFor<uint8_t>(5, {{"5", 3}, {"14, 35, 39", 2}, {"15-17", 1}, {"24", 6}});
constexpr int DacMeasurementsPerLine(int type) {
  return IsLoggerTypeOrdinal(type) ? kDacMeasurementsPerLine[std::size_t(type)] : 5;
}
// The trend type number of the data-file header (1 for the models without a tilt trend).
inline constexpr PerModel<uint8_t> kTrendTypeNumbers = ValuesFor<uint8_t>(1, {{"14", 3}, {"15", 5}, {"16, 17", 6}});
constexpr int TrendTypeNumber(int type) { return IsLoggerTypeOrdinal(type) ? kTrendTypeNumbers[std::size_t(type)] : 1; }
// The base columns of a tilt recorder's data file (0: counted from its channels instead).
inline constexpr PerModel<uint8_t> kTiltBaseColumns = ValuesFor<uint8_t>(0, {{"14", 7}, {"15", 9}});
constexpr int TiltBaseColumns(int type) { return IsLoggerTypeOrdinal(type) ? kTiltBaseColumns[std::size_t(type)] : 0; }

}  // namespace velmora
