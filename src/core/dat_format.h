#pragma once
#include <cstdint>

#include "core/format_settings.h"

namespace velmora {

// The user's data-file format choices (data-file format dialog and type INI).
extern uint8_t gDatDecimalPoint;      // 0 comma, else point
extern uint8_t gDatDateFormat;        // 1 month first, else day first
extern uint8_t gDatDateSepChoice;     // 1 "/", 2 "-", else "."
extern uint8_t gDatTimeSepChoice;     // 1 ".", else ":"
extern uint8_t gDatFieldSepChoice;    // 1 blank, else tab
extern uint8_t gDatDateTimeTogether;  // 1: date and time in two fields

// What the writers of data files use, built from the choices.
extern char gDatDateSeparator, gDatTimeSeparator, gDatFieldSeparator;
extern FormatSettings gDatFormatSettings;

// Rebuilds the data-file format from the choices over the user's regional settings; called
// after the choices change and before every data-file writer runs.
void ApplyDatFormatSettings(const FormatSettings& regional);

}  // namespace velmora
