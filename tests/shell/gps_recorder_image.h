// The GPS recorder as its offscreen tests program it: its registers and the raw data of four
// measurements, one of them with a high-gain fix.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/register_image.h"
#include "link/connect_fixture.h"

namespace velmora::test {

// Registers 25 to 29: the primary receive codes NS, EW, BK, LK and the position format.
using GpsCodes = std::array<int, 5>;
inline constexpr GpsCodes kNorthWestFps1{1, 0, 52, 4, 1};

// The recorder's registers as it was programmed and as the retrieval saved them: the receive
// codes `codes` (by default north, west, 52° and 4°, the positions in the first fine format);
// one interval type in every step of the sequence, GPS first and due at every measurement, every
// 2 minutes, ten measurements; the weakest sound signal 30. Calibration T = 0.25·count °C,
// P = 0.001·count bar, the pressure sensor's temperature reference 10 °C at half a count per °C.
inline RegisterImage GpsProgrammedImage(const RecorderSetup& r, const GpsCodes& codes = kNorthWestFps1) {
  RegisterImage image = RidFor(r);
  const auto set = [&image](std::initializer_list<std::pair<int, int>> regs) {
    for (auto [reg, value] : regs) image[std::size_t(reg)] = uint8_t(value);
  };
  for (int i = 0; i < 5; ++i) set({{25 + i, codes[std::size_t(i)]}});
  set({{60, 30}});
  set({{66, 0x08}, {67, 0}, {68, 1}, {69, 2}, {70, 0}, {71, 10}, {72, 0}});
  for (int step = 1; step <= 14; ++step) set({{114 + step, 1}});
  PutConstants(image, 200, {0, 0.25L, 0, 0, 0, 0});
  PutConstants(image, 260, {0, 0.001L, 0, 0, 0, 0});
  PutConstants(image, 320, {40, 0.5L, 0, 0, 0, 0});
  SealSettings(image, r);
  return image;
}

// Temperature and pressure counts in three bytes: both low bytes, then the high nibbles.
inline std::vector<int> GpsTd(int t, int p) { return {t & 0xFF, p & 0xFF, ((p >> 8) << 4) | (t >> 8)}; }

// The first measurement; the second: a high-gain fix (sound 40 and 7, position bytes 95 41 23
// 11, signal 300), status 5 and its two measurements; the third: no sound, one measurement.
inline std::vector<int> GpsRawData() {
  std::vector<int> raw = GpsTd(80, 1000);
  for (int b : {21, 40, 7, 0x95, 0x41, 0x23, 0x11, 1, 44, 5}) raw.push_back(b);
  for (const auto& td : {GpsTd(88, 1037), GpsTd(96, 1074)}) raw.insert(raw.end(), td.begin(), td.end());
  raw.push_back(1);
  const auto last = GpsTd(104, 1111);
  raw.insert(raw.end(), last.begin(), last.end());
  return raw;
}

}  // namespace velmora::test
