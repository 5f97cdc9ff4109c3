#pragma once
// Per-model facts of the battery calculator's parameters for a recorder it
// cannot read: the memory variants the user chooses from, the memory size
// each variant stands for, the check boxes the model shows and what a chosen
// variant sets. One row each, asked through the query beside it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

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

// ---- the model's own check boxes and what a choice sets ---------------------------------

// The program's stored variant flags a row reads or sets.
enum class CalcVariantFlag : uint8_t {
  None,
  HighRes,             // model 0's high-resolution firmware
  T16,                 // the Quorra edition's T16 firmware of model 3
  Fw11,                // model 13's firmware 11
  NewMagChip,          // model 16's new magnetometer chip
  OldMagFirmware,      // model 16's older firmware
  G2,                  // model 19's G2 firmware
  SecondUsbRegister,   // the larger memory of the USB-line recorders
  ExtendedBurst,       // model 35's newer firmware
  OldFirmwareCharged,  // a rechargeable recorder with firmware below the charger change
  Dremo,               // model 41's Dremo firmware
};

// What a row does to a check box: leave it, hide it (and disable it), only hide it, or
// show it enabled or disabled.
enum class CalcBox : uint8_t { Keep, Hidden, Unshown, Enabled, Disabled };
// Where the burst box's tick comes from.
enum class CalcBurstTick : uint8_t {
  Keep,
  Off,
  AboveFirmware,       // ticked for firmware above the row's
  StoredFlag,          // ticked as the row's flag
  NewOrEarlierItem,    // ticked with no earlier choice, else for the row's item
  LongBufferFirmware,  // ticked for an earlier choice at the long heart-rate buffer firmware
};
enum class CalcPanel : uint8_t { Keep, Shown, Hidden };

// The check boxes and panels a model shows for its full variant.
struct TCalcControlsRow {
  CalcPanel tempOnlyPanel = CalcPanel::Keep;
  CalcBox burst = CalcBox::Keep;
  std::string_view burstCaption{};  // empty: as it was
  CalcBurstTick burstTick = CalcBurstTick::Keep;
  uint8_t burstAboveFirmware = 0;                     // AboveFirmware
  int8_t burstItem = 0;                               // NewOrEarlierItem
  CalcVariantFlag burstFlag = CalcVariantFlag::None;  // StoredFlag
  CalcBox tempOnly = CalcBox::Keep;
  std::string_view tempOnlyCaption{};                      // empty: as it was
  CalcVariantFlag tempOnlyFlag = CalcVariantFlag::None;  // ticked as this flag (None: as it was)
  bool ctFromSubType = false;                            // the "CT Type" box is shown, ticked with the sub-type
  bool usagePanel = false;                               // the usage group is shown
  int8_t itemIndex = -1;                                 // the item shown (-1: the earlier choice)
  uint8_t flaggedItemFirmware = 0;  // with the burst flag set: the third item at this firmware, else the second
  constexpr bool operator==(const TCalcControlsRow&) const = default;
};

inline constexpr std::string_view kLongEcgCaption = "Long ECG option";
inline constexpr TCalcControlsRow kLongEcgControls{.tempOnlyPanel = CalcPanel::Shown,
                                                   .burst = CalcBox::Enabled,
                                                   .burstCaption = kLongEcgCaption,
                                                   .burstTick = CalcBurstTick::LongBufferFirmware,
                                                   .tempOnly = CalcBox::Hidden};
inline constexpr TCalcControlsRow kCtControls{.ctFromSubType = true, .usagePanel = true};

