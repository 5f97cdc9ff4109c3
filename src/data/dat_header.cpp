/*
 * Fills a data-file header from the user's numbered choices, with a fallback for unlisted numbers,
 * and copies its text formats into FormatSettings.
 */
#include "data/dat_header.h"

namespace velmora {

TDatHeader InitDatHeader(DataEnvironment& env) {
  DataFileChoices& c = env.datChoices;
  TDatHeader h;
  h.DatDecimalSeparator = c.decimalPoint == 1 ? '.' : ',';
  h.DatDateSeparator = c.dateSepChoice == 1 ? '/' : c.dateSepChoice == 2 ? '-' : '.';
  const std::string sep(1, h.DatDateSeparator);
  // The format contains the separator, which must be settled first: date order 1 with separator 2
  // gives mm-dd-yy.
  h.DatShortDateFormat = c.dateFormat == 1 ? "mm" + sep + "dd" + sep + "yy" : "dd" + sep + "mm" + sep + "yy";
  h.DatTimeSeparator = c.timeSepChoice == 1 ? '.' : ':';
  if (h.DatDateSeparator == '.') {
    // A dotted date keeps the colon in times so that the two cannot be confused.
    h.DatTimeSeparator = ':';
    // Written back to the environment, so the stored choice agrees with the header.
    c.timeSepChoice = 0;
  }
  h.FieldSeparator = c.fieldSepChoice == 1 ? ' ' : '\t';
  h.DateAndTimeTogether = c.dateTimeTogether == 0;
  h.DatLongTimeFormat = "hh:mm:ss";
  const ModelIdentity* model = env.Model(env.currentModel);
  // An ordinal outside the model list gives no model, and one channel is assumed.
  h.NrOfChannels = static_cast<int16_t>(model ? model->channels : 1);
  h.TrendTypeNr = 1;
  return h;
}

FormatSettings DatHeaderToFormatSettings(const TDatHeader& h) {
  FormatSettings s;
  s.shortDateFormat = h.DatShortDateFormat;
  s.dateSeparator = h.DatDateSeparator;
  s.timeSeparator = h.DatTimeSeparator;
  s.decimalSeparator = h.DatDecimalSeparator;
  s.longTimeFormat = h.DatLongTimeFormat;
  return s;
}

}  // namespace velmora
