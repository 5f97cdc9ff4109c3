#pragma once
#include <cstdint>
#include <span>

namespace velmora {

// What a heart-rate recorder's measurement image tells its conversion about the ECG.
struct HeartImageSettings {
  uint16_t hrSetting = 0;         // sampling frequency, Hz (0: not set)
  uint16_t continuousPeriod = 0;  // seconds of one continuous block
};

// From the image indexed from register 1; zeros for other models or a short image.
HeartImageSettings HeartSettingsFromImage(std::span<const uint8_t> image, int type);

}  // namespace velmora