inline constexpr PerModel<TCalcControlsRow> kCalcControlsRows = ValuesFor<TCalcControlsRow>(
    {}, {
            {"0",
             {.burst = CalcBox::Enabled,
              .burstCaption = "High Res type",
              .burstTick = CalcBurstTick::StoredFlag,
              .burstFlag = CalcVariantFlag::HighRes,
              .tempOnly = CalcBox::Hidden}},
            {"3", {.tempOnlyPanel = CalcPanel::Shown, .burst = CalcBox::Hidden, .tempOnly = CalcBox::Enabled}},
            {"4", {.burst = CalcBox::Enabled, .burstTick = CalcBurstTick::AboveFirmware, .burstAboveFirmware = 13}},
            {"5, 21", kCtControls},
            {"8", {.usagePanel = true}},
            {"14",
             {.burst = CalcBox::Enabled,
              .burstTick = CalcBurstTick::AboveFirmware,
              .burstAboveFirmware = 4,
              .tempOnly = CalcBox::Unshown}},
            {"16",
             {.burst = CalcBox::Enabled,
              .burstCaption = "New Mag-chip(V8)",
              .burstTick = CalcBurstTick::StoredFlag,
              .burstFlag = CalcVariantFlag::NewMagChip,
              .tempOnly = CalcBox::Hidden}},
            {"18", {.itemIndex = 0}},
            {"19",
             {.tempOnlyPanel = CalcPanel::Shown,
              .burst = CalcBox::Disabled,
              .burstCaption = kLongEcgCaption,
              .burstTick = CalcBurstTick::NewOrEarlierItem,
              .burstItem = 2,
              .tempOnly = CalcBox::Hidden}},
            {"22",
             {.tempOnlyPanel = CalcPanel::Shown,
              .burst = CalcBox::Disabled,
              .burstCaption = kLongEcgCaption,
              .burstTick = CalcBurstTick::Off,
              .tempOnly = CalcBox::Hidden}},
            {"25, 32, 33, 44", kLongEcgControls},
            {"34",
             {.tempOnlyPanel = CalcPanel::Hidden,
              .burst = CalcBox::Hidden,
              .burstTick = CalcBurstTick::Off,
              .tempOnly = CalcBox::Hidden}},
            {"35",
             {.tempOnlyPanel = CalcPanel::Shown,
              .burst = CalcBox::Enabled,
              .burstCaption = "Extended Burst",
              .burstTick = CalcBurstTick::StoredFlag,
              .burstFlag = CalcVariantFlag::ExtendedBurst,
              .tempOnly = CalcBox::Enabled,
              .tempOnlyCaption = "Recharge version<26",
              .tempOnlyFlag = CalcVariantFlag::OldFirmwareCharged}},
            {"39",
             {.tempOnlyPanel = CalcPanel::Shown,
              .tempOnly = CalcBox::Enabled,
              .tempOnlyCaption = "Recharge version<16",
              .tempOnlyFlag = CalcVariantFlag::OldFirmwareCharged}},
            {"36, 38, 40, 41, 43", {.tempOnlyPanel = CalcPanel::Hidden}},
        });
// The editions that sell a model with boxes of their own.
inline constexpr PerModel<TCalcControlsRow> kFennickCalcControlsRows =
    ValuesFor<TCalcControlsRow>({}, {{"2",
                                      {.burst = CalcBox::Enabled,
                                       .burstCaption = "High Temp. Batt.",
                                       .burstTick = CalcBurstTick::AboveFirmware,
                                       .burstAboveFirmware = 20}}});
inline constexpr PerModel<TCalcControlsRow> kQuorraCalcControlsRows =
    ValuesFor<TCalcControlsRow>({}, {{"3",
                                      {.tempOnlyPanel = CalcPanel::Shown,
                                       .burst = CalcBox::Disabled,
                                       .burstCaption = "T16 type",
                                       .burstTick = CalcBurstTick::StoredFlag,
                                       .burstFlag = CalcVariantFlag::T16,
                                       .tempOnly = CalcBox::Hidden,
                                       .flaggedItemFirmware = 40}}});

// The boxes of `type` in `edition` (none of its own for a value that is no model).
constexpr TCalcControlsRow CalcControlsRowOf(int type, TApplicationType edition) {
  if (!IsLoggerTypeOrdinal(type)) return {};
  const std::size_t m = std::size_t(type);
  if (edition == atFennick && kFennickCalcControlsRows[m] != TCalcControlsRow{}) return kFennickCalcControlsRows[m];
  if (edition == atQuorra && kQuorraCalcControlsRows[m] != TCalcControlsRow{}) return kQuorraCalcControlsRows[m];
  return kCalcControlsRows[m];
}

// Where a chosen item's memory size and firmware come from.
enum class CalcSizeFrom : uint8_t { Keep, Bytes, ModelData, WholeMemory };
enum class CalcFirmwareFrom : uint8_t { Keep, Version, Latest, LongBuffer };
struct TCalcSize {
  CalcSizeFrom from = CalcSizeFrom::Keep;
  int32_t bytes = 0;
  constexpr bool operator==(const TCalcSize&) const = default;
};
struct TCalcFirmware {
  CalcFirmwareFrom from = CalcFirmwareFrom::Keep;
  uint8_t version = 0;
  constexpr bool operator==(const TCalcFirmware&) const = default;
};
constexpr TCalcSize SizeOf(int32_t bytes) { return {CalcSizeFrom::Bytes, bytes}; }
inline constexpr TCalcSize kModelDataSize{CalcSizeFrom::ModelData}, kWholeMemorySize{CalcSizeFrom::WholeMemory};
constexpr TCalcFirmware Firmware(uint8_t version) { return {CalcFirmwareFrom::Version, version}; }
inline constexpr TCalcFirmware kLatestFirmware{CalcFirmwareFrom::Latest},
    kLongBufferFirmware{CalcFirmwareFrom::LongBuffer};

