/*
 * Sets the upper raw-count limits from the recorder type and its firmware variant. All tables
 * first get the 12-bit maximum, which clears wider limits left by another model, and the type
 * tests then widen single tables.
 */
#include "shell/raw_count_limits.h"

#include <initializer_list>

#include "core/conversion_model_rows.h"
#include "core/shell_model_rows.h"

namespace velmora {

namespace {

// Maxima follow the four minima in each table.
constexpr std::size_t kMaxOfSet0 = 4, kMaxOfSet2 = 6, kMaxOfSet3 = 7;

// Index 5, the maximum of limit set 1, is left out on purpose.
void SetMaxima(DvLimits& table, uint16_t maximum) {
  for (std::size_t index : {kMaxOfSet0, kMaxOfSet2, kMaxOfSet3}) table[index] = maximum;
}

}  // namespace

void SetRawCountLimits(OorSettings& limits, TLoggerType type, const RawCountVariant& variant) {
  SetMaxima(limits.gOorDvTemp, 4095);
  SetMaxima(limits.gOorDvPress, 4095);
  for (DvLimits& axis : limits.gOorDvAngle) SetMaxima(axis, 4095);

  if ((HasWideTemperatureFirmware(type) && variant.type0Fw22) ||
      (HasSixteenBitModeFirmware(type) && variant.type3Fw30Mode1) || HasSixteenBitTemperatureCounts(type))
    SetMaxima(limits.gOorDvTemp, 65535);
  // Runs after the 16-bit case, so 32767 wins for temperature if both apply.
  if (HasFifteenBitCounts(type)) {
    SetMaxima(limits.gOorDvTemp, 32767);
    SetMaxima(limits.gOorDvPress, 32767);
  }
  if (HasFourteenBitAngles(type))
    for (DvLimits& axis : limits.gOorDvAngle) SetMaxima(axis, 16383);
}

}  // namespace velmora
