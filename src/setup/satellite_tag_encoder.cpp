// The satellite tag's block: run mode, transmission, release time, limits,
// deployment position and the Argos orbit bulletins.
#include <bit>
#include <stdexcept>

#include "core/bcd.h"
#include "core/date_time.h"
#include "resources/argos_orbital.h"
#include "setup/image_writes.h"
#include "setup/settings_encoder.h"

namespace velmora {

namespace {

// Stores the raw IEEE bits low byte first, whatever the host's byte order: 1.0f is 0x3F800000, so
// the four registers get 00, 00, 80 and 3F.
void PutFloat(RegisterImage& image, std::size_t first, float value) {
  const uint32_t u = std::bit_cast<uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) PutByte(image, first + i, (u >> (8 * i)) & 0xFF);
}

// Each run mode has a register value with a single bit set. An unknown mode throws before register
// 37 is touched, though the registers written earlier in the block keep their new values.
uint8_t RunModeRegister(uint8_t runMode) {
  switch (runMode) {
    case 0: return 1;
    case 1: return 16;
    case 2: return 32;
    default: throw std::range_error("Satellite tag run mode " + std::to_string(runMode) + " does not exist");
  }
}

void EncodeReleaseTime(RegisterImage& image, TDateTime release) {
  DateParts d;
  TimeParts t;
  DecodeDateTime(release, d, t);
  const int parts[] = {d.year - 2000, d.month, d.day, t.hour, t.minute};
  for (std::size_t i = 0; i < 5; ++i) {
    // Tested before the cast to uint16_t, which would turn -1 into 65535. The year is the first
    // part, so a release in 1999 throws before any of registers 137 to 141 is written; 2024 goes
    // in as BCD 0x24.
    if (parts[i] < 0) throw std::range_error("Release time before the year 2000");
    PutByte(image, 137 + i, ByteToBcd(uint16_t(parts[i])));
  }
}

void EncodeLimits(RegisterImage& image, const TSatTagSettings& s, bool productionMode) {
  if (productionMode) {
    PutWord(image, 175, s.TiltLimit);
    PutWord(image, 179, s.ConstDepthMargin);
    PutWord(image, 181, s.ConstDepthTimeLimit);
    PutWord(image, 183, s.SurfaceDepthMargin);
  } else {
    PutWord(image, 175, 1000);
    PutWord(image, 177, 3000);
    PutWord(image, 179, 20);
    PutWord(image, 181, 100);
    PutWord(image, 183, 20);
  }
  PutWord(image, 185, 14400);
}

void CopyOrbitalResource(RegisterImage& image) {
  const auto resource = ArgosOrbitalResource();
  // Checked before the loop, so a short resource is neither read past its end nor copied in part.
  if (resource.size() < kArgosOrbitalSize) throw std::runtime_error("The ArgosOrbital resource is incomplete");
  for (std::size_t i = 0; i < kArgosOrbitalSize; ++i) PutByte(image, 195 + i, resource[i]);
}

}  // namespace

void EncodeSatelliteTagSetup(RegisterImage& image, const TMeasurementDefinition& def, const EncoderContext& context) {
  const TSatTagSettings& s = def.NmsSatTagSettings;
  PutByte(image, 300, 5);
  PutByte(image, 301, 5);
  PutByte(image, 302, 10);
  PutByte(image, 303, 7);
  ZeroRegisters(image, 305, 316);
  PutByte(image, 37, RunModeRegister(s.RunMode));
  PutByte(image, 133, s.TransmitMode);
  PutByte(image, 134, s.TimeSlot);
  PutWord(image, 135, s.BulkCount);
  EncodeReleaseTime(image, s.ReleaseTime);
  // Reads back register 37, so the run mode must already be written; its value 1 stands for run
  // mode 0. Register 1 is taken as the image holds it. With both conditions met and the salt water
  // switch on, register 142 becomes 1 | 2 = 3.
  uint8_t start = (image.at(37) == 1 && image.at(1) == 8) ? 1 : 0;
  if (s.SaltWaterSwitch) start |= 2;
  PutByte(image, 142, start);
  ZeroRegisters(image, 143, 174);
  EncodeLimits(image, s, context.productionMode);
  PutByte(image, 304, s.GoodPass);
  PutFloat(image, 187, s.Latitude);
  PutFloat(image, 191, s.Longitude);
  CopyOrbitalResource(image);
}

}  // namespace velmora
