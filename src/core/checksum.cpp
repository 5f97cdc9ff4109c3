#include "core/checksum.h"

#include <array>
#include <stdexcept>

#include "core/checksum_model_rows.h"
#include "core/conversion_model_rows.h"
#include "core/core_model_rows.h"
#include "core/current_logger.h"
#include "core/global_variables.h"
#include "core/model_set.h"
#include "core/per_model_tables.h"
#include "core/recorder_families.h"

namespace velmora {

namespace {

// Standard most-significant-bit-first table of a 16-bit polynomial.
consteval std::array<uint16_t, 256> CrcTable(uint16_t polynomial) {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned crc = i << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? (crc << 1) ^ polynomial : crc << 1;
    table[i] = uint16_t(crc);
  }
  return table;
}

constexpr auto kCrc8005 = CrcTable(0x8005);
constexpr auto kCrc1021 = CrcTable(0x1021);
static_assert(kCrc1021[1] == 0x1021 && kCrc1021[2] == 0x2042 && kCrc1021[3] == 0x3063);
static_assert(kCrc8005[1] == 0x8005);

// Slice k holds what a byte contributes when k more bytes follow it, so that eight bytes
// cost eight independent look-ups instead of a chain of eight dependent ones: the check of
// every retrieved packet sits between its arrival and its acknowledge.
consteval std::array<std::array<uint16_t, 256>, 8> CrcSlices(const std::array<uint16_t, 256>& t) {
  std::array<std::array<uint16_t, 256>, 8> slices{};
  slices[0] = t;
  for (std::size_t k = 1; k < 8; ++k)
    for (unsigned b = 0; b < 256; ++b) {
      const uint16_t prev = slices[k - 1][b];
      slices[k][b] = uint16_t(uint16_t(prev << 8) ^ t[prev >> 8]);
    }
  return slices;
}

constexpr auto kCrc8005Slices = CrcSlices(kCrc8005);

}  // namespace

uint16_t Crc16Augmented(std::span<const uint8_t> data) {
  // Shifting the bytes and then two zero bytes through a register that starts at zero (the
  // recorders' preload: the first two bytes only shift in) gives the plain CRC of the bytes
  // with initial value 0, which is what is worked out here.
  const auto& t = kCrc8005Slices;
  uint16_t crc = 0;
  std::size_t i = 0;
  for (; i + 8 <= data.size(); i += 8) {
    const uint8_t* b = data.data() + i;
    crc = uint16_t(t[7][uint8_t(b[0] ^ (crc >> 8))] ^ t[6][uint8_t(b[1] ^ crc)] ^ t[5][b[2]] ^ t[4][b[3]] ^
                   t[3][b[4]] ^ t[2][b[5]] ^ t[1][b[6]] ^ t[0][b[7]]);
  }
  for (; i < data.size(); ++i) crc = uint16_t(uint16_t(crc << 8) ^ t[0][uint8_t((crc >> 8) ^ data[i])]);
  return crc;
}

uint16_t Crc16Range(std::span<const uint8_t> data, std::size_t count, std::size_t start) {
  if (start >= data.size() || count > data.size() - start) throw std::out_of_range("Checksum range outside the buffer");
  return Crc16Augmented(data.subspan(start, count));
}

SettingsCrcVariant CurrentSettingsCrcVariant(TLoggerType type, const RecorderSession& session) {
  SettingsCrcVariant variant;
  variant.recVersion = session.gCurrentLogger ? session.gCurrentLogger->RecVersion() : 1;
  variant.maxIndSize = MaxIndSize(type, session);
  variant.type3Fw30Mode1 = session.gType3Fw30Mode1;
  variant.oldFwType5 = session.gOldFwType5;
  variant.oldFwType16 = session.gOldFwType16;
  return variant;
}

namespace {

uint16_t FirstRangeEnd(TLoggerType type, const SettingsCrcVariant& variant) {
  if (!gPowOnTypes[type] && !HasOwnFirstCrcRangeEnd(type)) return 80;
  uint16_t end = 132;
  if (EndsFirstCrcRangeAt160(type)) end = 160;
  if (IsUsbLineModel(type)) end = 139;
  if (IsHeartOrActivityModel(type) || (HasSixteenBitModeFirmware(type) && variant.type3Fw30Mode1)) end = 128;
  if (EndsFirstCrcRangeAt143(type)) end = 143;
  return end;
}

uint16_t SecondRangeLast(const TCrcRangeRow& row, const SettingsCrcVariant& variant) {
  switch (row.end) {
    case TCrcRangeEnd::Fixed: return row.last;
    case TCrcRangeEnd::SettingsSize: return variant.maxIndSize;
    case TCrcRangeEnd::FirstFirmware: return variant.recVersion == 1 ? row.otherLast : row.last;
    case TCrcRangeEnd::OldCtdFirmware: return variant.oldFwType5 ? row.otherLast : row.last;
    case TCrcRangeEnd::OldMagneticFirmware: return variant.oldFwType16 ? row.otherLast : row.last;
  }
  return row.last;
}

RegisterRange SecondRange(TLoggerType type, const SettingsCrcVariant& variant) {
  if (!IsLoggerTypeOrdinal(type)) throw std::logic_error("No settings checksum range for this recorder type");
  const TCrcRangeRow& row = SecondCrcRangeRow(type);
  return {row.first, SecondRangeLast(row, variant)};
}

}  // namespace

std::vector<RegisterRange> SettingsCrcRanges(TLoggerType type, const SettingsCrcVariant& variant) {
  std::vector<RegisterRange> ranges{{1, 15}};
  if (gAltEncoderTypes[type]) ranges.push_back({54, 56});
  if (IsSatelliteTagModel(type)) {
    // The satellite tag's first range starts later and leaves out 135 and 136.
    ranges.push_back({66, 134});
    ranges.push_back({137, 142});
  } else {
    ranges.push_back({61, FirstRangeEnd(type, variant)});
  }
  if (IsGpsModel(type)) ranges.push_back({165, 171});
  ranges.push_back(SecondRange(type, variant));
  return ranges;
}

uint16_t SettingsImageCrc(const RegisterImage& image, TLoggerType type, const SettingsCrcVariant& variant) {
  uint16_t crc = 0;
  for (const RegisterRange& range : SettingsCrcRanges(type, variant))
    for (std::size_t reg = range.first; reg <= range.last; ++reg)
      crc = uint16_t(kCrc1021[((crc >> 8) ^ image.at(reg)) & 0xFF] ^ (crc << 8));
  return crc;
}

uint16_t SettingsImageCrc(const RegisterImage& image, TLoggerType type, const RecorderSession& session) {
  return SettingsImageCrc(image, type, CurrentSettingsCrcVariant(type, session));
}

void StoreImageCrc(RegisterImage& image, uint16_t crc, std::size_t pos) { image.setWordAt(pos, crc); }

uint16_t StoredImageCrc(const RegisterImage& image, std::size_t pos) { return image.wordAt(pos); }

}  // namespace velmora
