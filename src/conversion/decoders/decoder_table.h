#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>

#include "conversion/decoders/record_decoder.h"

namespace velmora {

// A conversion kind whose decoder this build does not have yet.
class UnsupportedKindError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DecoderRow {
  uint8_t kind;  // a ConversionKindId
  std::unique_ptr<RecordDecoder> (*make)();
};

// Every decoder, by the kind it converts.
std::span<const DecoderRow> DecoderTable();

bool HasDecoder(uint8_t kind);

// A fresh decoder of `kind`; a kind without one is refused, naming the model.
std::unique_ptr<RecordDecoder> DecoderFor(uint8_t kind, std::string_view modelName);

}  // namespace velmora
