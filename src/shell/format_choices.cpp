/*
 * Carries the unit, decimal and data-file format choices between the compact stored record and the
 * program's live settings, in both directions. A choice added to the collecting side needs its
 * line on the applying side too, or it is lost between a save and the next load. The data-file
 * format has its own apply step, which also rebuilds the derived format and passes it to the data
 * environment.
 */
#include "shell/format_choices.h"

#include "core/dat_format.h"
#include "core/global_variables.h"
#include "data/data_environment.h"

namespace velmora {

// Leaves the data-file format fields of `c` unread; ApplyDatFormatChoices takes those.
void ApplyFormatChoices(const FormatChoices& c, UserSettings& settings) {
  UserUnits& u = settings.units;
  u.gUnitsT = {TTemperature(c.TU), c.TD};
  u.gUnitsTi = {TTemperature(c.TiU), c.TiD};
  u.gUnitsP = {TPressure(c.PU), c.PD};
  u.gUnitsS = {c.SD, c.CD2};
  u.gUnitsV = c.VD;
  u.gUnitsPu = {c.PuD, c.Co2D};
  u.gUnitsA = c.AD;
  u.gUnitsPR = {TCompassPoints(c.CU), c.CD};
  u.gUnitsL = {TLight(c.LU), c.LD};
}

FormatChoices CollectFormatChoices(const FormatChoices& current, const UserSettings& settings) {
  const UserUnits& u = settings.units;
  // Fields of the record that are not assigned below keep their current values.
  FormatChoices c = current;
  c.TU = uint8_t(u.gUnitsT.FType);
  c.TD = uint8_t(u.gUnitsT.FDecimals);
  c.TiU = uint8_t(u.gUnitsTi.FType);
  c.TiD = uint8_t(u.gUnitsTi.FDecimals);
  c.PU = uint8_t(u.gUnitsP.FType);
  c.PD = uint8_t(u.gUnitsP.FDecimals);
  c.SD = uint8_t(u.gUnitsS.FSalDecimals);
  c.CD2 = uint8_t(u.gUnitsS.FConDecimals);
  c.VD = uint8_t(u.gUnitsV);
  c.PuD = uint8_t(u.gUnitsPu.FDecimalsPu);
  c.Co2D = uint8_t(u.gUnitsPu.FDecimalsCo2);
  c.AD = uint8_t(u.gUnitsA);
  c.CU = uint8_t(u.gUnitsPR.FType);
  c.CD = uint8_t(u.gUnitsPR.FDecimals);
  c.LU = uint8_t(u.gUnitsL.FType);
  c.LD = uint8_t(u.gUnitsL.FDecimals);
  c.DP = settings.datFormat.gDatDecimalPoint;
  c.DF = settings.datFormat.gDatDateFormat;
  c.DS = settings.datFormat.gDatDateSepChoice;
  c.TS = settings.datFormat.gDatTimeSepChoice;
  c.FS = settings.datFormat.gDatFieldSepChoice;
  c.DandTT = settings.datFormat.gDatDateTimeTogether;
  return c;
}

void ApplyDatFormatChoices(const FormatChoices& c, const FormatSettings& regional, DataEnvironment& data,
                           DatFileFormat& settings) {
  settings.gDatDecimalPoint = c.DP;
  settings.gDatDateFormat = c.DF;
  settings.gDatDateSepChoice = c.DS;
  settings.gDatTimeSepChoice = c.TS;
  settings.gDatFieldSepChoice = c.FS;
  settings.gDatDateTimeTogether = c.DandTT;
  // The rebuild needs the choices stored above, and the copy into `data` must follow it, or the
  // data sets would keep the previous format.
  ApplyDatFormatSettings(regional, settings);
  data.datChoices = {settings.gDatDecimalPoint,  settings.gDatDateFormat,     settings.gDatDateSepChoice,
                     settings.gDatTimeSepChoice, settings.gDatFieldSepChoice, settings.gDatDateTimeTogether};
  data.datFormatSettings = settings.gDatFormatSettings;
}

}  // namespace velmora
