#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

// The recorder models. The ordinal is the row of every per-model table and is
// stored as a 32-bit value in files (group file), so the numbers never change.
enum TLoggerType : int32_t {
  TarvikZellNr = 0,
  TarvikGTnr = 1,
  QBXVessaNr = 2,
  QBXWiskNr = 3,
  QBXUlvoNr = 4,
  QBXCTDNr = 5,
  QBXGPSNr = 6,
  QBXLogicNr = 7,
  QBXLogicCTDNr = 8,
  QBXPRNr = 9,
  QBXCompassNr = 10,
  QBXLogicPRNr = 11,
  QBXVessaFNr = 12,
  QBXTiskNr = 13,
  QbxTiltNr = 14,
  QbxCompTiltNr = 15,
  QbxMagneticNr = 16,
  QBXGeoMagNr = 17,
  QbxBirdNr = 18,
  QbxWiskHRTNr = 19,
  QBXWiskRFNr = 20,
  TarvikCTDnr = 21,
  QbxWiskRfHrtNr = 22,
  QbxTiskRFnr = 23,
  ltRimel = 24,
  QbxVessaHRTnr = 25,
  TarvikESnr = 26,
  TarvikTDNr = 27,
  PTHessalNr = 28,
  KrestTxNr = 29,
  KrestRxNr = 30,
  TarvikLCnr = 31,
  QBXUlvoHrtActivityNr = 32,
  QbxUlvoHrtNr = 33,
  QBXUlvoActivityNr = 34,
  TarvikTiltNr = 35,
  QbxVessaActNr = 36,
  QbxDremiNr = 37,
  QbxVessaHrtActNr = 38,
  TarvikCompassNr = 39,
  QbxWiskActNr = 40,
  QbxUlvoHrtActG2Nr = 41,
  TarvikZellUsbNr = 42,
  QbxUlvoActG2Nr = 43,
  QbxUlvoAtHrtNr = 44,
};

inline constexpr std::size_t kLoggerTypeCount = 45;

// Model-and-channel variants, one byte.
enum TLoggerTypeExtended : uint8_t {
  lteBird_TL,
  lteGeoMag_TDZ,
  lteGPS_TDZ,
  lteUlvo_T,
  lteUlvo_TD,
  lteCompass_TDZ,
  lteCompTilt_TDZ,
  lteCT_TC,
  lteCTD_TDC,
  lteLogic_TD,
  lteLogicCTD_TDC,
  lteLogicPR_TDZ,
  lteMagnetic_TDZ,
  lteVessa_T,
  lteVessa_TD,
  lteVessaF_T,
  lteVessaF_TD,
  lteWisk_T,
  lteWisk_TD,
  lteVessaHRT_THr,
  lteWiskHRTRF_THr,
  lteWiskRF_T,
  lteWiskRF_TD,
  lteWiskHRT_THr,
  lteTisk_T,
  lteTisk_TD,
  lteTiskRF_T,
  ltePR_TDZ,
  lteTarvikZell_T,
  lteTarvikZellOld_T,
  lteTarvikES_TDTi,
  lteTarvikGT_TDTi,
  lteTarvikTD_TDTi,
  lteTilt_TDZ,
  lteUnknown,
};

// The edition's valid models, in the order dialogs list them.
using RArrayOfLoggerType = std::vector<TLoggerType>;

constexpr bool IsLoggerTypeOrdinal(int value) { return value >= 0 && value < int(kLoggerTypeCount); }

}  // namespace velmora