// What choosing an item sets.
struct TCalcItemChoice {
  TCalcSize size{};
  TCalcFirmware firmware{};        // with the burst box clear, or ticked when burstFirmware keeps
  TCalcFirmware burstFirmware{};   // with the burst box ticked
  int8_t flag = -1;              // the row's item flag: -1 as it was, else cleared or set
  bool burstFlag = false;        // the row's burst flag takes the burst box
  int8_t sensorMode = -1;        // -1: as it was
  int8_t quorraSensorMode = -1;  // the Quorra edition's (-1: as sensorMode)
  int8_t subType = -1;           // the sub-type: -1 as it was, else off or on
  constexpr bool operator==(const TCalcItemChoice&) const = default;
};
inline constexpr std::size_t kCalcItemChoices = 5;
using TCalcItemChoices = std::array<TCalcItemChoice, kCalcItemChoices>;

// What OK sets for a model's chosen item and boxes, in this order: `always`; the chosen
// item's choice (from `tempOnlyItems` when `tempOnlyVariant` holds and the edition is
// Quorra or the temperature-only box is ticked); with the burst box ticked the item flag
// from item `burstSetsItemFlagFrom` on and the switch to item `burstItem` with
// `burstChoice`; the sub-type and sensor mode of the CT box; the flags of the
// temperature-only panel's boxes; the Dremo temperature and the temperature-only sub-type.
struct TCalcChoiceRow {
  TCalcItemChoice always{};
  TCalcItemChoices items{}, tempOnlyItems{};
  bool tempOnlyVariant = false;
  int8_t sameFromItem = -1;  // this item's choice holds for every item after it too
  CalcVariantFlag itemFlag = CalcVariantFlag::None, burstFlag = CalcVariantFlag::None;
  int8_t burstSetsItemFlagFrom = -1;
  int8_t burstItem = -1;
  TCalcItemChoice burstChoice{};
  uint8_t ctSensorMode = 0;  // the sensor mode of a ticked CT box (0: the box is not read)
  CalcVariantFlag panelBurstFlag = CalcVariantFlag::None, panelTempOnlyFlag = CalcVariantFlag::None;
  bool dremoTemperature = false;
  constexpr bool operator==(const TCalcChoiceRow&) const = default;
};

// The sizes of a row's items, one each.
consteval TCalcItemChoices ItemSizes(std::initializer_list<int32_t> bytes) {
  TCalcItemChoices items{};
  std::size_t i = 0;
  for (int32_t b : bytes) items[i++].size = SizeOf(b);
  return items;
}
inline constexpr TCalcChoiceRow kSecondUsbRegisterChoice{.items = {{{.flag = 0}, {.flag = 1}}},
                                                         .itemFlag = CalcVariantFlag::SecondUsbRegister};

