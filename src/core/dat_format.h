#pragma once
#include <cstdint>

#include "core/format_settings.h"

namespace velmora {

// The user's data-file format: the choices of the data-file format dialog and the type INI,
// and what the writers of data files use, built from them.
struct DatFileFormat {
  uint8_t gDatDecimalPoint = 1;      // 0 comma, else point
  uint8_t gDatDateFormat = 0;        // 1 month first, else day first
  uint8_t gDatDateSepChoice = 0;     // 1 "/", 2 "-", else "."
  uint8_t gDatTimeSepChoice = 0;     // 1 ".", else ":"
  uint8_t gDatFieldSepChoice = 0;    // 1 blank, else tab
  uint8_t gDatDateTimeTogether = 0;  // 1: date and time in two fields

  char gDatDateSeparator = '.', gDatTimeSeparator = ':', gDatFieldSeparator = '\t';
  FormatSettings gDatFormatSettings;
};

// Rebuilds the data-file format of `settings` from its choices over the user's regional
// settings; called after the choices change and before every data-file writer runs.
void ApplyDatFormatSettings(const FormatSettings& regional, DatFileFormat& settings);

}  // namespace velmora
