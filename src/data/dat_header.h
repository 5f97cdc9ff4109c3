#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/format_settings.h"
#include "data/data_environment.h"

namespace velmora {

// The reader's description of a data file's format, and the program's data-file settings.
struct TDatHeader {
  char DatDecimalSeparator = '.';
  std::string DatShortDateFormat = "dd.mm.yy";
  std::string DatLongTimeFormat = "hh:mm:ss";
  char DatDateSeparator = '.';
  char DatTimeSeparator = ':';
  char FieldSeparator = '\t';
  int16_t NrOfChannels = 1;
  bool DateAndTimeTogether = true;
  std::string ExtraHeader;
  std::string ROCHeader;
  uint8_t TrendTypeNr = 1;
  std::optional<int> GraphTypeNr;  // the recorder model of the file, once known
};

// The header from the user's data-file choices and the current recorder's channel count.
TDatHeader InitDatHeader(DataEnvironment& environment);
FormatSettings DatHeaderToFormatSettings(const TDatHeader& header);

}  // namespace velmora
