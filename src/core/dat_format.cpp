#include "core/dat_format.h"

#include <string>

#include "core/global_variables.h"

namespace velmora {

uint8_t gDatDecimalPoint = 1, gDatDateFormat = 0, gDatDateSepChoice = 0, gDatTimeSepChoice = 0;
uint8_t gDatFieldSepChoice = 0, gDatDateTimeTogether = 0;
char gDatDateSeparator = '.', gDatTimeSeparator = ':', gDatFieldSeparator = '\t';
FormatSettings gDatFormatSettings;

void ApplyDatFormatSettings(const FormatSettings& regional) {
  gDatDateSeparator = gDatDateSepChoice == 1 ? '/' : gDatDateSepChoice == 2 ? '-' : '.';
  gDatTimeSeparator = gDatTimeSepChoice == 1 ? '.' : ':';
  if (gDatFieldSepChoice == 1) {
    gDatFieldSeparator = ' ';
    gDatDateTimeTogether = 1;  // a blank separates date and time anyway
  } else {
    gDatFieldSeparator = '\t';
  }

  gDatFormatSettings = regional;
  gDatFormatSettings.dateSeparator = gDatDateSeparator;
  gDatFormatSettings.timeSeparator = gDatTimeSeparator;
  const std::string d(1, gDatDateSeparator), t(1, gDatTimeSeparator);
  gDatFormatSettings.shortDateFormat =
      gDatDateFormat == 1 ? "mm" + d + "dd" + d + "yyyy" : "dd" + d + "mm" + d + "yyyy";
  gDatFormatSettings.decimalSeparator = gDatDecimalPoint == 0 ? ',' : '.';
  gDatFormatSettings.longTimeFormat = "hh" + t + "mm" + t + "ss";
}

}  // namespace velmora
