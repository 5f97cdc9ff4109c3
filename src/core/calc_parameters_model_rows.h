#pragma once
// Per-model facts of the battery calculator's parameters for a recorder it
// cannot read: the memory variants the user chooses from and the memory size
// each variant stands for. One row each, asked through the query beside it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/application_type.h"
#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"

namespace velmora {

// The memory variants of a model: sizes in kB, capacities in thousands of measurements and
// those of the temperature-only (or conductivity, or high-resolution) variant; a size of 0
// ends the list.
struct TCalcMemoryRow {
  std::array<int32_t, 5> memoryKb{}, kmeas{}, kmeasTempOnly{};
  int8_t defaultItem = 0;  // the item chosen before any choice; -1: the last one
};
inline constexpr PerModel<TCalcMemoryRow> kCalcMemoryRows = ValuesFor<TCalcMemoryRow>(
    {}, {
            {"0", {{130, 260, 525, 790, 1050}, {87, 175, 349, 524, 700}, {87, 175, 260, 393, 525}, 2}},
            {"2", {{65, 130, 260}, {22, 43, 87}, {44, 86, 174}, 0}},
            {"3", {{65, 130}, {21, 43}, {43, 87}, 0}},
            {"4", {{130, 260, 390, 790}, {43, 87, 130, 262}, {86, 174, 260, 524}, 1}},
            {"5, 8", {{200, 390}, {43, 87}, {86, 174}, 1}},
            {"6", {{130, 260}, {30, 54}, {60, 108}, 1}},
            {"7", {{390, 790}, {125, 251}, {250, 502}, 1}},
            {"9, 11", {{260, 525}, {43, 87}, {86, 174}, 1}},
            {"10", {{260, 525}, {43, 87}, {86, 174}, 0}},
            {"12", {{1050, 2100}, {350, 700}, {700, 1400}, 1}},
            {"13", {{16, 65, 131}, {5, 21, 43}, {10, 43, 87}, 1}},
            {"14", {{260, 390}, {29, 43}, {87, 130}, 1}},
            {"16", {{260, 390}, {17, 26}, {87, 130}, 1}},
            {"18", {{65}, {26}, {52}, 0}},
            {"19", {{65, 130, 262}, {21, 43, 87}, {43, 86, 174}, 2}},
            {"21", {{33000, 66000}, {5590, 11185}, {4125, 8250}, 1}},
            {"22", {{65, 130}, {43, 86}, {43, 86}, 1}},
            {"25", {{65, 130, 2048}, {21, 43, 699}, {43, 86, 1398}, -1}},
            {"27", {{33000, 66000}, {8389, 16777}, {8389, 16777}, 0}},
            {"29, 37", {{131}, {32}, {65}, 0}},
            {"32-34, 44", {{2048}, {699}, {1398}, 0}},
            {"35", {{33000, 66000}, {3355, 6710}, {6710, 6710}, 0}},
            {"36, 43", {{2048}, {105}, {1398}, 0}},
            {"38, 41", {{2048, 16777}, {100, 799}, {1398, 1398}, 0}},
            {"39", {{33000, 66000}, {1118, 2236}, {1118, 2236}, 1}},
            {"40", {{1048}, {52}, {524}, 0}},
            {"42", {{33000, 66000}, {16777, 33556}, {8389, 16777}, 0}},
        });
// The editions that sell a model with memory variants of their own.
inline constexpr PerModel<TCalcMemoryRow> kFennickCalcMemoryRows =
    ValuesFor<TCalcMemoryRow>({}, {{"2", {{130}, {43}, {86}, 0}}});
inline constexpr PerModel<TCalcMemoryRow> kQuorraCalcMemoryRows =
    ValuesFor<TCalcMemoryRow>({}, {{"3", {{65, 131, 262}, {21, 65, 131}, {43, 65, 131}, 0}}});

// The number of variants of a row.
constexpr std::size_t CalcMemoryItemCount(const TCalcMemoryRow& row) {
  std::size_t n = 0;
  while (n < row.memoryKb.size() && row.memoryKb[n] != 0) ++n;
  return n;
}
// The memory variants of `type` in `edition` (no variants for a value that is no model).
constexpr TCalcMemoryRow CalcMemoryRowOf(int type, TApplicationType edition) {
  if (!IsLoggerTypeOrdinal(type)) return {};
  const std::size_t m = std::size_t(type);
  if (edition == atFennick && CalcMemoryItemCount(kFennickCalcMemoryRows[m]) > 0) return kFennickCalcMemoryRows[m];
  if (edition == atQuorra && CalcMemoryItemCount(kQuorraCalcMemoryRows[m]) > 0) return kQuorraCalcMemoryRows[m];
  return kCalcMemoryRows[m];
}

// The memory size in bytes of each variant, where the model's row names it (0 ends the list).
struct TCalcSizeRow {
  std::array<int32_t, 4> bytes{};
};
inline constexpr PerModel<TCalcSizeRow> kCalcSizeRows =
    ValuesFor<TCalcSizeRow>({}, {
                                    {"4", {{130746, 261821, 392874, 786101}}},
                                    {"5, 8", {{195864, 392478}}},
                                    {"6", {{130749, 261741}}},
                                    {"7", {{392874, 786101}}},
                                    {"9-11", {{261561, 523705}}},
                                    {"18", {{65215}}},
                                    {"21, 27, 35, 39, 42", {{33554432, 67108864}}},
                                });
// The sizes of the variants of `type` (empty: the model's row names none).
constexpr std::span<const int32_t> CalcMemorySizes(int type) {
  if (!IsLoggerTypeOrdinal(type)) return {};
  const auto& bytes = kCalcSizeRows[std::size_t(type)].bytes;
  std::size_t n = 0;
  while (n < bytes.size() && bytes[n] != 0) ++n;
  return std::span<const int32_t>(bytes.data(), n);
}

// The temperature-only choice of these models chooses the firmware as well.
inline constexpr PerModel<bool> kTemperatureOnlyFirmwareModels = ModelsIn("13");
constexpr bool ChoosesFirmwareByTemperatureOnly(int type) { return InModels(kTemperatureOnlyFirmwareModels, type); }

}  // namespace velmora
