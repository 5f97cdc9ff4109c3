#pragma once
// The satellite tag's live readings: its primary sensors (temperature, pressure, inner
// temperature and light, converted with the tag's own constant sets), its secondary sensors
// (conductivity and three tilt counts, which have no conversion here) and its burn-wire count.
#include <memory>
#include <string>
#include <vector>

#include "conversion/conversion_settings.h"
#include "devices/online_recorder.h"

namespace velmora {

enum class SatTagOnline { Primary, Secondary, BurnWire };

// The file extensions of each measurement: raw bytes, raw data set, unit data set. Each keeps
// its own family of files, so that one never moves the other's aside.
std::vector<std::string> SatTagOnlineExtensions(SatTagOnline kind);

// The reading of `kind`; the primary reading loads the tag's constant sets from the recorder's
// register image when the measurement is set up.
std::unique_ptr<OnlineSampler> MakeSatTagSampler(SatTagOnline kind, const OnlineRecorder& recorder,
                                                 const ConversionSettings& settings);

}  // namespace velmora
