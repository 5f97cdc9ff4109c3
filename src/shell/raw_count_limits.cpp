#include "shell/raw_count_limits.h"

#include <initializer_list>

namespace velmora {

namespace {

// Maxima follow the four minima in each table.
constexpr std::size_t kMaxOfSet0 = 4, kMaxOfSet2 = 6, kMaxOfSet3 = 7;

void SetMaxima(DvLimits& table, uint16_t maximum) {
  for (std::size_t index : {kMaxOfSet0, kMaxOfSet2, kMaxOfSet3}) table[index] = maximum;
}

}  // namespace

void SetRawCountLimits(OorSettings& limits, TLoggerType type, const RawCountVariant& variant) {
  SetMaxima(limits.gOorDvTemp, 4095);
  SetMaxima(limits.gOorDvPress, 4095);
  for (DvLimits& axis : limits.gOorDvAngle) SetMaxima(axis, 4095);

  if ((type == TarvikZellNr && variant.type0Fw22) || (type == QBXWiskNr && variant.type3Fw30Mode1) ||
      type == TarvikZellUsbNr)
    SetMaxima(limits.gOorDvTemp, 65535);
  switch (type) {
    case TarvikCTDnr:
    case TarvikTDNr:
    case TarvikTiltNr:
    case TarvikCompassNr:
      SetMaxima(limits.gOorDvTemp, 32767);
      SetMaxima(limits.gOorDvPress, 32767);
      break;
    case QbxTiltNr:
      for (DvLimits& axis : limits.gOorDvAngle) SetMaxima(axis, 16383);
      break;
    default: break;
  }
}

}  // namespace velmora
