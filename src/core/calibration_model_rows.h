#pragma once
// Per-model facts the calibration tools and their dialogs ask about: limits,
// sensor corrections, compass and magnetic-field options, the fit runs. One
// row each, asked through the query beside it.
#include <cstdint>
#include <string_view>

#include "core/conversion_model_rows.h"
#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"
#include "core/recorder_families.h"

namespace velmora {

// ---- limits ---------------------------------------------------------------------

// The temperature counts are 16-bit words (default upper limit 65500).
inline constexpr PerModel<bool> kSixteenBitTemperatureModels = ModelsIn("42");
// Or with the connection's firmware flag of 16-bit temperature counts, for a model it holds for.
constexpr bool HasSixteenBitTemperature(int type, bool wideTemperatureFlag) {
  return InModels(kSixteenBitTemperatureModels, type) || (wideTemperatureFlag && HasWideTemperatureFirmware(type));
}

// ---- re-conversion ------------------------------------------------------------------

// The re-conversion offers to correct the seconds shift of the recorder clock.
inline constexpr PerModel<bool> kTimeShiftCorrectionModels = ModelsIn("32");
constexpr bool HasTimeShiftCorrection(int type) { return InModels(kTimeShiftCorrectionModels, type); }

// ---- sensor corrections ------------------------------------------------------------

// The pressure definition corrects with the inner temperature (and offers the bar unit
// correction) instead of the outer one.
inline constexpr PerModel<bool> kInnerTemperatureCorrectionModels = ModelsIn("26");
constexpr bool CorrectsWithInnerTemperature(int type) { return InModels(kInnerTemperatureCorrectionModels, type); }
// The pressure definition offers the temperature correction with pressure, from this
// firmware on (in the Fennick edition, without an active sub-type).
inline constexpr PerModel<uint8_t> kTemperatureWithPressureFromVersion = ValuesFor<uint8_t>(255, {{"2", 21}});
constexpr bool OffersTemperatureWithPressure(int type, int version) {
  return FromModelVersion(kTemperatureWithPressureFromVersion, type, version);
}

// ---- compass and magnetic field ---------------------------------------------------

// The two-axis compass recorder: heading only, no pitch and roll.
constexpr bool IsTwoAxisCompassModel(int type) { return IsTwoAxisModel(type) && IsCompassModel(type); }
// The compass calibration adjusts the heading offset only (the recorder computes its heading).
inline constexpr PerModel<bool> kHeadingOffsetOnlyModels = ModelsIn("39");
constexpr bool AdjustsHeadingOffsetOnly(int type) { return InModels(kHeadingOffsetOnlyModels, type); }
// The compass ranges are full 16-bit words (up to 65535), from this firmware on.
inline constexpr PerModel<uint8_t> kWideCompassRangeFromVersion = ValuesFor<uint8_t>(255, {{"16", 8}});
constexpr bool HasWideCompassRange(int type, int version) {
  return FromModelVersion(kWideCompassRangeFromVersion, type, version);
}
// The compass calibration offers the pitch and roll correction, from this firmware on.
inline constexpr PerModel<uint8_t> kCompassPitchRollCorrectionFromVersion = ValuesFor<uint8_t>(255, {{"10", 2}});
constexpr bool OffersCompassPitchRollCorrection(int type, int version) {
  return FromModelVersion(kCompassPitchRollCorrectionFromVersion, type, version);
}
// The position dialog shows the magnetometer field.
inline constexpr PerModel<bool> kMagnetometerFieldViewModels = ModelsIn("16");
constexpr bool ShowsMagnetometerField(int type) { return InModels(kMagnetometerFieldViewModels, type); }
// The wording of the position choice; empty keeps the dialog's own.
inline constexpr PerModel<std::string_view> kUsePositionTexts =
    ValuesFor<std::string_view>("", {{"15", "Use Position to correct/improve Magnetic Field calculations"},
                                     {"16", "Use Position to correct absolute magnetic field vector F(nT)"}});
constexpr std::string_view UsePositionText(int type) {
  return IsLoggerTypeOrdinal(type) ? kUsePositionTexts[std::size_t(type)] : std::string_view();
}
// The magnetic field is corrected for temperature: always, or with the new register layout.
inline constexpr PerModel<bool> kMagneticTemperatureCorrectionModels = ModelsIn("17");
inline constexpr PerModel<bool> kNewLayoutMagneticTemperatureCorrectionModels = ModelsIn("16");
constexpr bool HasMagneticTemperatureCorrection(int type, bool newLayout) {
  return InModels(kMagneticTemperatureCorrectionModels, type) ||
         (newLayout && InModels(kNewLayoutMagneticTemperatureCorrectionModels, type));
}

// ---- conductivity fit runs ------------------------------------------------------------

// The fit run keeps the LAP accuracy table.
inline constexpr PerModel<bool> kLapTableModels = ModelsIn("21, 27, 35, 39");
constexpr bool KeepsLapTable(int type) { return InModels(kLapTableModels, type); }
// The optimisation of the calibration lists writes the LAS table.
inline constexpr PerModel<bool> kLasTableModels = ModelsIn("5");
constexpr bool WritesLasTable(int type) { return InModels(kLasTableModels, type); }

// ---- conductivity and inner temperature ---------------------------------------------------

// The conductivity calibration has eleven coefficients (else five) from this firmware on; the
// QBX CTD's old-firmware flag keeps it at five whatever the version.
inline constexpr PerModel<uint8_t> kElevenConductivityCoefficientsFromVersion =
    ValuesFor<uint8_t>(255, {{"8, 21", 0}, {"5", 9}});
inline constexpr PerModel<bool> kOldFirmwareFlagConductivityModels = ModelsIn("5");
constexpr bool HasElevenConductivityCoefficients(int type, int version, bool oldFirmwareFlag) {
  return FromModelVersion(kElevenConductivityCoefficientsFromVersion, type, version) &&
         !(oldFirmwareFlag && InModels(kOldFirmwareFlagConductivityModels, type));
}
// The calibration report names the conductivity range of register 138 from this firmware on (not
// under the QBX CTD's old-firmware flag).
inline constexpr PerModel<uint8_t> kConductivityRangeReportFromVersion = ValuesFor<uint8_t>(255, {{"8", 0}, {"5", 9}});
constexpr bool ReportsConductivityRange(int type, int version, bool oldFirmwareFlag) {
  return FromModelVersion(kConductivityRangeReportFromVersion, type, version) &&
         !(oldFirmwareFlag && InModels(kOldFirmwareFlagConductivityModels, type));
}
// The register whose bins hold the inner-temperature (Ti) range (38 for the others).
inline constexpr PerModel<uint16_t> kTiRangeRegisters =
    ValuesFor<uint16_t>(38, {{"21", 770}, {"26", 452}, {"27", 830}});
constexpr int TiRangeRegister(int type) {
  return IsLoggerTypeOrdinal(type) ? kTiRangeRegisters[std::size_t(type)] : 38;
}
// The calibration report has an inner-temperature section.
inline constexpr PerModel<bool> kInnerTemperatureReportModels = ModelsIn("1, 21");
constexpr bool ReportsInnerTemperature(int type) { return InModels(kInnerTemperatureReportModels, type); }

}  // namespace velmora
