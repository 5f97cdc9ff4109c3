// Heart-rate filter coefficients and the continuous-measurement registers of
// the heart-rate recorders.
#include <stdexcept>
#include <string>

#include "core/setup_model_rows.h"
#include "core/current_logger.h"
#include "core/features.h"
#include "core/heart_filters.h"
#include "core/model_set.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"
#include "setup/image_writes.h"
#include "setup/settings_encoder.h"

namespace velmora {

namespace {

constexpr int kImportedFilter = 12;
constexpr auto kFilterAt200 = ModelsWhere(HasHeartFilterAt200);
constexpr auto kFilterAt140 = ModelsWhere(HasHeartFilterAt140);

// The recorders of this firmware take a table of their own that the program
// does not carry: only a correction filter can be written to them.
bool UsesEarlyTable(TLoggerType type, uint8_t fw) { return UsesEarlyHeartTable(type, fw); }

// The setting later indexes the filter tables and the buffer lengths, so anything outside 1 to 12
// must stop here.
uint8_t CheckedHeartSetting(uint8_t setting) {
  if (setting < 1 || setting > 12)
    throw std::out_of_range("Heart filter " + std::to_string(setting) + " does not exist");
  return setting;
}

[[noreturn]] void ThrowUnknownFilter(uint8_t setting) {
  throw std::runtime_error("The heart filter of setting " + std::to_string(setting) +
                           " is not known for this recorder's firmware.\r"
                           "Please choose another heart filter or import a filter file");
}

// Byte j goes to base + j and nothing is written to base itself: base 140 fills 141 to 169, base
// 200 fills 201 to 229.
void PutCoefficients(RegisterImage& image, std::size_t base, std::span<const uint8_t, 29> bytes) {
  for (std::size_t j = 1; j <= 29; ++j) PutByte(image, base + j, bytes[j - 1]);
}

// Skips element 0: the coefficients are elements 1 to 29, and 30 and 31 hold the setting word read
// by FilterSettingWord.
std::span<const uint8_t, 29> FilterCoefficients(const TImportHeartFilter& filter) {
  return std::span<const uint8_t, 29>(filter.Filter.data() + 1, 29);
}

void EncodeCoefficients(RegisterImage& image, const TMeasurementDefinition& def, const TCurrentLogger& logger,
                        const EncoderContext& context) {
  const TLoggerType type = logger.TypeNr();
  const uint8_t fw = logger.RecVersion();
  // Relies on EncodeHeartFilter calling this only for models in one of the two sets, so a model
  // not at 200 is one at 140.
  const std::size_t base = kFilterAt200[type] ? 200 : 140;
  const uint8_t setting = CheckedHeartSetting(def.gNmsCalcType);
  const HeartFilters& filters = context.heartFilters;

  // Returns before the buffer rule, so the length byte of the correction filter is written as it
  // stands.
  if (UsesEarlyTable(type, fw)) {
    if (!filters.gHeartFilterChosen) ThrowUnknownFilter(setting);
    PutCoefficients(image, 200, FilterCoefficients(filters.gCorrectionHeartFilter));
    return;
  }

  // The long-ECG buffer follows the kind of definition being encoded, as its options bits do:
  // the single interval's choice, or the interval types' own. The other kind's choice may be
  // left from an earlier definition.
  bool bigBuffer = false;
  if (def.NmsMultiInterval)
    for (const TMeasIT& it : def.NmsMeasITs) bigBuffer = bigBuffer || it.Settings.BigHrBufferOn;
  else
    bigBuffer = def.gLongEcg;

  bool bufferRule = false;
  // A chosen correction filter replaces the table record whatever the setting is; the setting then
  // matters only for the buffer length.
  if (filters.gHeartFilterChosen) {
    PutCoefficients(image, base, FilterCoefficients(filters.gCorrectionHeartFilter));
    bufferRule = true;
  } else {
    const HrFilterBlock block = HrFilterBlockOf(logger);
    // Throws before any coefficient is written, so an unknown record does not leave a partly
    // filled block.
    if (!filters.RecordKnown(block, setting)) ThrowUnknownFilter(setting);
    PutCoefficients(image, base, filters.gHrFilterTables[std::size_t(block)][setting - 1u]);
    // Records of the old-firmware block and the imported filter keep their own length byte.
    bufferRule = block != kHrBlockOldFirmware && setting != kImportedFilter;
  }
  // Overwrites coefficient 10, so it must follow PutCoefficients. The lengths are indexed by the
  // setting itself, unlike the filter tables, which use setting - 1.
  if (bufferRule && bigBuffer && fw >= gBigHrBufferMinVersion.at(type))
    PutByte(image, base + 10, gHrBufferLengths[setting]);
}

// Low byte first: 44 and 1 give 300.
uint16_t FilterSettingWord(const TImportHeartFilter& filter) {
  return uint16_t(filter.Filter[30] | filter.Filter[31] << 8);
}

void EncodeContinuous(RegisterImage& image, const TMeasurementDefinition& def, const TCurrentLogger& logger,
                      const EncoderContext& context) {
  const uint8_t setting = CheckedHeartSetting(def.gNmsCalcType);
  const HeartFilters& filters = context.heartFilters;
  PutWord(image, 129, context.continuousPeriod);
  uint16_t word = 0;
  // The imported filter is tested first here, so setting 12 takes its word from the import even
  // when a correction filter is chosen. EncodeCoefficients gives the correction filter precedence
  // instead.
  if (setting == kImportedFilter)
    word = FilterSettingWord(filters.gImportedHeartFilter);
  else if (filters.gHeartFilterChosen)
    word = FilterSettingWord(filters.gCorrectionHeartFilter);
  else
    word = TFeatureContinuousOps::SamplingFrequencyToContinuousSetting(gHrTargetFrequencies[setting]);
  // Either address is 30 past a coefficient base (140 or 200), right behind the 29 coefficient
  // bytes.
  PutWord(image, logger.TypeNr() == QBXUlvoHrtActivityNr ? 170 : 230, word);
}

}  // namespace

void EncodeHeartFilter(RegisterImage& image, const TMeasurementDefinition& def, const TCurrentLogger& logger,
                       const EncoderContext& context) {
  const TLoggerType type = logger.TypeNr();
  // For models at 200 that hold the old-firmware flag, the context decides: with oldFwType19 set
  // they get no coefficients. The continuous registers depend on the feature alone.
  const bool hasFilter =
      kFilterAt140[type] || (kFilterAt200[type] && !(HoldsOldHeartFirmwareFlag(type) && context.oldFwType19));
  if (hasFilter) EncodeCoefficients(image, def, logger, context);
  if (context.features.continuous) EncodeContinuous(image, def, logger, context);
}

}  // namespace velmora
