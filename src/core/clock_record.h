#pragma once
// The recorder's clock as read at a connection, with the PC time of that moment,
// as one record of a .CLK file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/date_time.h"

namespace velmora {

struct TClockRecord {
  uint8_t Year = 0, Month = 0, Day = 0, Second = 0, Minute = 0, Hour = 0;
  uint8_t Contr1 = 0, Contr2 = 0, Trim = 0;
  bool Valid = false;
  TDateTime PcTime = 0;

  static constexpr std::size_t kSize = 24;
  std::array<uint8_t, kSize> ToBytes() const;
  static TClockRecord FromBytes(std::span<const uint8_t, kSize> bytes);
};

}  // namespace velmora
