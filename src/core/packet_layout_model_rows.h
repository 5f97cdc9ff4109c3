#pragma once
// Per-model facts of the retrieval's packet layout: how each model's memory
// is cut into packets and banks. One row each, asked through the query
// beside it; a layout that changes with a firmware or a connection flag keeps
// both layouts in its row.
#include <cstddef>
#include <cstdint>

#include "core/logger_type.h"
#include "core/model_rows.h"
#include "core/model_set.h"

namespace velmora {

// The memory is paged flash: a packet layout of its own, and erased page by page and sector
// by sector.
inline constexpr PerModel<bool> kPagedFlashModels = ModelsIn("12");
constexpr bool HasPagedFlashMemory(int type) { return InModels(kPagedFlashModels, type); }

// Firmware versions below the model's capacity version that already have the 64 KiB banks
// (255: none).
struct TFirmwarePair {
  uint8_t first = 255, second = 255;
};
inline constexpr PerModel<TFirmwarePair> kEarlyBigBankFirmware = ValuesFor<TFirmwarePair>({}, {{"13", {6, 8}}});
constexpr bool HasEarlyBigBanks(int type, int version) {
  if (!IsLoggerTypeOrdinal(type)) return false;
  const TFirmwarePair& pair = kEarlyBigBankFirmware[std::size_t(type)];
  return (pair.first != 255 && version == pair.first) || (pair.second != 255 && version == pair.second);
}

// The first packet and the first bank of a banked memory.
struct TBankLayout {
  uint32_t firstLen;   // bytes of the first packet
  uint32_t firstPage;  // page the first packet opens
  int64_t bank1Bytes;  // bytes of the first bank
};
// When a row's other layout applies.
enum class TBankVariant : uint8_t {
  None,
  FirstFirmware,        // firmware 1
  BelowVersion,         // firmware below the row's version
  Type3Fw14,            // the connection's flag of firmware 14
  SixteenBitMode,       // the connection's flag of the 16-bit mode
  OldCtdFirmware,       // the older CTD firmware
  OldMagneticFirmware,  // the older magnetic firmware
};
struct TBankRow {
  TBankLayout layout;
  TBankVariant when = TBankVariant::None;
  TBankLayout other{};
  uint8_t version = 0;  // for BelowVersion
};

// The 32 KiB banks.
inline constexpr TBankRow kOtherBank32KRow{{46, 1, 32558}};
inline constexpr PerModel<TBankRow> kBank32KRows = ValuesFor<TBankRow>(
    kOtherBank32KRow, {
                          {"0, 26, 31", {{36, 2, 32292}}},
                          {"1", {{36, 2, 32292}, TBankVariant::FirstFirmware, {114, 2, 32370}}},
                          {"2, 4, 18", {{192, 2, 32448}}},
                          {"3, 20", {{192, 2, 32448}, TBankVariant::Type3Fw14, {192, 2, 65216}}},
                          {"5", {{36, 3, 32036}, TBankVariant::OldCtdFirmware, {36, 2, 32292}}},
                          {"8", {{36, 3, 32036}}},
                          {"6", {{112, 2, 32368}}},
                          {"7, 11", {{162, 2, 32418}}},
                          {"9, 10, 15", {{192, 3, 32192}}},
                          {"13", {{192, 2, 65216}, TBankVariant::BelowVersion, {192, 2, 7872}, 9}},
                          {"14", {{192, 2, 64960}}},
                          {"16", {{192, 3, 64704}, TBankVariant::OldMagneticFirmware, {192, 2, 32192}}},
                          {"17", {{256, 4, 31936}}},
                          {"23", {{192, 2, 65216}, TBankVariant::BelowVersion, {192, 2, 32448}, 2}},
                      });
// The 64 KiB banks.
inline constexpr TBankRow kOtherBank64KRow{{46, 0, 65326}};
inline constexpr PerModel<TBankRow> kBank64KRows = ValuesFor<TBankRow>(
    kOtherBank64KRow, {
                          {"1", {{114, 2, 65426}}},
                          {"2, 4", {{192, 1, 65216}}},
                          {"3", {{192, 2, 65216}, TBankVariant::SixteenBitMode, {256, 0, 65216}}},
                          {"5, 8", {{36, 2, 64804}}},
                          {"6", {{112, 1, 65136}}},
                          {"7, 11", {{162, 1, 65186}}},
                          {"9, 10, 14, 15", {{192, 2, 64960}}},
                          {"12", {{192, 1, 65217}}},
                          {"13", {{192, 2, 16064}}},
                          {"16", {{192, 3, 64704}, TBankVariant::OldMagneticFirmware, {192, 2, 64960}}},
                          {"17", {{256, 4, 64511}}},
                          {"20, 23", {{192, 2, 32448}}},
                      });

constexpr const TBankRow& Bank32KRowOf(int type) {
  return IsLoggerTypeOrdinal(type) ? kBank32KRows[std::size_t(type)] : kOtherBank32KRow;
}
constexpr const TBankRow& Bank64KRowOf(int type) {
  return IsLoggerTypeOrdinal(type) ? kBank64KRows[std::size_t(type)] : kOtherBank64KRow;
}

}  // namespace velmora
