// Heart-rate filter coefficients and the continuous-measurement registers of
// the heart-rate recorders.
#include "core/current_logger.h"
#include "core/model_set.h"
#include "core/per_model_tables.h"
#include "setup/heart_filter_tables.h"
#include "setup/image_writes.h"
#include "setup/settings_encoder.h"

namespace velmora {

namespace {

constexpr int kImportedFilter = 12;
constexpr auto kFilterAt200 = ModelsIn("19, 22, 25, 33");
constexpr auto kFilterAt140 = ModelsIn("32, 38, 41, 44");

bool UsesEarlyTable(TLoggerType type, uint8_t fw) {
  return (type == QbxWiskHRTNr && fw >= 7 && fw <= 10) || (type == QbxVessaHRTnr && fw <= 2);
}

void EncodeCoefficients(RegisterImage& image, const TMeasurementDefinition& def, const TCurrentLogger& logger,
                        const EncoderContext& context) {
  const TLoggerType type = logger.TypeNr();
  const uint8_t fw = logger.RecVersion();
  const std::size_t base = kFilterAt200[type] ? 200 : 140;
  const int filter = def.gNmsCalcType;

  if (UsesEarlyTable(type, fw)) {
    const HeartFilterRow* row = context.heartFilterChosen ? nullptr
                                                          : &HeartFilterTableRow(HeartFilterTable::Early, filter);
    for (std::size_t j = 1; j <= 29; ++j)
      PutByte(image, 200 + j, row ? (*row)[j - 1] : context.correctionFilter[j]);
    return;
  }

  bool bigBuffer = def.gLongEcg;
  for (const TMeasIT& it : def.NmsMeasITs) bigBuffer = bigBuffer || it.Settings.BigHrBufferOn;

  bool bufferRule = false;
  if (context.heartFilterChosen) {
    for (std::size_t j = 1; j <= 29; ++j) PutByte(image, base + j, context.correctionFilter[j]);
    bufferRule = true;
  } else {
    HeartFilterTable table = HeartFilterTable::Old;
    if (fw >= gContinuousMinVersion.at(type))
      table = (type == QbxVessaHrtActNr || type == QbxUlvoHrtActG2Nr) ? HeartFilterTable::Act : HeartFilterTable::New;
    const HeartFilterRow& row = HeartFilterTableRow(table, filter);
    for (std::size_t j = 1; j <= 29; ++j) PutByte(image, base + j, row[j - 1]);
    bufferRule = table != HeartFilterTable::Old && filter != kImportedFilter;
  }
  if (bufferRule && bigBuffer && fw >= gBigHrBufferMinVersion.at(type))
    PutByte(image, base + 10, HeartBufferLength(filter));
}

uint16_t FilterSettingWord(const HeartFilterBytes& filter) { return uint16_t(filter[30] | filter[31] << 8); }

void EncodeContinuous(RegisterImage& image, const TMeasurementDefinition& def, const TCurrentLogger& logger,
                      const EncoderContext& context) {
  PutWord(image, 129, context.continuousPeriod);
  uint16_t setting = 0;
  if (def.gNmsCalcType == kImportedFilter)
    setting = FilterSettingWord(context.importedFilter);
  else if (context.heartFilterChosen)
    setting = FilterSettingWord(context.correctionFilter);
  else if (context.continuousSettingOf)
    setting = context.continuousSettingOf(HeartSamplingFrequency(def.gNmsCalcType));
  else
    throw std::logic_error("No continuous setting for this recorder");
  PutWord(image, logger.TypeNr() == QBXUlvoHrtActivityNr ? 170 : 230, setting);
}

}  // namespace

void EncodeHeartFilter(RegisterImage& image, const TMeasurementDefinition& def, const TCurrentLogger& logger,
                       const EncoderContext& context) {
  const TLoggerType type = logger.TypeNr();
  const bool hasFilter =
      kFilterAt140[type] || (kFilterAt200[type] && !(type == QbxWiskHRTNr && context.oldFwType19));
  if (hasFilter) EncodeCoefficients(image, def, logger, context);
  if (context.features.continuous) EncodeContinuous(image, def, logger, context);
}

}  // namespace velmora
