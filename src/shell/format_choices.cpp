#include "shell/format_choices.h"

#include "core/dat_format.h"
#include "core/global_variables.h"
#include "data/data_environment.h"

namespace velmora {

void ApplyFormatChoices(const FormatChoices& c) {
  gUnitsT = {TTemperature(c.TU), c.TD};
  gUnitsTi = {TTemperature(c.TiU), c.TiD};
  gUnitsP = {TPressure(c.PU), c.PD};
  gUnitsS = {c.SD, c.CD2};
  gUnitsV = c.VD;
  gUnitsPu = {c.PuD, c.Co2D};
  gUnitsA = c.AD;
  gUnitsPR = {TCompassPoints(c.CU), c.CD};
  gUnitsL = {TLight(c.LU), c.LD};
}

FormatChoices CollectFormatChoices(const FormatChoices& current, const UserSettings& settings) {
  FormatChoices c = current;
  c.TU = uint8_t(gUnitsT.FType);
  c.TD = uint8_t(gUnitsT.FDecimals);
  c.TiU = uint8_t(gUnitsTi.FType);
  c.TiD = uint8_t(gUnitsTi.FDecimals);
  c.PU = uint8_t(gUnitsP.FType);
  c.PD = uint8_t(gUnitsP.FDecimals);
  c.SD = uint8_t(gUnitsS.FSalDecimals);
  c.CD2 = uint8_t(gUnitsS.FConDecimals);
  c.VD = uint8_t(gUnitsV);
  c.PuD = uint8_t(gUnitsPu.FDecimalsPu);
  c.Co2D = uint8_t(gUnitsPu.FDecimalsCo2);
  c.AD = uint8_t(gUnitsA);
  c.CU = uint8_t(gUnitsPR.FType);
  c.CD = uint8_t(gUnitsPR.FDecimals);
  c.LU = uint8_t(gUnitsL.FType);
  c.LD = uint8_t(gUnitsL.FDecimals);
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
  ApplyDatFormatSettings(regional, settings);
  data.datChoices = {settings.gDatDecimalPoint,  settings.gDatDateFormat,     settings.gDatDateSepChoice,
                     settings.gDatTimeSepChoice, settings.gDatFieldSepChoice, settings.gDatDateTimeTogether};
  data.datFormatSettings = settings.gDatFormatSettings;
}

}  // namespace velmora
