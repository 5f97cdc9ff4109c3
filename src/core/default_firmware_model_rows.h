#pragma once
// Per-model facts of a recorder chosen without a connection: the firmware
// version it is taken to have in each edition, and whether its sub-type starts
// active. One row each, asked through the query beside it.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/application_type.h"
#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"

namespace velmora {

// The firmware a chosen recorder is taken to have: in the Quorra edition, in the Fennick
// edition and in the others (kNewestFirmware: the newest firmware known for the model).
inline constexpr uint8_t kNewestFirmware = 255;
struct TDefaultFirmwareRow {
  uint8_t quorra = kNewestFirmware, fennick = kNewestFirmware, others = kNewestFirmware;
};
inline constexpr PerModel<TDefaultFirmwareRow> kDefaultFirmwareRows =
    ValuesFor<TDefaultFirmwareRow>({}, {{"0", {23, 23, 23}},
                                        {"2", {kNewestFirmware, 19, kNewestFirmware}},
                                        {"3", {31, 14, 14}},
                                        {"5", {15, kNewestFirmware, 15}},
                                        {"13", {10, 9, 9}},
                                        {"16", {5, kNewestFirmware, 5}},
                                        {"19", {30, 30, 30}},
                                        {"22", {19, 19, 19}},
                                        {"35", {23, kNewestFirmware, 23}},
                                        {"41", {36, kNewestFirmware, 36}}});
// The firmware a chosen recorder of `type` is taken to have in `edition`; none: the newest known.
constexpr std::optional<uint8_t> DefaultFirmware(int type, TApplicationType edition) {
  if (!IsLoggerTypeOrdinal(type)) return std::nullopt;
  const TDefaultFirmwareRow& row = kDefaultFirmwareRows[std::size_t(type)];
  const uint8_t version = edition == atQuorra ? row.quorra : edition == atFennick ? row.fennick : row.others;
  if (version == kNewestFirmware) return std::nullopt;
  return version;
}

// A chosen recorder of these models has its sub-type active in the Quorra edition only.
inline constexpr PerModel<bool> kQuorraSubTypeModels = ModelsIn("13");
constexpr bool SetsSubTypeByEdition(int type) { return InModels(kQuorraSubTypeModels, type); }

}  // namespace velmora