inline constexpr PerModel<TCalcChoiceRow> kCalcChoiceRows = ValuesFor<TCalcChoiceRow>(
    {},
    {
        {"0",
         {.always = {.firmware = Firmware(17), .burstFirmware = Firmware(23), .burstFlag = true},
          .items = {{{SizeOf(130859), Firmware(11), {}, 0},  // the two smallest memories came with older firmware
                     {SizeOf(261927), Firmware(14), {}, 0},
                     {SizeOf(524063)},
                     {SizeOf(786199)},
                     {SizeOf(1048335)}}},
          .itemFlag = CalcVariantFlag::HighRes,
          .burstFlag = CalcVariantFlag::HighRes}},
        {"2", {.items = ItemSizes({65214, 130751, 261821})}},
        {"3", {.items = ItemSizes({65215, 130751, 262144})}},
        {"4", {.always = {.firmware = Firmware(12), .burstFirmware = Firmware(14)}}},
        {"5, 8", {.ctSensorMode = 3}},
        {"12", {.items = {{{SizeOf(1048064), Firmware(13)}, {SizeOf(2096640), kLatestFirmware}}}}},
        {"13",
         {.items = {{{SizeOf(16064), Firmware(8), {}, 0, false, 0, 1},
                     {kWholeMemorySize, Firmware(9), {}, 0, false, 0, -1, 0}}},
          .tempOnlyItems = {{{SizeOf(16064), Firmware(8), {}, 0, false, 0, 1},
                             {kWholeMemorySize, Firmware(10), {}, 0, false, 1, -1, 1},
                             {SizeOf(130749), Firmware(11), {}, 1, false, 1, -1, 1}}},
          .tempOnlyVariant = true,
          .itemFlag = CalcVariantFlag::Fw11}},
        {"14",
         {.always = {.firmware = Firmware(4), .burstFirmware = Firmware(5)}, .items = ItemSizes({261575, 392379})}},
        {"16",
         {.items = {{{SizeOf(261575), Firmware(4), {}, 1}, {SizeOf(392379), Firmware(5), Firmware(8), 0, true}}},
          .itemFlag = CalcVariantFlag::OldMagFirmware,
          .burstFlag = CalcVariantFlag::NewMagChip}},
        {"19",
         {.items = {{{kModelDataSize, Firmware(16), {}, 0},
                     {kWholeMemorySize, Firmware(17), {}, 0},
                     {SizeOf(262144), Firmware(30), {}, 1}}},
          .itemFlag = CalcVariantFlag::G2}},
        {"21",
         {.items = kSecondUsbRegisterChoice.items, .itemFlag = CalcVariantFlag::SecondUsbRegister, .ctSensorMode = 4}},
        {"22",
         {.always = {.firmware = kLatestFirmware},
          .items = {{{kModelDataSize}, {kWholeMemorySize}}},
          .burstItem = 1,
          .burstChoice = {kWholeMemorySize, kLongBufferFirmware}}},
        {"25",
         {.items = {{{SizeOf(65535), Firmware(4)}, {kModelDataSize, Firmware(5)}, {kWholeMemorySize, Firmware(7)}}},
          .burstItem = 2,
          .burstChoice = {kWholeMemorySize, kLongBufferFirmware}}},
        {"27, 42", kSecondUsbRegisterChoice},
        {"35",
         {.items = kSecondUsbRegisterChoice.items,
          .itemFlag = CalcVariantFlag::SecondUsbRegister,
          .panelBurstFlag = CalcVariantFlag::ExtendedBurst,
          .panelTempOnlyFlag = CalcVariantFlag::OldFirmwareCharged}},
        {"39",
         {.items = kSecondUsbRegisterChoice.items,
          .itemFlag = CalcVariantFlag::SecondUsbRegister,
          .panelTempOnlyFlag = CalcVariantFlag::OldFirmwareCharged}},
        {"29", {.items = {{{kModelDataSize}}}}},
        {"32, 33, 44", {.always = {kModelDataSize, kLatestFirmware, kLongBufferFirmware}}},
        {"37", {.items = {{{kModelDataSize}}}, .dremoTemperature = true}},
        {"41",
         {.items = {{{kModelDataSize, Firmware(36), {}, 0}, {kWholeMemorySize, Firmware(37), {}, 1}}},
          .sameFromItem = 1,
          .itemFlag = CalcVariantFlag::Dremo}},
    });
// The editions that sell a model with choices of their own.
inline constexpr PerModel<TCalcChoiceRow> kFennickCalcChoiceRows =
    ValuesFor<TCalcChoiceRow>({}, {{"2", {.always = {SizeOf(130751), Firmware(19), Firmware(21)}}}});
inline constexpr PerModel<TCalcChoiceRow> kQuorraCalcChoiceRows =
    ValuesFor<TCalcChoiceRow>({}, {{"3",
                                    {.items = {{{SizeOf(65215), Firmware(18), {}, 0},
                                                {SizeOf(131070), Firmware(31), {}, 1},
                                                {SizeOf(262144), Firmware(40), {}, 1}}},
                                     .itemFlag = CalcVariantFlag::T16,
                                     .burstSetsItemFlagFrom = 1}}});

// What OK sets for `type` in `edition`; a model without a row of its own takes its whole
// memory unless it keeps the chosen size.
constexpr TCalcChoiceRow CalcChoiceRowOf(int type, TApplicationType edition) {
  if (!IsLoggerTypeOrdinal(type)) return {};
  const std::size_t m = std::size_t(type);
  if (edition == atFennick && kFennickCalcChoiceRows[m] != TCalcChoiceRow{}) return kFennickCalcChoiceRows[m];
  if (edition == atQuorra && kQuorraCalcChoiceRows[m] != TCalcChoiceRow{}) return kQuorraCalcChoiceRows[m];
  return kCalcChoiceRows[m];
}

}  // namespace velmora
