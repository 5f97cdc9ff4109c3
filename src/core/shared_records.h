#pragma once
// Records shared between the calculators, the data-file writers and the
// legacy chart titles.
#include <array>
#include <cstdint>
#include <string>

#include "core/date_time.h"
#include "core/logger_type.h"

namespace velmora {

// Inputs of the battery and memory calculator.
struct TCD_SET {
  int32_t TotMEM = 0;
  long double TLife = 0;
  int32_t BEL = 0;
  TDateTime SDT = 0;
  uint16_t SAR = 0;
  uint8_t ST = 0;
  uint8_t LTP = 0;
  uint16_t NGPS = 0;
  uint16_t NSI = 0;
  uint16_t SITTS = 0;
  uint16_t SINTDM = 0;
  std::string Header, P1St, P2St, P3St;
  int32_t BEL_Ini = 0;
};

// Result of the battery and memory estimate.
struct TMBC_RES {
  TDateTime EndDT = 0;
  int32_t MeasDays = 0;
  uint16_t MeasHours = 0;
  long double BEUsed = 0, BELeft = 0, BELeftNow = 0;
  int32_t Total_Meas = 0, Total_Byte = 0;
  uint16_t Total_MUP = 0;
  int32_t TotalSaved_Meas = 0;
  int32_t P1_Meas = 0, P2_Meas = 0, P3_Meas = 0, P4_Meas = 0, P5_Meas = 0;
  int32_t P1_Byte = 0, P2_Byte = 0, P3_Byte = 0, P4_Byte = 0, P5_Byte = 0;
  uint16_t BSP = 0, BCP = 0, BNP = 0;  // BNP: battery now in tenths of a percent
  uint8_t BLN_H = 0, BLN_L = 0;        // battery level, 65535 meaning full
  std::string P1St, P2St, P3St, MF10St;
  uint16_t P1_MUP = 0, P2_MUP = 0, P3_MUP = 0, P4_MUP = 0, P5_MUP = 0;
  int32_t HR_Buff_Cnt = 0, Acc_Buff_Cnt = 0;
  bool BatteryFullyCharged = false;
};

// The data-file format.
struct TDatHeader {
  char DatDecimalSeparator = '.';
  std::string DatShortDateFormat;
  std::string DatLongTimeFormat;
  char DatDateSeparator = '/';
  char DatTimeSeparator = ':';
  char FieldSeparator = '\t';
  int16_t NrOfChannels = 0;
  bool DateAndTimeTogether = false;
  std::string ExtraHeader;
  std::string ROCHeader;
  uint8_t TrendTypeNr = 0;
  TLoggerType GraphTypeNr = TarvikZellNr;
};

// Legacy title of one chart channel.
struct TChT {
  std::string C;   // axis caption
  std::string T;   // column title
  uint8_t N = 0;   // decimals
  bool I = false;  // inverted
  uint8_t L = 0;
};
using TChTType = std::array<TChT, 9>;

}  // namespace velmora
