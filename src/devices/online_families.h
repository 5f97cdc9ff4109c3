#pragma once
// The live reading of each recorder family: the command it sends on every tick, how the reply
// is read, converted with the recorder's calibration, and packed for the raw-bytes file.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "conversion/conversion_settings.h"
#include "devices/online_recorder.h"

namespace velmora {

enum class OnlineFamily {
  TarvikTD,       // model 27
  QbxCtd,         // model 5
  TarvikZellUsb,  // model 42
  TarvikTilt,     // models 35 and 39 measuring tilt
  TarvikGtEs,     // models 1 and 26
  QbxT,           // temperature-only QBX recorders
  QbxTD,          // QBX temperature and depth
  QbxTilt,        // model 14
  TarvikLC,       // model 31
  TarvikCtd,      // model 21
  TarvikCompass,  // model 39 measuring heading, pitch and roll
};

// The file extensions of a family's measurement: raw bytes, raw data set, unit data set.
std::vector<std::string> OnlineExtensions(OnlineFamily family);

// The family's reading; `recorder` is kept (its register image feeds the calibration). `oor`
// holds the program's out-of-range limits, correction modes and limit set: the tests that run
// while measuring live (salinity, inner temperature) use them as a conversion would.
std::unique_ptr<OnlineSampler> MakeOnlineSampler(OnlineFamily family, const OnlineRecorder& recorder,
                                                 const ConversionSettings& settings, const OorSettings& oor);

// Two 12-bit values, each as low byte and high byte, into three bytes: first low byte, second
// low byte, first high nibble with the second high nibble above it.
std::array<uint8_t, 3> PackTwoCounts(uint16_t first, uint16_t second);

// The compass's switch into its measuring mode for the chosen orientation, sent before its
// frame opens; raises OnlineError "Could not setup logger".
void SwitchCompassToOrientation(LinkSession& link, bool horizontal);

}  // namespace velmora
