#pragma once
// The two ways a per-model fact is asked: a row of flags, or a row of first
// recorder versions (255: never).
#include <cstddef>
#include <cstdint>

#include "core/logger_type.h"
#include "core/model_set.h"

namespace velmora {

// True when `type` is a model ordinal whose row holds True.
constexpr bool InModels(const PerModel<bool>& row, int type) {
  return IsLoggerTypeOrdinal(type) && row[std::size_t(type)];
}

// True when `type` is a model ordinal whose row names a first version that `version` reaches.
constexpr bool FromModelVersion(const PerModel<uint8_t>& row, int type, int version) {
  return IsLoggerTypeOrdinal(type) && row[std::size_t(type)] != 255 && version >= row[std::size_t(type)];
}

}  // namespace velmora
