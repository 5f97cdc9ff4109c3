#include "core/dat_format.h"

#include <string>

#include "core/global_variables.h"

namespace velmora {

void ApplyDatFormatSettings(const FormatSettings& regional, DatFileFormat& settings) {
  settings.gDatDateSeparator = settings.gDatDateSepChoice == 1 ? '/' : settings.gDatDateSepChoice == 2 ? '-' : '.';
  // A date of points takes a colon between the time's fields, so that date and time are told
  // apart: the choice itself falls back to the colon, which the files' headers then declare.
  if (settings.gDatDateSeparator == '.') settings.gDatTimeSepChoice = 0;
  settings.gDatTimeSeparator = settings.gDatTimeSepChoice == 1 ? '.' : ':';
  if (settings.gDatFieldSepChoice == 1) {
    settings.gDatFieldSeparator = ' ';
    settings.gDatDateTimeTogether = 1;  // a blank separates date and time anyway
  } else {
    settings.gDatFieldSeparator = '\t';
  }

  settings.gDatFormatSettings = regional;
  settings.gDatFormatSettings.dateSeparator = settings.gDatDateSeparator;
  settings.gDatFormatSettings.timeSeparator = settings.gDatTimeSeparator;
  const std::string d(1, settings.gDatDateSeparator), t(1, settings.gDatTimeSeparator);
  settings.gDatFormatSettings.shortDateFormat =
      settings.gDatDateFormat == 1 ? "mm" + d + "dd" + d + "yyyy" : "dd" + d + "mm" + d + "yyyy";
  settings.gDatFormatSettings.decimalSeparator = settings.gDatDecimalPoint == 0 ? ',' : '.';
  settings.gDatFormatSettings.longTimeFormat = "hh" + t + "mm" + t + "ss";
}

}  // namespace velmora
