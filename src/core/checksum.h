#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/logger_type.h"
#include "core/recorder_session.h"
#include "core/register_image.h"

namespace velmora {

// CRC-16 with polynomial 0x8005 (initial 0, no reflection, no final xor) in
// the recorders' augmented form: the bytes are shifted through the register,
// followed by two zero bytes. "123456789" gives 0xFEE8.
uint16_t Crc16Augmented(std::span<const uint8_t> data);

// Crc16Augmented over `count` bytes of `data` from index `start`; throws
// std::out_of_range when they do not lie inside `data`.
uint16_t Crc16Range(std::span<const uint8_t> data, std::size_t count, std::size_t start);

// What the identified recorder's firmware changes in the registers that the
// settings checksum covers.
struct SettingsCrcVariant {
  uint8_t recVersion = 1;       // firmware version of the recorder
  uint16_t maxIndSize = 0;      // registers of its image (MaxIndSize)
  bool type3Fw30Mode1 = false;  // gType3Fw30Mode1
  bool oldFwType5 = false;      // gOldFwType5
  bool oldFwType16 = false;     // gOldFwType16
};

// The variant of `type` as the current recorder and the identification
// flags of `session` describe it.
SettingsCrcVariant CurrentSettingsCrcVariant(TLoggerType type, const RecorderSession& session = ProgramSession());

struct RegisterRange {
  uint16_t first;
  uint16_t last;  // inclusive
  friend bool operator==(const RegisterRange&, const RegisterRange&) = default;
};

// The registers of a settings image that its checksum covers, in order.
std::vector<RegisterRange> SettingsCrcRanges(TLoggerType type, const SettingsCrcVariant& variant);

// CRC-16/XMODEM (polynomial 0x1021, initial 0) over the covered registers.
// Throws std::out_of_range when the image is too short for them.
uint16_t SettingsImageCrc(const RegisterImage& image, TLoggerType type, const SettingsCrcVariant& variant);
uint16_t SettingsImageCrc(const RegisterImage& image, TLoggerType type,
                          const RecorderSession& session = ProgramSession());

// Stores the checksum little-endian at registers pos and pos + 1 (the
// model's CRCA); std::out_of_range when they lie outside the image.
void StoreImageCrc(RegisterImage& image, uint16_t crc, std::size_t pos);

// The checksum stored at pos, pos + 1.
uint16_t StoredImageCrc(const RegisterImage& image, std::size_t pos);

}  // namespace velmora
