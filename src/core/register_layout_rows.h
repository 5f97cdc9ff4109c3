#pragma once
// Per-model facts of the register image and the RAM dump: the shorter register
// layout of older firmware and where the RAM keeps its header. One row each,
// asked through the query beside it.
#include <cstdint>

#include "core/current_logger.h"
#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"

namespace velmora {

// The older firmware of these models sends a shorter register image; models that share
// a layout share its length and the connection's flag of it.
enum class OldRegisterLayout : uint8_t { None, Gt, Ctd, Magnetic, Heart };
inline constexpr PerModel<OldRegisterLayout> kOldRegisterLayouts =
    ValuesFor<OldRegisterLayout>(OldRegisterLayout::None, {{"1", OldRegisterLayout::Gt},
                                                           {"5, 8", OldRegisterLayout::Ctd},
                                                           {"16", OldRegisterLayout::Magnetic},
                                                           {"19, 25", OldRegisterLayout::Heart}});
constexpr OldRegisterLayout OldRegisterLayoutOf(int type) {
  return IsLoggerTypeOrdinal(type) ? kOldRegisterLayouts[std::size_t(type)] : OldRegisterLayout::None;
}

// The registers of an older layout's image (0: no older layout).
constexpr uint16_t OldRegisterCount(OldRegisterLayout layout) {
  switch (layout) {
    case OldRegisterLayout::Gt: return gMaxIndOldType1;
    case OldRegisterLayout::Ctd: return gMaxIndOldType5;
    case OldRegisterLayout::Magnetic: return gMaxIndOldType16;
    case OldRegisterLayout::Heart: return gMaxIndOldType19;
    case OldRegisterLayout::None: break;
  }
  return 0;
}

// The first firmware whose identity answer is followed by the full register image; the
// earlier firmware sends its model's older layout (0: every firmware sends the full one).
inline constexpr PerModel<uint8_t> kFullRegisterImageFromVersion =
    ValuesFor<uint8_t>(0, {{"5", 8}, {"16", 5}, {"19", 7}});
constexpr bool SendsOldRegisterImage(int type, int version) {
  return IsLoggerTypeOrdinal(type) && version < kFullRegisterImageFromVersion[std::size_t(type)];
}

// The satellite tag keeps a header block in its RAM and its power-down flag in two bits.
inline constexpr PerModel<bool> kRamHeaderBlockModels = ModelsIn("28");
constexpr bool HasRamHeaderBlock(int type) { return InModels(kRamHeaderBlockModels, type); }

}  // namespace velmora
