#pragma once
// Per-model facts of the settings checksum: which registers each model's
// checksum covers. One row each, asked through the query beside it.
#include <cstddef>
#include <cstdint>

#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"

namespace velmora {

// The first range ends at register 80 unless the model powers on with its settings; these
// models keep their own end even without.
inline constexpr PerModel<bool> kOwnFirstCrcRangeEndModels = ModelsIn("18, 21, 27, 29, 35, 39, 42");
constexpr bool HasOwnFirstCrcRangeEnd(int type) { return InModels(kOwnFirstCrcRangeEndModels, type); }
// The first range ends at register 143.
inline constexpr PerModel<bool> kFirstCrcRangeTo143Models = ModelsIn("29, 37");
constexpr bool EndsFirstCrcRangeAt143(int type) { return InModels(kFirstCrcRangeTo143Models, type); }

// How the last register of the second range is found.
enum class TCrcRangeEnd : uint8_t {
  Fixed,                // the row's last register
  SettingsSize,         // the last register of the model's settings
  FirstFirmware,        // the row's other end for firmware 1
  OldCtdFirmware,       // the row's other end for the older CTD firmware
  OldMagneticFirmware,  // the row's other end for the older magnetic firmware
};
struct TCrcRangeRow {
  uint16_t first;
  uint16_t last;
  TCrcRangeEnd end = TCrcRangeEnd::Fixed;
  uint16_t otherLast = 0;
};
// The second range of every model.
inline constexpr PerModel<TCrcRangeRow> kSecondCrcRanges = ValuesForAll<TCrcRangeRow>({
    {"0, 24, 30", {90, 149}},
    {"1", {90, 475, TCrcRangeEnd::FirstFirmware, 397}},
    {"26, 31", {90, 475}},
    {"2-4, 12, 13, 18, 20, 23", {140, 319}},
    {"19, 22, 25, 32-34, 36, 38, 40, 41, 43, 44", {140, 0, TCrcRangeEnd::SettingsSize}},
    {"5", {140, 731, TCrcRangeEnd::OldCtdFirmware, 475}},
    {"6", {194, 399}},
    {"7, 11", {140, 349}},
    {"8", {140, 731}},
    {"9, 10, 14, 15", {140, 575}},
    {"16", {140, 831, TCrcRangeEnd::OldMagneticFirmware, 575}},
    {"17", {140, 1022}},
    {"21, 27, 35, 39, 42", {140, 1156}},
    {"28", {321, 1024}},
    {"29, 37", {161, 352}},
});
// The second range's row; `type` must be a model ordinal.
constexpr const TCrcRangeRow& SecondCrcRangeRow(int type) { return kSecondCrcRanges[std::size_t(type)]; }

}  // namespace velmora
