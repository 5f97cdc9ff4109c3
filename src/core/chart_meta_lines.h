#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Channel mask bits of a model's sensors, as the default chart definitions use them.
enum ChannelMaskBit : uint16_t {
  kMaskTemperature = 1,
  kMaskPressure = 2,
  kMaskSalinity = 4,
  kMaskInnerTemperature = 8,
  kMaskHeartRate = 16,
  kMaskLight = 32,
  kMaskTilt = 64,
  kMaskCompass = 128,
  kMaskPitchRoll = 256,
  kMaskRoll = 512,
  kMaskHeading = 2048,
};

// The channel mask of a model (ordinal of TLoggerType); `subTypeActive` is the current
// recorder's SubTypeActive.
uint16_t SensorMask(int loggerType, bool subTypeActive);

// The default axis and series meta lines of a data-file kind ("DAT" or "DAB"), lines ended by
// a backslash; empty for any other kind and for mask 0. The reader resolves the %
// placeholders and splits the text at the backslashes.
std::string BuildAxisSeriesTemplate(int loggerType, uint16_t mask, std::string_view kind);

}  // namespace velmora
