#pragma once
// The frame check of one Argos message: the CRC-16 (polynomial 0x1021, initial value 0,
// not reflected, no final inversion) of the tag's hexadecimal platform ID followed by the
// message bytes S3 to S31, compared with S1 S2.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// The CRC of the bits a string of hexadecimal digits spells, four bits a digit; a character
// that is not a hexadecimal digit throws.
std::uint16_t ArgosCrc16OfHexText(std::string_view hex);

class TFCSCheck {
 public:
  // `data` is a message entry: the date, then S1 to S31 as two-digit hexadecimal texts.
  // True when the CRC's four upper-case digits equal S1 followed by S2 exactly.
  bool CheckFCS(std::span<const std::string> data, std::string_view hexID) const;
};

}  // namespace velmora
